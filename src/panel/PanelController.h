#pragma once

#include "base/Clock.h"
#include "panel/NotchShape.h"
#include "panel/PanelState.h"

#include <QMetaObject>
#include <QObject>
#include <QRect>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

class NotchPanel;
class PanelView;
class QScreen;
class ScreenPresses;
class Store;

// The notch panel that drops from the top centre of the screen, or rises from the bottom centre
// when the tray is at the bottom: when it opens and closes, on which screen, and where.
class PanelController : public QObject {
    Q_OBJECT
public:
    static constexpr qreal defaultNotchWidth = 190;         // no camera housing on Linux
    static constexpr qreal aboveTop = 4;                    // the panel's top edge above the screen's
    static constexpr qreal bottomInset = NotchShape::flare; // the band under a panel grown from below
    static constexpr Animations::Spring openSpring{0.42, 0.78};
    static constexpr Animations::Spring closeSpring{0.3, 0.95};
    static constexpr int hideDelayMs = 320; // the close plays before the window goes
    // Where no click elsewhere can be seen, losing activation closes the panel, except this long
    // after a link went to the browser: its window comes up and takes the activation.
    static constexpr int browserGraceMs = 10000;

    // Where the tray shows its icon, invalid when the tray does not say.
    using TrayGeometry = std::function<QRect()>;
    // A screen's frame and the part of it no bar or dock reserves, and the edge of the bar that
    // holds the tray where the compositor knows it.
    struct ScreenArea {
        QRect frame;
        QRect available;
        std::optional<NotchShape::Edge> trayEdge;
    };
    // Where a screen is when the compositor knows better than Qt; nothing to take Qt's word.
    using AreaSource = std::function<std::optional<ScreenArea>(QScreen*)>;

    PanelController(Store& store, TrayGeometry trayGeometry, QObject* parent = nullptr);
    ~PanelController() override;

    NotchPanel* window() const { return m_window.get(); }
    void setAreaSource(AreaSource source) { m_areaSource = std::move(source); }
    PanelState& state() { return m_state; }

    // The tray item's action, and a second launch's request.
    void toggle();
    void show();
    void hide();
    // The panel, open on its settings page (the tray menu's "Settings…").
    void showSettings();
    // Opens the panel unless it is open or opening.
    void showUnlessOpen();

    // The screen under the tray icon when the tray reports where it is, else the primary one.
    QScreen* screenUnderTray() const;
    // The edge the panel grows from: the bottom when the tray's icon is in the lower half of the
    // screen or, where the tray does not say, when the screen reserves room at the bottom only.
    static NotchShape::Edge edgeFor(const QRect& tray, const QRect& screenFrame, const QRect& availableFrame);
    // The height of the top bar, at least 24, plus the 4 points the panel reaches above the top.
    static qreal topInset(const QRect& screenFrame, const QRect& availableFrame);
    // The band between the content and the edge the panel grows from.
    static qreal inset(NotchShape::Edge edge, const QRect& screenFrame, const QRect& availableFrame);
    // The window frame for a content size: centred on the screen, left edge on a whole point, top
    // edge 4 points above the screen's top; from the bottom, bottom edge on the available area's.
    static QRect panelFrame(QSizeF size, const QRect& screenFrame, const QRect& availableFrame = {},
                            NotchShape::Edge edge = NotchShape::Edge::top);
    // The tallest the window may be without passing the far edge of the available area.
    static int maximumHeight(const QRect& screenFrame, const QRect& availableFrame, NotchShape::Edge edge);

private:
    bool isOpen() const;
    void makeWindow();
    void place(QSizeF size);
    void setContent(PanelView* view);
    void rebuildOpenSettings();
    void watchClicksElsewhere();
    void pressedOutside(QPoint pointer);
    void closeByClickOutside();

    Store& m_store;
    TrayGeometry m_trayGeometry;
    AreaSource m_areaSource;
    // Where the open panel sits, chosen when it opens.
    QRect m_screenFrame;
    QRect m_availableFrame;
    NotchShape::Edge m_edge = NotchShape::Edge::top;
    std::unique_ptr<NotchPanel> m_window;
    QMetaObject::Connection m_clickMonitor;   // only while the panel is open
    std::unique_ptr<ScreenPresses> m_presses; // the same, where the X server shows every press
    Clock::Stopwatch m_shown;
    PanelState m_state;
    // When the panel last closed because it lost activation: the tray click that took it away
    // arrives right after and must not open it again.
    Clock::Stopwatch m_closedByClickOutside;
    Clock::Timer m_hideAfterClose;
    qreal m_inset = 28; // of the screen the panel opened on
};

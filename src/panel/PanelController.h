#pragma once

#include "panel/PanelState.h"

#include <QElapsedTimer>
#include <QMetaObject>
#include <QObject>
#include <QRect>
#include <QTimer>

#include <functional>
#include <memory>

class NotchPanel;
class QScreen;
class ScreenPresses;
class Store;

// The notch panel that drops from the top centre of the screen: when it opens and closes, on
// which screen, and where.
class PanelController : public QObject {
    Q_OBJECT
public:
    static constexpr qreal defaultNotchWidth = 190; // no camera housing on Linux
    static constexpr qreal aboveTop = 4;            // the panel's top edge above the screen's
    static constexpr Animations::Spring openSpring{0.42, 0.78};
    static constexpr Animations::Spring closeSpring{0.3, 0.95};
    static constexpr int hideDelayMs = 320; // the close plays before the window goes
    // Where no click elsewhere can be seen, losing activation closes the panel, except this long
    // after a link went to the browser: its window comes up and takes the activation.
    static constexpr int browserGraceMs = 10000;

    // Where the tray shows its icon, invalid when the tray does not say.
    using TrayGeometry = std::function<QRect()>;

    PanelController(Store& store, TrayGeometry trayGeometry, QObject* parent = nullptr);
    ~PanelController() override;

    NotchPanel* window() const { return m_window.get(); }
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
    // The height of the top bar, at least 24, plus the 4 points the panel reaches above the top.
    static qreal topInset(const QRect& screenFrame, const QRect& availableFrame);
    // The window frame for a content size: centred on the screen, left edge on a whole point,
    // top edge 4 points above the screen's top.
    static QRect panelFrame(QSizeF size, const QRect& screenFrame);

private:
    bool isOpen() const;
    void makeWindow();
    void place(QSizeF size);
    void watchClicksElsewhere();
    void pressedSomewhere();
    void closeByClickOutside();

    Store& m_store;
    TrayGeometry m_trayGeometry;
    std::unique_ptr<NotchPanel> m_window;
    QMetaObject::Connection m_clickMonitor;   // only while the panel is open
    std::unique_ptr<ScreenPresses> m_presses; // the same, where the X server shows every press
    QElapsedTimer m_shown;
    PanelState m_state;
    // When the panel last closed because it lost activation: the tray click that took it away
    // arrives right after and must not open it again.
    QElapsedTimer m_closedByClickOutside;
    QTimer m_hideAfterClose;
};

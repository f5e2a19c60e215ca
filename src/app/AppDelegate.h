#pragma once

#include "app/PanelState.h"

#include <QElapsedTimer>
#include <QMetaObject>
#include <QObject>
#include <QRect>
#include <QTimer>

#include <memory>

class NotchPanel;
class QScreen;
class Store;
class TrayItem;

// The tray application: the store, the tray item with the headline number, and the notch panel
// that drops from the top centre of the screen, opens and closes.
class AppDelegate : public QObject {
    Q_OBJECT
public:
    static constexpr qreal defaultNotchWidth = 190; // no camera housing on Linux
    static constexpr qreal aboveTop = 4;            // the panel's top edge above the screen's
    static constexpr Spring openSpring{0.42, 0.78};
    static constexpr Spring closeSpring{0.3, 0.95};
    static constexpr int orderOutDelayMs = 320;

    // Creates the store (loading at once and every 15 minutes) and the tray item.
    explicit AppDelegate(QObject* parent = nullptr);
    ~AppDelegate() override;

    Store& store() const { return *m_store; }
    TrayItem& trayItem() const { return *m_statusItem; }
    NotchPanel* panel() const { return m_panel.get(); }
    PanelState& panelState() { return m_panelState; }

    // The tray item's action, and a second launch's request.
    void togglePanel();
    void showPanel();
    void hidePanel();
    // The panel, open on its settings page (the tray menu's "Settings…").
    void showSettings();

    // The screen under the tray icon when the tray reports where it is, else the primary one.
    QScreen* menuScreen() const;
    // The height of the top bar, at least 24, plus the 4 points the panel reaches above the top.
    static qreal topInset(const QRect& screenFrame, const QRect& availableFrame);
    // The window frame for a content size: centred on the screen, left edge on a whole point,
    // top edge 4 points above the screen's top.
    static QRect panelFrame(QSizeF size, const QRect& screenFrame);

private:
    void makePanel();
    void placePanel(QSizeF size);
    void updateHeadline();

    std::unique_ptr<Store> m_store;
    std::unique_ptr<TrayItem> m_statusItem;
    std::unique_ptr<NotchPanel> m_panel;
    QMetaObject::Connection m_clickMonitor; // only while the panel is open
    QMetaObject::Connection m_cancellable;
    PanelState m_panelState;
    // When the panel last closed because it lost activation: the tray click that took it away
    // arrives right after and must not open it again.
    QElapsedTimer m_closedByClickOutside;
    QTimer m_orderOut; // hides the panel once the close has played
};

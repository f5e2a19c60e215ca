#pragma once

#include <QObject>

#include <memory>

class PanelController;
class Store;
class TrayItem;

// The tray application: the store, the tray item with the headline number, and the panel that
// the tray item opens and closes.
class TrayApp : public QObject {
    Q_OBJECT
public:
    // Creates the store (loading at once and every 15 minutes) and the tray item.
    explicit TrayApp(QObject* parent = nullptr);
    ~TrayApp() override;

    Store& store() const { return *m_store; }
    TrayItem& trayItem() const { return *m_trayItem; }
    PanelController& panel() const { return *m_panel; }

private:
    void updateHeadline();

    std::unique_ptr<Store> m_store;
    std::unique_ptr<TrayItem> m_trayItem;
    std::unique_ptr<PanelController> m_panel;
};

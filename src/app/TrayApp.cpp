#include "app/TrayApp.h"

#include "base/Memory.h"
#include "base/Settings.h"
#include "desktop/DesktopContrast.h"
#include "desktop/DesktopServices.h"
#include "graph/Http.h"
#include "panel/PanelController.h"
#include "store/Store.h"
#include "tray/TrayItem.h"
#include "views/Theme.h"

TrayApp::TrayApp(QObject* parent)
    : QObject(parent)
    , m_store(std::make_unique<Store>(/*autoload=*/true))
    , m_trayItem(std::make_unique<TrayItem>())
    , m_panel(
          std::make_unique<PanelController>(*m_store, [tray = m_trayItem.get()] { return tray->geometry(); }))
{
    Theme::setTextSize(Settings::textSize());
    Theme::setIncreaseContrast(Settings::increaseContrast());
    auto* desktopContrast = new DesktopContrast(this);
    Theme::setDesktopContrast(desktopContrast->isHigh());
    connect(desktopContrast, &DesktopContrast::changed, this,
            [desktopContrast] { Theme::setDesktopContrast(desktopContrast->isHigh()); });
    PanelController* panel = m_panel.get();
    connect(m_trayItem.get(), &TrayItem::clicked, panel, &PanelController::toggle);
    connect(m_trayItem.get(), &TrayItem::openRequested, panel, &PanelController::showUnlessOpen);
    // Where a click on the item shows its menu (GNOME), the panel must not stay open under it.
    connect(m_trayItem.get(), &TrayItem::menuOpened, panel, &PanelController::hide);
    // ... and while it is open that click is better off closing it alone.
    connect(&panel->state(), &PanelState::expandedChanged, m_trayItem.get(),
            [tray = m_trayItem.get(), panel] { tray->setPanelOpen(panel->state().expanded()); });
    connect(m_trayItem.get(), &TrayItem::refreshRequested, m_store.get(), [this] { m_store->refresh(); });
    connect(m_trayItem.get(), &TrayItem::settingsRequested, panel, &PanelController::showSettings);
    connect(m_trayItem.get(), &TrayItem::quitRequested, this, &DesktopServices::quit);
    connect(m_store.get(), &Store::postsChanged, this, &TrayApp::updateHeadline);
    connect(m_store.get(), &Store::isDemoChanged, this, &TrayApp::updateHeadline);
    // A refresh's downloads and decodes are done once it lands, and the next is minutes away.
    connect(m_store.get(), &Store::isLoadingChanged, this, [this] {
        if (m_store->isLoading())
            return;
        Http::closeIdleConnections();
        Memory::returnFreePages();
    });
    updateHeadline();
}

// Members go in reverse: the panel, which watches the store, before the store.
TrayApp::~TrayApp() = default;

void TrayApp::updateHeadline()
{
    m_trayItem->setHeadline(TrayItem::headline(*m_store), m_store->isDemo());
}

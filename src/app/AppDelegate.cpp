/*
 * Connects the tray item, the store and the notch panel: tray signals become show, hide, toggle or
 * settings calls, and a change of the store's posts renews the tray headline. Whether the window
 * is visible and whether the panel is expanded are separate facts. Showing puts up a collapsed
 * window and expands it on the next turn of the event loop; hiding collapses it at once and leaves
 * the window to a timer. Only a panel that is both visible and expanded counts as open, so one
 * still playing its close can be opened again.
 */
#include "app/AppDelegate.h"

#include "app/NotchContainer.h"
#include "app/NotchPanel.h"
#include "app/TrayItem.h"
#include "desktop/DesktopServices.h"
#include "store/Store.h"
#include "views/PanelView.h"

#include <QGuiApplication>
#include <QLoggingCategory>
#include <QScreen>
#include <QTimer>
#include <QtMath>

#include <algorithm>
#include <cmath>

namespace {

Q_LOGGING_CATEGORY(lcPanel, "tallywick.panel")

// A tray click within this time of a close by deactivation is the click that closed it.
constexpr qint64 kSameClickMs = 300;

} // namespace

AppDelegate::AppDelegate(QObject* parent)
    : QObject(parent)
    , m_store(std::make_unique<Store>(/*autoload=*/true))
    , m_statusItem(std::make_unique<TrayItem>())
{
    m_orderOut.setSingleShot(true);
    m_orderOut.setInterval(orderOutDelayMs);
    connect(&m_orderOut, &QTimer::timeout, this, [this] {
        if (!m_panelState.expanded() && m_panel)
            m_panel->hide();
    });
    connect(m_statusItem.get(), &TrayItem::clicked, this, &AppDelegate::togglePanel);
    connect(m_statusItem.get(), &TrayItem::openRequested, this, [this] {
        // An open panel is left alone, because showPanel would replace its content.
        if (!m_panel || !m_panel->isVisible() || !m_panelState.expanded())
            showPanel();
    });
    connect(m_statusItem.get(), &TrayItem::refreshRequested, this, [this] { m_store->refresh(); });
    connect(m_statusItem.get(), &TrayItem::settingsRequested, this, &AppDelegate::showSettings);
    connect(m_statusItem.get(), &TrayItem::quitRequested, this, &DesktopServices::quit);
    m_cancellable = connect(m_store.get(), &Store::postsChanged, this, &AppDelegate::updateHeadline);
    // The signal only tells of later changes, so the first headline is set by hand.
    updateHeadline();
}

AppDelegate::~AppDelegate()
{
    // The panel's content watches the panel state; both go before the state.
    m_panel.reset();
}

void AppDelegate::updateHeadline()
{
    m_statusItem->setHeadline(TrayItem::headline(*m_store));
}

QScreen* AppDelegate::menuScreen() const
{
    const QRect tray = m_statusItem->geometry();
    if (tray.isValid()) {
        // No screen may lie under the reported place; the primary one then serves, as it does for
        // a tray without a geometry.
        if (QScreen* screen = QGuiApplication::screenAt(tray.center()))
            return screen;
    }
    return QGuiApplication::primaryScreen();
}

qreal AppDelegate::topInset(const QRect& screenFrame, const QRect& availableFrame)
{
    // A top bar of 32 gives 32 + 4 = 36; no bar gives 24 + 4 = 28, which is also what showPanel
    // takes without a screen.
    return std::max<qreal>(24, availableFrame.top() - screenFrame.top()) + aboveTop;
}

QRect AppDelegate::panelFrame(QSizeF size, const QRect& screenFrame)
{
    const int w = qCeil(size.width());
    const int h = qCeil(size.height());
    // Qt's QRect centre is off by half a pixel; work it out in floating point.
    const double centre = screenFrame.left() + screenFrame.width() / 2.0;
    // On a screen 1920 wide from 0, a width of 401 gives 960 - 200.5 = 759.5, so x is 760.
    const int x = int(std::round(centre - w / 2.0)); // halves away from zero
    const int y = screenFrame.top() - int(aboveTop);
    return {x, y, w, h};
}

void AppDelegate::togglePanel()
{
    qCDebug(lcPanel) << "panel toggle requested";
    if (m_panel && m_panel->isVisible() && m_panelState.expanded()) {
        hidePanel();
        return;
    }
    // The close began with the deactivation, but the window stays visible for orderOutDelayMs.
    // That delay has to stay above kSameClickMs, or the window could be gone already and the same
    // click would open the panel again.
    if (m_panel && m_panel->isVisible() && m_closedByClickOutside.isValid() &&
        m_closedByClickOutside.elapsed() < kSameClickMs)
        return;
    showPanel();
}

void AppDelegate::makePanel()
{
    m_panel = std::make_unique<NotchPanel>();
    m_panel->onCancel = [self = QPointer<AppDelegate>(this)] {
        if (self)
            self->hidePanel();
    };
}

void AppDelegate::placePanel(QSizeF size)
{
    if (!m_panel || size.width() <= 0)
        return;
    QScreen* screen = menuScreen();
    if (!screen)
        return;
    m_panel->place(panelFrame(size, screen->geometry()));
}

void AppDelegate::showPanel()
{
    QScreen* screen = menuScreen();
    m_store->setTab(Store::Tab::posted);
    if (!m_panel)
        makePanel();
    if (screen && m_panel->screen() != screen)
        m_panel->setScreen(screen);

    const qreal notchWidth = defaultNotchWidth;
    const qreal inset = screen ? topInset(screen->geometry(), screen->availableGeometry()) : 28;
    // Collapsed before the new container is made, so that every opening plays from the start.
    m_panelState.setExpanded(false);
    m_closedByClickOutside.invalidate();
    // A hide still pending from the last close would otherwise take away the reopened panel.
    m_orderOut.stop();

    // Fresh content on every opening: hover, open settings and the like start over.
    auto* container = new NotchContainer(inset, notchWidth, m_panelState, new PanelView(*m_store));
    QPointer<AppDelegate> self(this);
    container->setOnSize([self](QSize size) {
        if (self)
            self->placePanel(size);
    });
    m_panel->setContent(container);
    // The window gets its first place before it is shown; later sizes come through the callback.
    placePanel(container->sizeHint());

    m_panel->setWindowOpacity(1);
    m_panel->show();
    m_panel->activateWindow();

    QTimer::singleShot(0, this, [this] { m_panelState.setExpanded(true, openSpring); });

    // hidePanel drops this connection, so there is one per opening and losing activation during a
    // close does not start another.
    if (!m_clickMonitor) {
        m_clickMonitor = connect(m_panel.get(), &NotchPanel::deactivated, this, [this] {
            m_closedByClickOutside.start();
            hidePanel();
        });
    }
}

void AppDelegate::showSettings()
{
    // An open panel keeps its content; a closed or closing one opens with fresh content.
    if (!m_panel || !m_panel->isVisible() || !m_panelState.expanded())
        showPanel();
    // The content is in place as soon as showPanel returns, though the expansion is still to come.
    if (auto* view = qobject_cast<PanelView*>(m_panel->content()->content()))
        view->setShowSettings(true);
}

void AppDelegate::hidePanel()
{
    if (m_clickMonitor) {
        disconnect(m_clickMonitor);
        m_clickMonitor = {};
    }
    if (!m_panel || !m_panel->isVisible() || !m_panelState.expanded())
        return;
    m_panelState.setExpanded(false, closeSpring);
    // Reopened meanwhile, it stays; closed again meanwhile, the later close counts.
    m_orderOut.start();
}

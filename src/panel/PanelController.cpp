#include "panel/PanelController.h"

#include "base/Memory.h"
#include "desktop/DesktopServices.h"
#include "panel/NotchContainer.h"
#include "panel/NotchPanel.h"
#include "panel/ScreenPresses.h"
#include "panel/Sway.h"
#include "store/Store.h"
#include "views/CapsuleButton.h"
#include "views/FocusRing.h"
#include "views/PanelView.h"
#include "views/SettingsView.h"
#include "views/TextSizeChoice.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QScreen>
#include <QStyleHints>
#include <QTimer>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Debug lines only when asked for (QT_LOGGING_RULES), as every toggle writes one.
Q_LOGGING_CATEGORY(lcPanel, "tallywick.panel", QtInfoMsg)

// A tray click within this time of a close by deactivation is the click that closed it.
constexpr qint64 kSameClickMs = 300;

} // namespace

PanelController::PanelController(Store& store, TrayGeometry trayGeometry, QObject* parent)
    : QObject(parent)
    , m_store(store)
    , m_trayGeometry(std::move(trayGeometry))
    , m_hideAfterClose([this] {
        if (!m_state.expanded() && m_window) {
            m_window->hide();
            // Each opening builds its content afresh: a closed panel keeps none, nor its decoded
            // pictures, and does no work for the refreshes that land while it is closed.
            m_window->setContent(nullptr);
            // The opening's pictures and layouts are gone: their pages need not stay.
            Memory::returnFreePages();
        }
    })
{
    // Qt on Wayland knows neither where the bars are nor where its windows sit; sway does.
    if (Sway::running()) {
        Sway::floatWhenMapped(QStringLiteral("Tallywick"));
        m_areaSource = [](QScreen*) -> std::optional<ScreenArea> {
            if (const auto area = Sway::focusedArea())
                return ScreenArea{area->output, area->workspace, area->barEdge};
            return std::nullopt;
        };
        // sway's tray hosts (waybar, swaybar) are Wayland clients: the point a click reports is
        // inside their own surface, nowhere on the screen.
        m_trayGeometry = nullptr;
    }
    m_hideAfterClose.setInterval(hideDelayMs);
}

PanelController::~PanelController()
{
    // The panel's content watches the panel state; both go before the state.
    m_window.reset();
}

bool PanelController::isOpen() const
{
    return m_window && m_window->isVisible() && m_state.expanded();
}

void PanelController::showUnlessOpen()
{
    if (!isOpen())
        show();
}

QScreen* PanelController::screenUnderTray() const
{
    const QRect tray = m_trayGeometry ? m_trayGeometry() : QRect();
    if (tray.isValid()) {
        if (QScreen* screen = QGuiApplication::screenAt(tray.center()))
            return screen;
    }
    return QGuiApplication::primaryScreen();
}

qreal PanelController::topInset(const QRect& screenFrame, const QRect& availableFrame)
{
    return std::max<qreal>(24, availableFrame.top() - screenFrame.top()) + aboveTop;
}

NotchShape::Edge PanelController::edgeFor(const QRect& tray, const QRect& screenFrame,
                                          const QRect& availableFrame)
{
    if (tray.isValid() && screenFrame.intersects(tray)) {
        const bool lower = 2 * (tray.top() - screenFrame.top()) + tray.height() > screenFrame.height();
        return lower ? NotchShape::Edge::bottom : NotchShape::Edge::top;
    }
    const bool barAtBottom = availableFrame.isValid() && availableFrame.bottom() < screenFrame.bottom();
    const bool barAtTop = availableFrame.isValid() && availableFrame.top() > screenFrame.top();
    return barAtBottom && !barAtTop ? NotchShape::Edge::bottom : NotchShape::Edge::top;
}

qreal PanelController::inset(NotchShape::Edge edge, const QRect& screenFrame, const QRect& availableFrame)
{
    return edge == NotchShape::Edge::top ? topInset(screenFrame, availableFrame) : bottomInset;
}

QRect PanelController::panelFrame(QSizeF size, const QRect& screenFrame, const QRect& availableFrame,
                                  NotchShape::Edge edge)
{
    const int w = qCeil(size.width());
    const int h = qCeil(size.height());
    // Qt's QRect centre is off by half a pixel; work it out in floating point.
    const double centre = screenFrame.left() + screenFrame.width() / 2.0;
    const int x = int(std::round(centre - w / 2.0)); // halves away from zero
    if (edge == NotchShape::Edge::bottom) {
        const QRect area = availableFrame.isValid() ? availableFrame : screenFrame;
        return {x, area.top() + area.height() - h, w, h};
    }
    const int y = screenFrame.top() - int(aboveTop);
    return {x, y, w, h};
}

int PanelController::maximumHeight(const QRect& screenFrame, const QRect& availableFrame,
                                   NotchShape::Edge edge)
{
    const QRect area = availableFrame.isValid() ? availableFrame : screenFrame;
    if (edge == NotchShape::Edge::bottom)
        return area.height();
    return area.top() + area.height() - (screenFrame.top() - int(aboveTop));
}

void PanelController::toggle()
{
    qCDebug(lcPanel) << "panel toggle requested";
    if (isOpen()) {
        hide();
        return;
    }
    if (const std::optional<qint64> since = m_closedByClickOutside.elapsed();
        m_window && m_window->isVisible() && since && *since < kSameClickMs)
        return;
    show();
}

void PanelController::makeWindow()
{
    m_window = std::make_unique<NotchPanel>();
    m_window->onCancel = [self = QPointer<PanelController>(this)] {
        if (self)
            self->hide();
    };
}

void PanelController::place(QSizeF size)
{
    if (!m_window || size.width() <= 0 || !m_screenFrame.isValid())
        return;
    m_window->place(panelFrame(size, m_screenFrame, m_availableFrame, m_edge));
}

void PanelController::show()
{
    QScreen* screen = screenUnderTray();
    if (!m_window)
        makeWindow();
    if (screen && m_window->screen() != screen)
        m_window->setScreen(screen);

    const std::optional<ScreenArea> area = m_areaSource && screen ? m_areaSource(screen) : std::nullopt;
    m_screenFrame = area ? area->frame : screen ? screen->geometry() : QRect();
    m_availableFrame = area ? area->available : screen ? screen->availableGeometry() : QRect();
    m_edge = area && area->trayEdge
                 ? *area->trayEdge
                 : edgeFor(m_trayGeometry ? m_trayGeometry() : QRect(), m_screenFrame, m_availableFrame);
    m_inset = screen ? inset(m_edge, m_screenFrame, m_availableFrame) : 28;
    m_state.setExpanded(false);
    m_closedByClickOutside.invalidate();
    m_hideAfterClose.stop();

    // Fresh content on every opening: hover, tab, open settings and the like start over.
    setContent(new PanelView(m_store));

    m_window->setWindowOpacity(1);
    m_window->holdKeys();
    m_window->show();
    m_window->activateWindow();

    QTimer::singleShot(0, this, [this] { m_state.setExpanded(true, openSpring); });
    m_shown.start();
    watchClicksElsewhere();
}

void PanelController::watchClicksElsewhere()
{
    if (m_clickMonitor || m_presses)
        return;
    // The browser a post opens in takes the activation when its window comes up, so activation
    // says little; where the X server shows every press, a press outside is what closes.
    auto presses = std::make_unique<ScreenPresses>();
    if (presses->isWatching()) {
        connect(presses.get(), &ScreenPresses::pressedOutside, this, &PanelController::pressedOutside);
        const bool seesEveryPress = !presses->isXwayland();
        m_presses = std::move(presses);
        // Xwayland sees no press on the desktop or on a Wayland bar; the activation goes there.
        if (seesEveryPress)
            return;
    }
    m_clickMonitor = connect(m_window.get(), &NotchPanel::deactivated, this, [this] {
        const std::optional<qint64> sinceLink = DesktopServices::sinceUrlOpened();
        if (sinceLink && *sinceLink < browserGraceMs)
            return;
        closeByClickOutside();
    });
}

void PanelController::pressedOutside(QPoint pointer)
{
    if (!isOpen())
        return;
    // The second press of the double click that opened the panel.
    if (const std::optional<qint64> since = m_shown.elapsed();
        since && *since < QGuiApplication::styleHints()->mouseDoubleClickInterval())
        return;
    // The status item's click toggles the panel by itself.
    const QRect tray = m_trayGeometry ? m_trayGeometry() : QRect();
    if (tray.isValid() && tray.contains(pointer))
        return;
    closeByClickOutside();
}

void PanelController::closeByClickOutside()
{
    m_closedByClickOutside.start();
    hide();
}

void PanelController::setContent(PanelView* view)
{
    // A short screen shows fewer rows of tiles, which then scroll.
    if (m_screenFrame.isValid())
        view->setMaximumHeight(
            std::max(0, maximumHeight(m_screenFrame, m_availableFrame, m_edge) - qCeil(m_inset)));
    auto* container = new NotchContainer(m_inset, defaultNotchWidth, m_state, view);
    container->setEdge(m_edge);
    QPointer<PanelController> self(this);
    container->setOnSize([self](QSize size) {
        if (self)
            self->place(size);
    });
    // Once dropped and active, the content takes the keys: the first Tab lands on its first
    // control. The window manager may activate the window before or after the drop ends.
    const auto giveKeys = [this, container] {
        QWidget* content = container->content();
        if (!m_state.expanded() || !content->isVisible())
            return;
        const QWidget* focused = QApplication::focusWidget();
        if (!focused || !content->isAncestorOf(focused))
            content->setFocus(Qt::ActiveWindowFocusReason);
        if (m_window->isActiveWindow())
            m_window->releaseKeys();
    };
    connect(container, &NotchContainer::settled, this, giveKeys);
    connect(m_window.get(), &NotchPanel::activated, container, giveKeys);
    // Queued: the signal comes from a click inside the content it replaces.
    connect(view, &PanelView::textSizeChanged, this, &PanelController::rebuildOpenSettings,
            Qt::QueuedConnection);
    m_window->setContent(container);
    place(container->sizeHint());
}

void PanelController::rebuildOpenSettings()
{
    // Every length changed with the text size: build the content again where the user left it.
    if (!isOpen())
        return;
    auto* view = new PanelView(m_store);
    const auto* shown = qobject_cast<PanelView*>(m_window->content()->content());
    const QWidget* focused = QApplication::focusWidget();
    // The focus goes with the old content; without it the next Escape would close the panel.
    const bool hadFocus = shown && focused && shown->isAncestorOf(focused);
    if (shown)
        view->selectedTab().setTab(shown->selectedTab().tab());
    view->setShowSettings(true);
    setContent(view);
    if (hadFocus)
        view->settingsView()->textSizeChoice()->focusStop()->setFocus(
            FocusRing::keyboardInput() ? Qt::TabFocusReason : Qt::OtherFocusReason);
}

void PanelController::showSettings()
{
    // An open panel keeps its content; a closed or closing one opens with fresh content.
    if (!isOpen())
        show();
    if (auto* view = qobject_cast<PanelView*>(m_window->content()->content()))
        view->setShowSettings(true);
}

void PanelController::hide()
{
    if (m_clickMonitor) {
        disconnect(m_clickMonitor);
        m_clickMonitor = {};
    }
    m_presses.reset();
    if (m_window)
        m_window->dropKeys();
    if (!isOpen())
        return;
    m_state.setExpanded(false, closeSpring);
    // Reopened meanwhile, it stays; closed again meanwhile, the later close counts.
    m_hideAfterClose.start();
}

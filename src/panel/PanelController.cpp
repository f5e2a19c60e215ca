#include "panel/PanelController.h"

#include "desktop/DesktopServices.h"
#include "panel/NotchContainer.h"
#include "panel/NotchPanel.h"
#include "panel/ScreenPresses.h"
#include "store/Store.h"
#include "views/PanelView.h"

#include <QCursor>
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

Q_LOGGING_CATEGORY(lcPanel, "tallywick.panel")

// A tray click within this time of a close by deactivation is the click that closed it.
constexpr qint64 kSameClickMs = 300;

} // namespace

PanelController::PanelController(Store& store, TrayGeometry trayGeometry, QObject* parent)
    : QObject(parent)
    , m_store(store)
    , m_trayGeometry(std::move(trayGeometry))
{
    m_hideAfterClose.setSingleShot(true);
    m_hideAfterClose.setInterval(hideDelayMs);
    connect(&m_hideAfterClose, &QTimer::timeout, this, [this] {
        if (!m_state.expanded() && m_window)
            m_window->hide();
    });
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

QRect PanelController::panelFrame(QSizeF size, const QRect& screenFrame)
{
    const int w = qCeil(size.width());
    const int h = qCeil(size.height());
    // Qt's QRect centre is off by half a pixel; work it out in floating point.
    const double centre = screenFrame.left() + screenFrame.width() / 2.0;
    const int x = int(std::round(centre - w / 2.0)); // halves away from zero
    const int y = screenFrame.top() - int(aboveTop);
    return {x, y, w, h};
}

void PanelController::toggle()
{
    qCDebug(lcPanel) << "panel toggle requested";
    if (isOpen()) {
        hide();
        return;
    }
    if (m_window && m_window->isVisible() && m_closedByClickOutside.isValid() &&
        m_closedByClickOutside.elapsed() < kSameClickMs)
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
    if (!m_window || size.width() <= 0)
        return;
    QScreen* screen = screenUnderTray();
    if (!screen)
        return;
    m_window->place(panelFrame(size, screen->geometry()));
}

void PanelController::show()
{
    QScreen* screen = screenUnderTray();
    m_store.setTab(Store::Tab::posted);
    if (!m_window)
        makeWindow();
    if (screen && m_window->screen() != screen)
        m_window->setScreen(screen);

    const qreal notchWidth = defaultNotchWidth;
    const qreal inset = screen ? topInset(screen->geometry(), screen->availableGeometry()) : 28;
    m_state.setExpanded(false);
    m_closedByClickOutside.invalidate();
    m_hideAfterClose.stop();

    // Fresh content on every opening: hover, open settings and the like start over.
    auto* container = new NotchContainer(inset, notchWidth, m_state, new PanelView(m_store));
    QPointer<PanelController> self(this);
    container->setOnSize([self](QSize size) {
        if (self)
            self->place(size);
    });
    m_window->setContent(container);
    place(container->sizeHint());

    m_window->setWindowOpacity(1);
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
        connect(presses.get(), &ScreenPresses::pressed, this, &PanelController::pressedSomewhere);
        m_presses = std::move(presses);
        return;
    }
    m_clickMonitor = connect(m_window.get(), &NotchPanel::deactivated, this, [this] {
        const std::optional<qint64> sinceLink = DesktopServices::sinceUrlOpened();
        if (sinceLink && *sinceLink < browserGraceMs)
            return;
        closeByClickOutside();
    });
}

void PanelController::pressedSomewhere()
{
    if (!isOpen())
        return;
    // The second press of the double click that opened the panel.
    if (m_shown.isValid() && m_shown.elapsed() < QGuiApplication::styleHints()->mouseDoubleClickInterval())
        return;
    const QPoint point = QCursor::pos();
    // Our own windows (the panel, its menu, the tray icon) take their clicks themselves; the
    // status item's click toggles the panel by itself.
    if (QGuiApplication::topLevelAt(point))
        return;
    const QRect tray = m_trayGeometry ? m_trayGeometry() : QRect();
    if (tray.isValid() && tray.contains(point))
        return;
    closeByClickOutside();
}

void PanelController::closeByClickOutside()
{
    m_closedByClickOutside.start();
    hide();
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
    if (!isOpen())
        return;
    m_state.setExpanded(false, closeSpring);
    // Reopened meanwhile, it stays; closed again meanwhile, the later close counts.
    m_hideAfterClose.start();
}

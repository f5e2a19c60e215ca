#include "tray/TrayItem.h"

#include "desktop/DesktopColours.h"
#include "headline/HeadlineNumber.h"
#include "store/Store.h"
#include "text/Numbers.h"
#include "tray/DBusMenu.h"
#include "tray/StatusNotifierItem.h"
#include "tray/SymbolMasks.h"
#include "tray/TrayBackdrop.h"
#include "tray/TrayWatch.h"
#include "views/AppMenu.h"
#include "views/Theme.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusReply>
#include <QDBusServiceWatcher>
#include <QFile>
#include <QGuiApplication>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QStyleHints>
#include <QSystemTrayIcon>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>

namespace {

// A panel icon's size, give or take: the box around a click that stands for the icon.
constexpr int kClickArea = 24;

// WCAG's relative luminance.
double luminance(const QColor& colour)
{
    const auto linear = [](double c) {
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    const QColor rgb = colour.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) + 0.0722 * linear(rgb.blueF());
}

// Where white and black contrast equally with a colour.
constexpr double kEvenContrast = 0.179;

// The X window of Qt's XEmbed icon: a top-level widget of its own, not a child of the
// QSystemTrayIcon. With several icons in one process, the one at `place`.
xcb_window_t trayIconWindow(const QRect& place)
{
    xcb_window_t found = XCB_WINDOW_NONE;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (!widget->inherits("QSystemTrayIconSys") || !widget->internalWinId())
            continue;
        found = xcb_window_t(widget->internalWinId());
        if (QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size()) == place)
            break;
    }
    return found;
}

} // namespace

TrayItem::TrayItem(QObject* parent)
    : QObject(parent)
    , m_menu(std::make_unique<QMenu>())
    // Under Wayland the X server we talk to never hears of a press on the shell's bar.
    , m_pressesSeen(QGuiApplication::platformName() == u"xcb" &&
                    qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
{
    connect(m_menu.get(), &QMenu::aboutToShow, this, &TrayItem::menuOpened);
    fillMenu();
    // A new language reaches the menu, not this object: its texts are made again from there.
    m_menu->installEventFilter(this);

    // Watching before asking: a watcher that arrives in between would go unnoticed otherwise.
    const QDBusConnection bus = QDBusConnection::sessionBus();
    m_colours = new DesktopColours(bus, this);
    connect(m_colours, &DesktopColours::changed, this, &TrayItem::followDesktopColours);
    if (bus.isConnected()) {
        m_watcher = new QDBusServiceWatcher(QLatin1String(StatusNotifierItem::watcherService), bus,
                                            QDBusServiceWatcher::WatchForOwnerChange, this);
        connect(m_watcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
                [this](const QString&, const QString&, const QString& newOwner) {
                    if (newOwner.isEmpty())
                        useSystemTrayIcon();
                    else
                        useStatusNotifier();
                });
    }
    if (StatusNotifierItem::watcherRegistered())
        useStatusNotifier();
    else
        useSystemTrayIcon();
}

TrayItem::~TrayItem()
{
    // The icon and the item hold the menu; they go first.
    delete m_icon;
    delete m_item;
}

void TrayItem::useSystemTrayIcon()
{
    if (m_icon)
        return;
    m_icon = new QSystemTrayIcon(symbolIcon(m_shade), this);
    m_icon->setToolTip(toolTip(m_headline, m_demo));
    m_icon->setContextMenu(m_menu.get());
    connect(m_icon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger)
            click();
        else if (reason == QSystemTrayIcon::MiddleClick)
            Q_EMIT refreshRequested();
    });
    // Without a tray host only X11 notices one that turns up later; elsewhere showing the icon
    // achieves nothing but a warning from Qt.
    if (QSystemTrayIcon::isSystemTrayAvailable() || QGuiApplication::platformName() == u"xcb")
        m_icon->show();
    if (QGuiApplication::platformName() == u"xcb") {
        // The tray's events say when to look at its colours again; nothing is asked in between.
        m_trayWatch = new TrayWatch([this] { return m_icon ? trayIconWindow(m_icon->geometry()) : 0; }, this);
        connect(m_trayWatch, &TrayWatch::changed, this, &TrayItem::followTrayColours);
    }
}

void TrayItem::followTrayColours()
{
    if (!m_icon || !m_trayWatch)
        return;
    // Plasma's XEmbed proxy names no colours; Plasma's own then say what its panel looks like,
    // and the bars take its colour exactly, like the icons beside them.
    const std::optional<QColor> trayForeground = m_trayWatch->foreground();
    const std::optional<QColor> plasma = trayForeground ? std::nullopt : m_colours->plasmaForeground();
    const std::optional<QColor> foreground = trayForeground ? trayForeground : plasma;
    const Shade shade =
        shadeFor(foreground, foreground ? std::nullopt : TrayBackdrop::colourAround(m_icon->geometry()));
    const QColor tint =
        plasma ? *plasma : QColor(shade == Shade::dark ? Theme::trayTintDark : Theme::trayTint);
    if (shade == m_shade && tint == m_tint)
        return;
    m_shade = shade;
    m_tint = tint;
    m_icon->setIcon(symbolIcon(tint));
}

// Once a watcher has been seen the item stays on the bus: a shell that restarts brings its watcher
// back, and the item registers again by itself. While no watcher runs the XEmbed icon stands in.
void TrayItem::useStatusNotifier()
{
    if (m_icon) {
        m_icon->hide();
        delete m_icon;
        m_icon = nullptr;
    }
    delete m_trayWatch;
    m_trayWatch = nullptr;
    // A watcher that takes over the name may be another host.
    m_menuOnClick = menuOnClick(watcherProgram());
    if (m_item) {
        withholdMenu();
        return;
    }
    // Hosts draw the item on their own panels; the installed symbolic icon is theirs to tint.
    m_item = new StatusNotifierItem(itemIcon(), m_menu.get(), this);
    setHeadline(m_headline, m_demo);
    connect(m_item, &StatusNotifierItem::activated, this, [this](QPoint point) {
        noteClick(point);
        click();
    });
    connect(m_item, &StatusNotifierItem::secondaryActivated, this, &TrayItem::refreshRequested);
    connect(m_item, &StatusNotifierItem::menuOpened, this, &TrayItem::menuOpened);
    connect(m_item, &StatusNotifierItem::contextMenuRequested, this, [this](QPoint point) {
        noteClick(point);
        popUpMenu(point);
    });
    withholdMenu();
}

QString TrayItem::watcherProgram()
{
    const QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface();
    if (!bus)
        return {};
    const QDBusReply<uint> pid = bus->servicePid(QLatin1String(StatusNotifierItem::watcherService));
    if (!pid.isValid() || pid.value() == 0)
        return {};
    QFile comm(QStringLiteral("/proc/%1/comm").arg(pid.value()));
    if (!comm.open(QIODevice::ReadOnly))
        return {};
    // The kernel keeps 15 bytes of the name; anything longer is not what it wrote.
    return QString::fromUtf8(comm.read(64)).trimmed();
}

bool TrayItem::menuOnClick(const QString& program)
{
    return program == u"gnome-shell";
}

void TrayItem::setPanelOpen(bool open)
{
    m_panelOpen = open;
    withholdMenu();
}

bool TrayItem::withholdsMenu() const
{
    return m_item && m_panelOpen && m_menuOnClick && m_pressesSeen;
}

void TrayItem::withholdMenu()
{
    // Hosts read the menu as the item exported it, with the item.
    if (auto* menu = m_item ? m_item->findChild<DBusMenu*>() : nullptr)
        menu->setWithheld(withholdsMenu());
}

QIcon TrayItem::itemIcon() const
{
    const std::optional<QColor> plasma = m_colours->plasmaForeground();
    return plasma ? symbolIcon(*plasma) : symbolIcon(Shade::light);
}

void TrayItem::followDesktopColours()
{
    // Plasma draws a named icon once and keeps it: without word from the item, a new scheme leaves
    // it in the old scheme's colour until the item comes anew.
    if (m_item)
        m_item->setIcon(itemIcon());
    followTrayColours();
}

void TrayItem::click()
{
    // Xfce's and the XEmbed trays pass both clicks of a double click on; as two clicks they would
    // open the panel and close it again.
    if (const std::optional<qint64> since = m_sinceClick.elapsed();
        since && *since < QGuiApplication::styleHints()->mouseDoubleClickInterval())
        return;
    m_sinceClick.start();
    Q_EMIT clicked();
}

void TrayItem::noteClick(QPoint point)
{
    // A point off every screen says nothing about where the icon is.
    if (QGuiApplication::screenAt(point))
        m_lastClick = point;
}

void TrayItem::popUpMenu(QPoint point)
{
    QScreen* screen = QGuiApplication::screenAt(point);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // Pulled onto the screen first: the menu's own placement adds its size to the point, which
    // overflows at the far ends of int.
    const QRect area = screen->geometry();
    m_menu->popup(QPoint(std::clamp(point.x(), area.left(), area.right()),
                         std::clamp(point.y(), area.top(), area.bottom())));
}

bool TrayItem::isAvailable()
{
    return StatusNotifierItem::watcherRegistered() || QSystemTrayIcon::isSystemTrayAvailable();
}

static_assert(
    [] {
        if (std::size(SymbolMasks::kMasks) != std::size(TrayItem::symbolSizes))
            return false;
        for (std::size_t i = 0; i < std::size(TrayItem::symbolSizes); ++i) {
            if (SymbolMasks::kMasks[i].size != TrayItem::symbolSizes[i])
                return false;
        }
        return true;
    }(),
    "the build draws the tray icon at the sizes the item offers (src/CMakeLists.txt)");

QIcon TrayItem::symbolIcon(Shade shade)
{
    return symbolIcon(QColor(shade == Shade::dark ? Theme::trayTintDark : Theme::trayTint));
}

QIcon TrayItem::symbolIcon(const QColor& tint)
{
    QIcon icon;
    for (const SymbolMasks::Mask& mask : SymbolMasks::kMasks) {
        // The symbol's coverage in black, then its colour replaced: what the panel does to an SVG.
        QImage image(mask.size, mask.size, QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < mask.size; ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < mask.size; ++x)
                line[x] = QRgb(mask.coverage[y * mask.size + x]) << 24;
        }
        QPainter painter(&image);
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(image.rect(), tint);
        painter.end();
        icon.addPixmap(QPixmap::fromImage(std::move(image)));
    }
    return icon;
}

TrayItem::Shade TrayItem::shadeFor(const std::optional<QColor>& trayForeground,
                                   const std::optional<QColor>& background)
{
    if (trayForeground && trayForeground->isValid())
        return luminance(*trayForeground) > kEvenContrast ? Shade::light : Shade::dark;
    if (background && background->isValid())
        return luminance(*background) > kEvenContrast ? Shade::dark : Shade::light;
    return Shade::light;
}

std::optional<qint64> TrayItem::headline(const Store& store)
{
    return headlineNumber(store.posts());
}

namespace {

// The demo's number would otherwise pass for the account's.
QString demoMarked(const QString& number, bool demo)
{
    //: The tray's tooltip while no account is signed in: %1 is a made-up count such as "13K".
    return demo ? TrayItem::tr("%1 (demo)").arg(number) : number;
}

} // namespace

QString TrayItem::toolTip(std::optional<qint64> headline, bool demo)
{
    if (!headline)
        return QStringLiteral("Tallywick");
    //: The tray's tooltip: the app's name and the newest post's count ("Tallywick 48K").
    return tr("Tallywick %1").arg(demoMarked(compact(*headline), demo));
}

QString TrayItem::label(std::optional<qint64> headline)
{
    // The panel's bar has room for the locale's "1,2 Mio."; beside the icon the shortest form stays.
    return headline ? u' ' + plainCompact(*headline) : QString();
}

void TrayItem::fillMenu()
{
    m_menu->clear();
    m_menu->addAction(tr("Open Panel"), this, &TrayItem::openRequested);
    AppMenu::addTo(*m_menu, this,
                   {.refresh = [this] { Q_EMIT refreshRequested(); },
                    .settings = [this] { Q_EMIT settingsRequested(); },
                    .quit = [this] { Q_EMIT quitRequested(); }});
}

bool TrayItem::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_menu.get() && event->type() == QEvent::LanguageChange) {
        fillMenu();
        setHeadline(m_headline, m_demo);
    }
    return QObject::eventFilter(watched, event);
}

void TrayItem::setHeadline(std::optional<qint64> headline, bool demo)
{
    m_headline = headline;
    m_demo = demo;
    if (m_icon)
        m_icon->setToolTip(toolTip(headline, demo));
    if (m_item) {
        m_item->setLabel(label(headline));
        m_item->setToolTipText(headline ? demoMarked(compact(*headline), demo) : QString());
    }
}

QString TrayItem::toolTip() const
{
    return toolTip(m_headline, m_demo);
}

QRect TrayItem::geometry() const
{
    if (m_icon)
        return m_icon->geometry();
    // While the menu is withheld the host answers a click on the item with nothing (GNOME sends
    // Activate only for a double click once it has seen one work): the press closes the panel,
    // so the item's box must not shelter it.
    if (m_lastClick && !withholdsMenu())
        return {*m_lastClick - QPoint(kClickArea / 2, kClickArea / 2), QSize(kClickArea, kClickArea)};
    return {};
}

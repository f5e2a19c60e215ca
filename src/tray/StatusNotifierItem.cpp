#include "tray/StatusNotifierItem.h"

#include "base/Logging.h"
#include "tray/DBusMenu.h"

#include <QCoreApplication>
#include <QDBusAbstractAdaptor>
#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusServiceWatcher>
#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QStandardPaths>
#include <QtEndian>

// The item's face on the bus. Hosts read the properties when they add the item and again after
// one of the New… signals; nothing here trusts what a caller sends.
class StatusNotifierItemAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierItem")
    Q_PROPERTY(QString Id READ id)
    Q_PROPERTY(QString Category READ category)
    Q_PROPERTY(QString Title READ title)
    Q_PROPERTY(QString Status READ status)
    Q_PROPERTY(int WindowId READ windowId)
    Q_PROPERTY(QString IconName READ iconName)
    Q_PROPERTY(QString IconThemePath READ none)
    Q_PROPERTY(SniPixmaps IconPixmap READ iconPixmap)
    Q_PROPERTY(QString OverlayIconName READ none)
    Q_PROPERTY(SniPixmaps OverlayIconPixmap READ noPixmaps)
    Q_PROPERTY(QString AttentionIconName READ none)
    Q_PROPERTY(SniPixmaps AttentionIconPixmap READ noPixmaps)
    Q_PROPERTY(QString AttentionMovieName READ none)
    Q_PROPERTY(SniToolTip ToolTip READ toolTip)
    Q_PROPERTY(bool ItemIsMenu READ itemIsMenu)
    Q_PROPERTY(QDBusObjectPath Menu READ menu)
    Q_PROPERTY(QString XAyatanaLabel READ label)
    Q_PROPERTY(QString XAyatanaLabelGuide READ labelGuide)

public:
    explicit StatusNotifierItemAdaptor(StatusNotifierItem* item)
        : QDBusAbstractAdaptor(item)
        , m_item(item)
    {
    }

    QString id() const { return QStringLiteral("tallywick"); }
    QString category() const { return QStringLiteral("ApplicationStatus"); }
    QString title() const { return QStringLiteral("Tallywick"); }
    QString status() const { return QStringLiteral("Active"); }
    int windowId() const { return 0; }
    QString iconName() const { return m_item->iconName(); }
    QString none() const { return {}; }
    SniPixmaps iconPixmap() const { return m_item->iconPixmaps(); }
    SniPixmaps noPixmaps() const { return {}; }
    SniToolTip toolTip() const { return m_item->toolTip(); }
    bool itemIsMenu() const { return false; }
    QDBusObjectPath menu() const { return QDBusObjectPath(m_item->menuPath()); }
    QString label() const { return m_item->label(); }
    QString labelGuide() const { return StatusNotifierItem::labelGuide(m_item->label()); }

public Q_SLOTS:
    void Activate(int x, int y) { Q_EMIT m_item->activated(QPoint(x, y)); }
    void SecondaryActivate(int x, int y) { Q_EMIT m_item->secondaryActivated(QPoint(x, y)); }
    void ContextMenu(int x, int y) { Q_EMIT m_item->contextMenuRequested(QPoint(x, y)); }
    void Scroll(int delta, const QString& orientation)
    {
        Q_UNUSED(delta)
        Q_UNUSED(orientation)
    }

Q_SIGNALS:
    void NewTitle();
    void NewIcon();
    void NewAttentionIcon();
    void NewOverlayIcon();
    void NewToolTip();
    void NewStatus(const QString& status);
    void XAyatanaNewLabel(const QString& label, const QString& guide);

private:
    StatusNotifierItem* m_item;
};

namespace {

int s_items = 0; // numbers the items of this process in their bus names

void registerTypes()
{
    static const bool registered = [] {
        qDBusRegisterMetaType<SniPixmap>();
        qDBusRegisterMetaType<SniPixmaps>();
        qDBusRegisterMetaType<SniToolTip>();
        return true;
    }();
    Q_UNUSED(registered)
}

SniPixmap toSniPixmap(const QImage& source)
{
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    SniPixmap pixmap{image.width(), image.height(), {}};
    pixmap.bytes.resize(qsizetype(image.width()) * image.height() * 4);
    auto* out = reinterpret_cast<uchar*>(pixmap.bytes.data());
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x, out += 4)
            qToBigEndian<quint32>(line[x], out);
    }
    return pixmap;
}

SniPixmaps pixmapsOf(const QIcon& icon)
{
    SniPixmaps pixmaps;
    for (const QSize size : icon.availableSizes()) {
        // One device pixel per pixel: the host scales for its own display.
        const QImage image = icon.pixmap(size, 1.0).toImage();
        if (!image.isNull())
            pixmaps.append(toSniPixmap(image));
    }
    return pixmaps;
}

} // namespace

QDBusArgument& operator<<(QDBusArgument& argument, const SniPixmap& pixmap)
{
    argument.beginStructure();
    argument << pixmap.width << pixmap.height << pixmap.bytes;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, SniPixmap& pixmap)
{
    argument.beginStructure();
    argument >> pixmap.width >> pixmap.height >> pixmap.bytes;
    argument.endStructure();
    return argument;
}

QDBusArgument& operator<<(QDBusArgument& argument, const SniToolTip& toolTip)
{
    argument.beginStructure();
    argument << toolTip.iconName << toolTip.pixmaps << toolTip.title << toolTip.description;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, SniToolTip& toolTip)
{
    argument.beginStructure();
    argument >> toolTip.iconName >> toolTip.pixmaps >> toolTip.title >> toolTip.description;
    argument.endStructure();
    return argument;
}

StatusNotifierItem::StatusNotifierItem(const QIcon& icon, QMenu* menu, QObject* parent)
    : QObject(parent)
    , m_bus(QDBusConnection::sessionBus())
    , m_service(QStringLiteral("org.kde.StatusNotifierItem-%1-%2")
                    .arg(QCoreApplication::applicationPid())
                    .arg(++s_items))
    , m_adaptor(new StatusNotifierItemAdaptor(this))
    , m_menu(menu ? new DBusMenu(menu, this) : nullptr)
    , m_pixmaps(pixmapsOf(icon))
{
    registerTypes();
    if (m_menu)
        connect(m_menu, &DBusMenu::opened, this, &StatusNotifierItem::menuOpened);
    if (!m_bus.registerObject(QLatin1String(objectPath), this, QDBusConnection::ExportAdaptors)) {
        qCWarning(lcApp) << "The tray item's object path is taken on the session bus; no item shows";
        return;
    }
    // Before the name: a host that sees the item asks for its menu straight away.
    if (m_menu) {
        m_menuExported = m_bus.registerObject(QLatin1String(DBusMenu::objectPath), m_menu,
                                              QDBusConnection::ExportAdaptors);
        if (!m_menuExported)
            qCWarning(lcApp) << "The tray menu's object path is taken on the session bus; hosts get no menu";
    }
    if (!m_bus.registerService(m_service)) {
        if (m_menuExported)
            m_bus.unregisterObject(QLatin1String(DBusMenu::objectPath));
        m_menuExported = false;
        m_bus.unregisterObject(QLatin1String(objectPath));
        qCWarning(lcApp).noquote() << "The session bus refused the name" << m_service << "; no item shows";
        return;
    }
    m_exported = true;

    // A shell restarting (or starting after us) brings a new watcher that knows nothing of us.
    m_watcher = new QDBusServiceWatcher(QLatin1String(watcherService), m_bus,
                                        QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(m_watcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString&, const QString&, const QString& newOwner) {
                if (!newOwner.isEmpty())
                    registerWithWatcher();
            });
    registerWithWatcher();
}

StatusNotifierItem::~StatusNotifierItem()
{
    if (!m_exported)
        return;
    m_bus.unregisterService(m_service);
    if (m_menuExported)
        m_bus.unregisterObject(QLatin1String(DBusMenu::objectPath));
    m_bus.unregisterObject(QLatin1String(objectPath));
}

bool StatusNotifierItem::watcherRegistered()
{
    const QDBusConnection bus = QDBusConnection::sessionBus();
    const QDBusConnectionInterface* daemon = bus.isConnected() ? bus.interface() : nullptr;
    return daemon && daemon->isServiceRegistered(QLatin1String(watcherService)).value();
}

QString StatusNotifierItem::labelGuide(const QString& label)
{
    if (label.isEmpty())
        return {};
    // Four digits with a decimal point cover every compact number of a unit ("1.0K" to "1000K",
    // "10.0M" to "9999M"), three every plain one: the label keeps its width until its unit changes.
    // Views beyond ten thousand million only get their own digits as eights.
    const QChar unit = label.back();
    QString guide = label.contains(u'-') ? QStringLiteral(" -888") : QStringLiteral(" 888");
    if (!unit.isDigit())
        guide += QStringLiteral(".8") + unit;
    QString shape = label;
    for (QChar& c : shape) {
        if (c.isDigit())
            c = u'8';
    }
    return shape.size() > guide.size() ? shape : guide;
}

void StatusNotifierItem::setLabel(const QString& label)
{
    if (m_label == label)
        return;
    m_label = label;
    Q_EMIT m_adaptor->XAyatanaNewLabel(m_label, labelGuide(m_label));
}

void StatusNotifierItem::setIcon(const QIcon& icon)
{
    m_pixmaps = pixmapsOf(icon);
    Q_EMIT m_adaptor->NewIcon();
}

void StatusNotifierItem::setToolTipText(const QString& text)
{
    if (m_toolTipText == text)
        return;
    m_toolTipText = text;
    Q_EMIT m_adaptor->NewToolTip();
}

QString StatusNotifierItem::iconName() const
{
    // Hosts prefer a name to the pixmaps. Only the symbolic icon will do: the full-colour app icon
    // is a dark tile that drowns in a dark panel.
    return symbolicIconInstalled() ? QLatin1String(symbolicIconName) : QString();
}

bool StatusNotifierItem::symbolicIconInstalled()
{
    // The folders hicolor lists for it; a copy anywhere else is one no host finds by name.
    const QString file = QLatin1String(symbolicIconName) + QLatin1String(".svg");
    for (const QString& data : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation)) {
        for (const char* folder : {"/icons/hicolor/symbolic/apps/", "/icons/hicolor/scalable/apps/"}) {
            if (QFileInfo(data + QLatin1String(folder) + file).isFile())
                return true;
        }
    }
    return false;
}

QString StatusNotifierItem::menuPath() const
{
    return QLatin1String(m_menuExported ? DBusMenu::objectPath : noMenuPath);
}

SniToolTip StatusNotifierItem::toolTip() const
{
    return {QString(), {}, QStringLiteral("Tallywick"), m_toolTipText};
}

void StatusNotifierItem::registerWithWatcher()
{
    QDBusMessage call = QDBusMessage::createMethodCall(
        QLatin1String(watcherService), QLatin1String(watcherPath), QLatin1String(watcherService),
        QStringLiteral("RegisterStatusNotifierItem"));
    call << m_service;
    // Never a blocking call: the watcher may be slow, or answer from this very thread.
    auto* pending = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(pending, &QDBusPendingCallWatcher::finished, this, [](QDBusPendingCallWatcher* reply) {
        if (reply->isError())
            qCInfo(lcApp).noquote() << "The tray watcher did not take the item:" << reply->error().message();
        reply->deleteLater();
    });
}

#include "StatusNotifierItem.moc"

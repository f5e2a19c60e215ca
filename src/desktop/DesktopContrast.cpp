#include "desktop/DesktopContrast.h"

#include "base/Logging.h"
#include "desktop/KdeConfig.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusServiceWatcher>
#include <QList>
#include <QStandardPaths>

#include <algorithm>

#include <gio/gio.h>

namespace {

const QString kPortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kPortalInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString kAppearance = QStringLiteral("org.freedesktop.appearance");
const QString kContrast = QStringLiteral("contrast");
// A portal that hangs must not keep a call open for D-Bus's 25 s.
constexpr int kCallTimeoutMs = 5000;

constexpr const char* kGnomeSchema = "org.gnome.desktop.a11y.interface";
constexpr const char* kGnomeKey = "high-contrast";

// KDE's contrast runs from 0 to 10 with 7 as its default: the top two steps ask for more.
constexpr int kKdeHighContrast = 9;

} // namespace

DesktopContrast::DesktopContrast(QObject* parent)
    : QObject(parent)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected()) {
        // The portal is not started for this: where none runs yet, the one that starts later is read then.
        auto* watcher =
            new QDBusServiceWatcher(kPortalService, bus, QDBusServiceWatcher::WatchForRegistration, this);
        connect(watcher, &QDBusServiceWatcher::serviceRegistered, this, &DesktopContrast::readPortal);
        bus.connect(kPortalService, kPortalPath, kPortalInterface, QStringLiteral("SettingChanged"), this,
                    SLOT(portalSettingChanged(QString, QString, QDBusVariant)));
        readPortal();
    }
    if (onDesktop(QStringLiteral("GNOME")))
        watchGnome();
    if (onDesktop(QStringLiteral("KDE"))) {
        // KConfig's own announcement of a written file, and the older one of the colour settings.
        bus.connect(QString(), QStringLiteral("/kdeglobals"), QStringLiteral("org.kde.kconfig.notify"),
                    QStringLiteral("ConfigChanged"), this, SLOT(kdeSettingsChanged()));
        bus.connect(QString(), QStringLiteral("/KGlobalSettings"), QStringLiteral("org.kde.KGlobalSettings"),
                    QStringLiteral("notifyChange"), this, SLOT(kdeSettingsChanged()));
        readKde();
    }
}

DesktopContrast::~DesktopContrast()
{
    if (m_gsettings) {
        g_signal_handler_disconnect(m_gsettings, m_gsettingsHandler);
        g_object_unref(m_gsettings);
    }
}

bool DesktopContrast::onDesktop(const QString& family)
{
    const QStringList desktops = qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(u':', Qt::SkipEmptyParts);
    if (family == QLatin1String("GNOME")) {
        // Desktops built on GNOME's settings keep its accessibility keys.
        return std::any_of(desktops.cbegin(), desktops.cend(), [](const QString& desktop) {
            return desktop.compare(QLatin1String("GNOME"), Qt::CaseInsensitive) == 0 ||
                   desktop.compare(QLatin1String("Unity"), Qt::CaseInsensitive) == 0;
        });
    }
    return desktops.contains(family, Qt::CaseInsensitive);
}

bool DesktopContrast::portalAsksHigh(const QVariant& value)
{
    QVariant inner = value;
    for (int depth = 0; depth < 2 && inner.metaType() == QMetaType::fromType<QDBusVariant>(); ++depth)
        inner = inner.value<QDBusVariant>().variant();
    return inner.metaType() == QMetaType::fromType<uint>() && inner.toUInt() == 1;
}

bool DesktopContrast::kdeglobalsAsksHigh(const QByteArray& text)
{
    if (const auto contrast = KdeConfig::value(text, QStringLiteral("KDE"), QStringLiteral("contrast"))) {
        bool number = false;
        const int level = contrast->toInt(&number);
        if (number && level >= kKdeHighContrast && level <= 10)
            return true;
    }
    if (const auto scheme =
            KdeConfig::value(text, QStringLiteral("General"), QStringLiteral("ColorScheme"))) {
        QString name = scheme->toLower();
        name.remove(u' ').remove(u'-');
        return name.contains(u"highcontrast");
    }
    return false;
}

void DesktopContrast::readPortal()
{
    readPortalWith(QStringLiteral("ReadOne"));
}

void DesktopContrast::readPortalWith(const QString& method)
{
    QDBusMessage call = QDBusMessage::createMethodCall(kPortalService, kPortalPath, kPortalInterface, method);
    call << kAppearance << kContrast;
    call.setAutoStartService(false);
    auto* watcher =
        new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call, kCallTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, method](QDBusPendingCallWatcher* done) {
        done->deleteLater();
        const QDBusMessage reply = done->reply();
        if (reply.type() == QDBusMessage::ErrorMessage) {
            // The portal's first version has Read alone.
            if (method == QLatin1String("ReadOne") &&
                reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.UnknownMethod"))
                readPortalWith(QStringLiteral("Read"));
            else
                qCDebug(lcApp).noquote() << "no contrast from the portal:" << reply.errorName();
            return;
        }
        const QList<QVariant> arguments = reply.arguments();
        setPortal(arguments.size() == 1 && portalAsksHigh(arguments.first()));
    });
}

void DesktopContrast::portalSettingChanged(const QString& group, const QString& key,
                                           const QDBusVariant& value)
{
    if (group == kAppearance && key == kContrast)
        setPortal(portalAsksHigh(QVariant::fromValue(value)));
}

void DesktopContrast::setPortal(bool high)
{
    update(m_portal, high);
}

void DesktopContrast::watchGnome()
{
    GSettingsSchemaSource* source = g_settings_schema_source_get_default();
    GSettingsSchema* schema = source ? g_settings_schema_source_lookup(source, kGnomeSchema, TRUE) : nullptr;
    if (!schema)
        return;
    // g_settings_get_boolean aborts on a key of another type: an odd schema is left unread.
    bool boolean = false;
    if (g_settings_schema_has_key(schema, kGnomeKey)) {
        GSettingsSchemaKey* key = g_settings_schema_get_key(schema, kGnomeKey);
        boolean = g_variant_type_equal(g_settings_schema_key_get_value_type(key), G_VARIANT_TYPE_BOOLEAN);
        g_settings_schema_key_unref(key);
    }
    if (boolean) {
        m_gsettings = g_settings_new_full(schema, nullptr, nullptr);
        m_gsettingsHandler =
            g_signal_connect(m_gsettings, "changed::high-contrast", G_CALLBACK(gnomeChanged), this);
    }
    g_settings_schema_unref(schema);
    readGnome();
}

void DesktopContrast::readGnome()
{
    if (m_gsettings)
        update(m_gnome, g_settings_get_boolean(m_gsettings, kGnomeKey));
}

void DesktopContrast::gnomeChanged(GSettings*, const char*, void* self)
{
    static_cast<DesktopContrast*>(self)->readGnome();
}

void DesktopContrast::kdeSettingsChanged()
{
    readKde();
}

void DesktopContrast::readKde()
{
    // The system's files, then the user's: a later line wins, so the user's keys override the
    // system's one by one, as in KConfig.
    const QList<QByteArray> files =
        KdeConfig::cascade(QStandardPaths::GenericConfigLocation, QStringLiteral("kdeglobals"));
    QByteArray text;
    for (auto file = files.crbegin(); file != files.crend(); ++file) {
        // "[]" ends the last file's group: a file's first lines belong to none.
        text += "[]\n" + *file + '\n';
    }
    update(m_kde, kdeglobalsAsksHigh(text));
}

void DesktopContrast::update(bool& source, bool high)
{
    const bool was = isHigh();
    source = high;
    if (isHigh() != was)
        Q_EMIT changed();
}

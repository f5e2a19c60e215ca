#include "desktop/DesktopColours.h"

#include "desktop/KdeConfig.h"

#include <QDBusMessage>
#include <QStandardPaths>

namespace {

// Plasma's own default scheme, Breeze: what a kdeglobals that names no colours means.
const QColor kBreezeForeground(35, 38, 41);

const QString kWindowColours = QStringLiteral("Colors:Window");
const QString kForeground = QStringLiteral("ForegroundNormal");

} // namespace

DesktopColours::DesktopColours(QDBusConnection bus, QObject* parent)
    : QObject(parent)
    , m_bus(std::move(bus))
    , m_foreground(readPlasmaForeground())
{
    if (!m_bus.isConnected() || !isPlasmaSession())
        return;
    // Any peer may send these: each slot checks the message again, and none reads its values
    // beyond telling which setting changed; the colours themselves come from the files.
    m_bus.connect(QString(), QStringLiteral("/kdeglobals"), QStringLiteral("org.kde.kconfig.notify"),
                  QStringLiteral("ConfigChanged"), this, SLOT(configChanged(QDBusMessage)));
    m_bus.connect(QString(), QStringLiteral("/KGlobalSettings"), QStringLiteral("org.kde.KGlobalSettings"),
                  QStringLiteral("notifyChange"), this, SLOT(globalSettingsChanged(QDBusMessage)));
    m_bus.connect(QString(), QStringLiteral("/org/freedesktop/portal/desktop"),
                  QStringLiteral("org.freedesktop.portal.Settings"), QStringLiteral("SettingChanged"), this,
                  SLOT(portalSettingChanged(QDBusMessage)));
}

bool DesktopColours::isPlasmaSession()
{
    const QStringList desktops = qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(u':');
    return desktops.contains(QStringLiteral("KDE"), Qt::CaseInsensitive);
}

std::optional<QColor> DesktopColours::readPlasmaForeground()
{
    if (!isPlasmaSession())
        return std::nullopt;
    const QList<QByteArray> globals =
        KdeConfig::cascade(QStandardPaths::GenericConfigLocation, QStringLiteral("kdeglobals"));
    QString scheme;
    for (const QByteArray& text : globals) {
        if (const std::optional<QColor> colour =
                parseColour(KdeConfig::value(text, kWindowColours, kForeground).value_or(QString())))
            return colour;
        if (scheme.isEmpty())
            scheme = KdeConfig::value(text, QStringLiteral("General"), QStringLiteral("ColorScheme"))
                         .value_or(QString());
    }
    // A kdeglobals that only names its scheme: the scheme's own file has the colours. The name
    // becomes a file name, so one that could leave the folder is not taken.
    if (!scheme.isEmpty() && !scheme.contains(u'/') && !scheme.startsWith(u'.')) {
        for (const QByteArray& text :
             KdeConfig::cascade(QStandardPaths::GenericDataLocation,
                                QStringLiteral("color-schemes/") + scheme + QStringLiteral(".colors"))) {
            if (const std::optional<QColor> colour =
                    parseColour(KdeConfig::value(text, kWindowColours, kForeground).value_or(QString())))
                return colour;
        }
    }
    return kBreezeForeground;
}

std::optional<QColor> DesktopColours::parseColour(const QString& text)
{
    const QString trimmed = text.trimmed();
    // KConfig reads "#rrggbb" too; a name ("red") it reads, Plasma never writes.
    if (trimmed.startsWith(u'#')) {
        const QColor colour = QColor::fromString(trimmed);
        return trimmed.size() == 7 && colour.isValid() ? std::optional(colour) : std::nullopt;
    }
    // "r,g,b", or "r,g,b,a" for a colour that is not opaque: the bars stay opaque.
    const QStringList parts = trimmed.split(u',');
    if (parts.size() != 3 && parts.size() != 4)
        return std::nullopt;
    int rgb[4] = {};
    for (int i = 0; i < parts.size(); ++i) {
        bool ok = false;
        const QString part = parts[i].trimmed();
        rgb[i] = part.toInt(&ok);
        // Digits only: toInt would take "+12" too.
        if (!ok || part.isEmpty() || part.size() > 3 || !part.front().isDigit() || rgb[i] > 255)
            return std::nullopt;
    }
    return QColor(rgb[0], rgb[1], rgb[2]);
}

void DesktopColours::configChanged(const QDBusMessage& message)
{
    if (message.type() == QDBusMessage::SignalMessage && message.path() == u"/kdeglobals" &&
        message.interface() == u"org.kde.kconfig.notify" && message.member() == u"ConfigChanged")
        scheduleReread();
}

void DesktopColours::globalSettingsChanged(const QDBusMessage& message)
{
    // KGlobalSettings' first argument says what changed: 0 is the palette.
    const QVariantList arguments = message.arguments();
    if (message.type() == QDBusMessage::SignalMessage && message.path() == u"/KGlobalSettings" &&
        message.interface() == u"org.kde.KGlobalSettings" && message.member() == u"notifyChange" &&
        message.signature() == u"ii" && arguments.value(0).toInt() == 0)
        scheduleReread();
}

void DesktopColours::portalSettingChanged(const QDBusMessage& message)
{
    if (message.type() != QDBusMessage::SignalMessage ||
        message.path() != u"/org/freedesktop/portal/desktop" ||
        message.interface() != u"org.freedesktop.portal.Settings" || message.member() != u"SettingChanged" ||
        message.signature() != u"ssv")
        return;
    // The namespace alone; the value is never read.
    const QString space = message.arguments().value(0).toString();
    if (space == u"org.freedesktop.appearance" || space.startsWith(u"org.kde.kdeglobals"))
        scheduleReread();
}

void DesktopColours::scheduleReread()
{
    // Applying a scheme sends several of these at once; one reading answers them all. No timer
    // object: nothing is left waiting between changes.
    if (m_rereadPending)
        return;
    m_rereadPending = true;
    QMetaObject::invokeMethod(this, &DesktopColours::reread, Qt::QueuedConnection);
}

void DesktopColours::reread()
{
    m_rereadPending = false;
    const std::optional<QColor> foreground = readPlasmaForeground();
    if (foreground == m_foreground)
        return;
    m_foreground = foreground;
    Q_EMIT changed();
}

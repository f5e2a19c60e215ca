/*
 * Picks the Qt platform plugin for a start and words the message for a missing one. First choose
 * turns the launch kind and the environment into a plugin name, or into nullopt to leave the
 * decision to Qt; missingPlugin then takes that result and looks for an installed plugin among the
 * names Qt would try. Both ask through a replaceable check, by default the metadata scan in
 * pluginInstalled. The answer has to be in the environment before QApplication is constructed,
 * since Qt loads the plugin there.
 */
#include "app/Platform.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QLibraryInfo>
#include <QPluginLoader>

namespace Platform {

bool pluginInstalled(const QByteArray& name)
{
    // A plugin names the platforms it offers in its metadata ("wayland" comes from
    // libqwayland-generic.so); reading it does not load the library.
    QStringList folders = qEnvironmentVariable("QT_PLUGIN_PATH").split(u':', Qt::SkipEmptyParts);
    folders.append(QLibraryInfo::path(QLibraryInfo::PluginsPath));
    const QString key = QString::fromLatin1(name).toLower();
    for (const QString& folder : folders) {
        const QDir platforms(QDir(folder).filePath(QStringLiteral("platforms")));
        for (const QFileInfo& file : platforms.entryInfoList({QStringLiteral("*.so")}, QDir::Files)) {
            // A file without plugin metadata yields an empty object at each step, so it offers no
            // keys and is passed over.
            const QJsonArray keys = QPluginLoader(file.filePath())
                                        .metaData()
                                        .value(QLatin1String("MetaData"))
                                        .toObject()
                                        .value(QLatin1String("Keys"))
                                        .toArray();
            for (const QJsonValue& offered : keys) {
                if (offered.toString().toLower() == key)
                    return true;
            }
        }
    }
    return false;
}

std::optional<QByteArray> choose(LaunchMode::Kind kind, const QProcessEnvironment& environment,
                                 const PluginCheck& installed)
{
    if (kind != LaunchMode::Kind::instance)
        return QByteArrayLiteral("offscreen");
    // Being set is enough, even to an empty value; missingPlugin then assumes xcb.
    if (environment.contains(QStringLiteral("QT_QPA_PLATFORM")))
        return std::nullopt;
    const bool x11 = !environment.value(QStringLiteral("DISPLAY")).isEmpty();
    const bool wayland = !environment.value(QStringLiteral("WAYLAND_DISPLAY")).isEmpty();
    const bool sway = !environment.value(QStringLiteral("SWAYSOCK")).isEmpty();
    if (!x11 && !wayland)
        return QByteArrayLiteral("offscreen");
    // Must come before the XWayland case: with all three variables set, sway gets wayland if the
    // plugin is there and xcb otherwise.
    if (wayland && sway && installed("wayland"))
        return QByteArrayLiteral("wayland");
    if (wayland && x11)
        return QByteArrayLiteral("xcb");
    if (wayland)
        return QByteArrayLiteral("wayland");
    return std::nullopt;
}

QString missingPlugin(const std::optional<QByteArray>& chosen, const QProcessEnvironment& environment,
                      const PluginCheck& installed)
{
    // QT_QPA_PLATFORM may list fallbacks ("wayland;xcb") and options ("xcb:nograb").
    QByteArray names = chosen ? *chosen : environment.value(QStringLiteral("QT_QPA_PLATFORM")).toLocal8Bit();
    if (names.isEmpty())
        names = "xcb";
    QByteArrayList tried;
    for (const QByteArray& entry : names.split(';')) {
        const QByteArray name = entry.split(':').first().trimmed();
        if (name.isEmpty())
            continue;
        // One installed name is enough: for "wayland;xcb:nograb" a missing wayland is noted, then
        // xcb is checked without its option.
        if (installed(name))
            return {};
        tried.append(name);
    }
    // A value of separators alone, such as ";", names no plugin to report.
    if (tried.isEmpty())
        return {};
    const QString packages =
        tried.contains("wayland") ? QStringLiteral(" (Debian and Ubuntu: qt6-wayland)") : QString();
    // The joiner closes and reopens the quotes, so two missing names read "wayland", "xcb".
    return QStringLiteral(
               "tallywick: Qt's \"%1\" platform plugin is not installed%2, so no window can open here")
        .arg(QString::fromLatin1(tried.join("\", \"")), packages);
}

} // namespace Platform

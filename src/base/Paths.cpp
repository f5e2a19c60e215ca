#include "base/Paths.h"

#include "base/PrivateFile.h"

#include <QDir>
#include <QStandardPaths>

namespace Paths {

namespace {

QString absoluteVariable(const char* name)
{
    const QString value = qEnvironmentVariable(name);
    return QDir::isAbsolutePath(value) ? QDir::cleanPath(value) : QString();
}

} // namespace

QString cacheFolder()
{
    // Thread-safe initialisation: the first caller works it out and makes it, everyone else waits.
    static const QString folder = [] {
        const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
        if (cache.isEmpty() || !QDir::isAbsolutePath(cache))
            return QString();
        const QString path = QDir::cleanPath(cache + QStringLiteral("/Tallywick"));
        // Private numbers: only this user may list or read them, also in a folder an older version made.
        PrivateFile::makeFolder(path);
        return path;
    }();
    return folder;
}

QString stateFolder()
{
    QString state = absoluteVariable("XDG_STATE_HOME");
    if (state.isEmpty())
        state = QDir::homePath() + QStringLiteral("/.local/state");
    return QDir::cleanPath(state + QStringLiteral("/Tallywick"));
}

QString dataFolder()
{
    QString data = absoluteVariable("XDG_DATA_HOME");
    if (data.isEmpty())
        data = QDir::homePath() + QStringLiteral("/.local/share");
    return QDir::cleanPath(data + QStringLiteral("/Tallywick"));
}

QString runtimeFolder()
{
    return absoluteVariable("XDG_RUNTIME_DIR");
}

QString forUser(const QString& path)
{
    const QString home = QDir::homePath();
    if (home != QLatin1String("/") && path.startsWith(home + QLatin1Char('/')))
        return QLatin1Char('~') + path.mid(home.size());
    return path;
}

} // namespace Paths

#include "desktop/WaybarSignal.h"

#include "desktop/Logging.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <csignal>
#include <sys/types.h>
#include <unistd.h>

namespace WaybarSignal {

std::optional<int> fromEnvironment(const QProcessEnvironment& environment)
{
    const QString name = QStringLiteral("TALLYWICK_WAYBAR_SIGNAL");
    if (!environment.contains(name))
        return std::nullopt;
    const QString value = environment.value(name).trimmed();
    const int highest = SIGRTMAX - SIGRTMIN;
    bool ok = false;
    const int offset = value.toInt(&ok);
    if (!ok || offset < 1 || offset > highest) {
        qCWarning(lcApp).noquote() << QStringLiteral("TALLYWICK_WAYBAR_SIGNAL=%1 is not a number from 1 to %2, "
                                                     "so waybar is not told when the number changes")
                                          .arg(value.left(20))
                                          .arg(highest);
        return std::nullopt;
    }
    return offset;
}

int send(int offset)
{
    if (offset < 1 || offset > SIGRTMAX - SIGRTMIN)
        return 0;
    const uint user = uint(getuid());
    int told = 0;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        bool numeric = false;
        const pid_t pid = pid_t(entry.toInt(&numeric));
        if (!numeric || pid <= 0)
            continue;
        // Someone else's waybar is none of ours, even when running as root.
        const QString folder = QStringLiteral("/proc/") + entry;
        if (QFileInfo(folder).ownerId() != user)
            continue;
        QFile comm(folder + QStringLiteral("/comm"));
        if (!comm.open(QIODevice::ReadOnly) || comm.read(64).trimmed() != "waybar")
            continue;
        if (::kill(pid, SIGRTMIN + offset) == 0)
            ++told;
    }
    return told;
}

} // namespace WaybarSignal

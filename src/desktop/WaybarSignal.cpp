#include "desktop/WaybarSignal.h"

#include "base/Logging.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <csignal>
#include <sys/types.h>
#include <unistd.h>

namespace {

// By the program it runs, not by its name: a script or any program can call itself "waybar", and
// the signal's default action ends a process.
bool runsWaybar(const QString& processFolder)
{
    char target[4096];
    const ssize_t length = ::readlink(QFile::encodeName(processFolder + QStringLiteral("/exe")).constData(),
                                      target, sizeof target);
    if (length <= 0 || size_t(length) >= sizeof target)
        return false;
    QByteArray program(target, length);
    // A waybar still running after an upgrade replaced its file.
    if (program.endsWith(" (deleted)"))
        program.chop(10);
    const QByteArray name = program.mid(program.lastIndexOf('/') + 1);
    // Nix wraps programs in a script that runs the real one under this name.
    return name == "waybar" || name == ".waybar-wrapped";
}

} // namespace

namespace WaybarSignal {

std::optional<int> fromEnvironment(const QProcessEnvironment& environment)
{
    const QString name = QStringLiteral("TALLYWICK_WAYBAR_SIGNAL");
    if (!environment.contains(name))
        return std::nullopt;
    const QString value = environment.value(name);
    const int highest = SIGRTMAX - SIGRTMIN;
    // Digits as waybar's "signal" takes them: no sign, no padding, no leading zero.
    static const QRegularExpression plain(
        QRegularExpression::anchoredPattern(QStringLiteral("[1-9][0-9]{0,3}")));
    const int offset = plain.match(value).hasMatch() ? value.toInt() : 0;
    if (offset < 1 || offset > highest) {
        // Quoted, so that what the variable holds shows as it is, line breaks and all.
        qCWarning(lcApp).nospace() << "TALLYWICK_WAYBAR_SIGNAL=" << value.left(20)
                                   << " is not a number from 1 to " << highest
                                   << ", so waybar is not told when the number changes";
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
        if (!runsWaybar(folder))
            continue;
        if (::kill(pid, SIGRTMIN + offset) == 0)
            ++told;
    }
    return told;
}

} // namespace WaybarSignal

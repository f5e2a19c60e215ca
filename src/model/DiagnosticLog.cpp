#include "model/DiagnosticLog.h"

#include "desktop/Clock.h"
#include "desktop/Paths.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace DiagnosticLog {

QString path()
{
    return Paths::stateFolder() + QStringLiteral("/Tallywick.log");
}

QString pathForUser()
{
    return Paths::forUser(path());
}

namespace {

// One entry stays readable, and an answer of megabytes cannot flood the file.
constexpr qsizetype kMaxEntryCharacters = 4096;
// Past this the file moves to "Tallywick.log.1", replacing the one before: at most twice this on disk.
constexpr qint64 kMaxFileBytes = 2 * 1024 * 1024;

QString shortened(const QString& line)
{
    if (line.size() <= kMaxEntryCharacters)
        return line;
    QString kept = line.left(kMaxEntryCharacters);
    if (kept.back().isHighSurrogate())
        kept.chop(1);
    return kept + QStringLiteral(" … [%1 more characters]").arg(line.size() - kept.size());
}

} // namespace

void write(const QString& line)
{
    const QString path = DiagnosticLog::path();
    const QString folder = QFileInfo(path).path();
    if (!QFileInfo::exists(folder)) {
        QDir().mkpath(QFileInfo(folder).path());
        QDir().mkdir(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // Answers and ids from the network end up in lines; a line feed in them must not start an entry.
    QString text = shortened(line);
    text.replace(QLatin1Char('\r'), QLatin1String("\\r")).replace(QLatin1Char('\n'), QLatin1String("\\n"));
    const QByteArray entry =
        (Clock::now().toString(Qt::ISODate) + QLatin1Char(' ') + text + QLatin1Char('\n')).toUtf8();
    // Append mode with one write per entry: concurrent writers never interleave within a line.
    if (QFileInfo(path).size() > kMaxFileBytes) {
        const QString previous = path + QStringLiteral(".1");
        QFile::remove(previous);
        QFile::rename(path, previous);
    }
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered,
                  QFile::ReadOwner | QFile::WriteOwner))
        file.write(entry);
}

} // namespace DiagnosticLog

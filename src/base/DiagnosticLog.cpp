#include "base/DiagnosticLog.h"

#include "base/Clock.h"
#include "base/Paths.h"
#include "base/PrivateFile.h"
#include "base/WriterThread.h"

#include <QDateTime>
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

// What a terminal would act on rather than show: controls, line and paragraph separators, and the
// marks that reverse or isolate text direction (a line could be made to read as another).
bool isHidden(char32_t c)
{
    return c < 0x20 || (c >= 0x7f && c <= 0x9f) || c == 0x061c || c == 0x200e || c == 0x200f ||
           (c >= 0x2028 && c <= 0x202e) || (c >= 0x2066 && c <= 0x2069);
}

// Answers and ids from the network end up in lines: `cat` of the log must show them, not obey them.
QString escaped(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const char32_t c : QStringView(text).toUcs4()) {
        if (c == U'\r')
            out += QLatin1String("\\r");
        else if (c == U'\n')
            out += QLatin1String("\\n");
        else if (!isHidden(c))
            out += QChar::fromUcs4(c);
        else if (c <= 0xff)
            out += QStringLiteral("\\x%1").arg(uint(c), 2, 16, QLatin1Char('0'));
        else
            out += QStringLiteral("\\u%1").arg(uint(c), 4, 16, QLatin1Char('0'));
    }
    return out;
}

// On the writer thread.
void append(const QString& path, const QByteArray& entry)
{
    if (!PrivateFile::makeFolder(QFileInfo(path).path()))
        return;
    // Append mode with one write per entry: concurrent writers never interleave within a line.
    if (QFileInfo(path).size() > kMaxFileBytes) {
        const QString previous = path + QStringLiteral(".1");
        QFile::remove(previous);
        QFile::rename(path, previous);
    }
    PrivateFile::append(path, entry);
}

} // namespace

void write(const QString& line)
{
    const QString path = DiagnosticLog::path();
    const QByteArray entry =
        (Clock::now().toString(Qt::ISODate) + QLatin1Char(' ') + escaped(shortened(line)) + QLatin1Char('\n'))
            .toUtf8();
    // Queued even on the writer thread: the lines stay in the order of the calls.
    WriterThread::run([path, entry] { append(path, entry); });
}

void flush()
{
    WriterThread::waitForQueued();
}

} // namespace DiagnosticLog

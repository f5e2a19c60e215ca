#include "app/Headline.h"

#include "desktop/Clock.h"
#include "desktop/LocaleText.h"
#include "desktop/Paths.h"
#include "store/Snapshot.h"
#include "store/Statistics.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Headline {

namespace {

QString markupEscaped(QString text)
{
    return text.replace(u'&', QStringLiteral("&amp;"))
        .replace(u'<', QStringLiteral("&lt;"))
        .replace(u'>', QStringLiteral("&gt;"));
}

struct SnapshotFile {
    std::optional<QByteArray> bytes; // none: no snapshot yet, or it could not be read
    QString problem;
};

SnapshotFile readSnapshotFile(const QString& path)
{
    if (path.isEmpty())
        return {};
    const QString shown = Paths::forUser(path);
    // Opening a FIFO for reading waits for a writer unless told not to.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        const int error = errno;
        if (error == ENOENT)
            return {};
        return {std::nullopt,
                QStringLiteral("tallywick: can't read %1: %2").arg(shown, qt_error_string(error))};
    }
    SnapshotFile file;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        file.problem = QStringLiteral("tallywick: %1 is not a regular file, so it is not read").arg(shown);
    } else {
        QByteArray bytes;
        char buffer[65536];
        while (bytes.size() <= maxSnapshotBytes) {
            const ssize_t got = ::read(fd, buffer, sizeof buffer);
            if (got <= 0) {
                if (got < 0)
                    file.problem =
                        QStringLiteral("tallywick: can't read %1: %2").arg(shown, qt_error_string(errno));
                break;
            }
            bytes.append(buffer, got);
        }
        if (file.problem.isEmpty())
            file.bytes = bytes;
    }
    ::close(fd);
    return file;
}

} // namespace

Output describe(const std::optional<QByteArray>& snapshot, const QDateTime& now, bool json)
{
    if (!snapshot)
        return {};
    const std::optional<SnapshotHeadline> read =
        snapshot->size() > maxSnapshotBytes ? std::nullopt : readSnapshotHeadline(*snapshot);
    if (!read) {
        return {QString(), QStringLiteral("tallywick: %1 is not a snapshot Tallywick can read; the next "
                                          "refresh writes it again")
                               .arg(Paths::forUser(snapshotPath()))};
    }

    const QString text = read->headline ? compact(*read->headline) : QString();
    if (!json)
        return {text, QString()};

    QString tooltip = QStringLiteral("updated ") + LocaleText::relative(read->updated, now);
    if (!read->username.isEmpty())
        tooltip = u'@' + read->username + QStringLiteral(" \u00b7 ") + tooltip;
    QJsonObject object{{QStringLiteral("text"), markupEscaped(text)},
                       {QStringLiteral("tooltip"), markupEscaped(tooltip)}};
    if (read->updated.secsTo(now) > staleAfterSecs)
        object.insert(QStringLiteral("class"), QStringLiteral("stale"));
    return {QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)), QString()};
}

int run(bool json)
{
    const SnapshotFile file = readSnapshotFile(snapshotPath());
    Output output = describe(file.bytes, Clock::now(), json);
    if (!file.problem.isEmpty())
        output.warning = file.problem;
    // Bars read UTF-8 whatever the locale says.
    const auto print = [](const QString& text, std::FILE* stream) {
        const QByteArray bytes = (text + u'\n').toUtf8();
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    };
    print(output.line, stdout);
    if (!output.warning.isEmpty())
        print(output.warning, stderr);
    return 0;
}

} // namespace Headline

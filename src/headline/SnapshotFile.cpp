#include "headline/SnapshotFile.h"

#include "base/JsonNumbers.h"
#include "base/Paths.h"
#include "base/ReferenceDate.h"
#include "headline/HeadlineNumber.h"

#include <QFile>
#include <QJsonDocument>
#include <QList>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A member that is absent gives `fallback`; one of another type fails the post.
template <typename T, typename Read>
bool readOptional(const QJsonObject& object, const char* key, std::optional<T>& into, Read read)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (value.isUndefined())
        return true;
    into = read(value);
    return into.has_value();
}

std::optional<QString> textOf(const QJsonValue& value)
{
    return value.isString() ? std::optional(value.toString()) : std::nullopt;
}

std::optional<double> numberOf(const QJsonValue& value)
{
    return value.isDouble() ? std::optional(value.toDouble()) : std::nullopt;
}

std::optional<QDateTime> dateOf(const QJsonValue& value)
{
    return value.isDouble() ? dateFromReferenceSeconds(value.toDouble()) : std::nullopt;
}

} // namespace

QString snapshotPath()
{
    const QString folder = Paths::cacheFolder();
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/snapshot.json");
}

std::optional<SnapshotPost> snapshotPostIn(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    const std::optional<QString> id = textOf(object.value(QLatin1String("id")));
    const QJsonValue isTrial = object.value(QLatin1String("isTrial"));
    const std::optional<qint64> likes = JsonNumbers::wholeNumber(object.value(QLatin1String("likes")));
    if (!id || !isTrial.isBool() || !likes)
        return std::nullopt;

    SnapshotPost post;
    post.id = *id;
    post.isTrial = isTrial.toBool();
    post.likes = *likes;
    const auto whole = [](const QJsonValue& v) { return JsonNumbers::wholeNumber(v); };
    const bool typed = readOptional(object, "caption", post.caption, textOf) &&
                       readOptional(object, "mediaType", post.mediaType, textOf) &&
                       readOptional(object, "timestamp", post.timestamp, dateOf) &&
                       readOptional(object, "comments", post.comments, whole) &&
                       readOptional(object, "views", post.views, whole) &&
                       readOptional(object, "reach", post.reach, whole) &&
                       readOptional(object, "saves", post.saves, whole) &&
                       readOptional(object, "shares", post.shares, whole) &&
                       readOptional(object, "skipRate", post.skipRate, numberOf) &&
                       readOptional(object, "demoHue", post.demoHue, numberOf) &&
                       readOptional(object, "thumbURL", post.thumbURL, textOf) &&
                       readOptional(object, "permalink", post.permalink, textOf);
    if (!typed)
        return std::nullopt;
    return post;
}

std::optional<SnapshotFrame> snapshotFrameOf(const QByteArray& bytes)
{
    if (bytes.size() > maxSnapshotBytes)
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject snapshot = document.object();
    const QJsonValue username = snapshot.value(QLatin1String("username"));
    const QJsonValue posts = snapshot.value(QLatin1String("posts"));
    const QJsonValue updated = snapshot.value(QLatin1String("updated"));
    if (!username.isString() || !posts.isArray() || !updated.isDouble())
        return std::nullopt;
    const std::optional<QDateTime> time = dateFromReferenceSeconds(updated.toDouble());
    if (!time)
        return std::nullopt;
    return SnapshotFrame{snapshot, username.toString(), *time, posts.toArray()};
}

std::optional<SnapshotHeadline> readSnapshotHeadline(const QByteArray& bytes)
{
    const std::optional<SnapshotFrame> frame = snapshotFrameOf(bytes);
    if (!frame)
        return std::nullopt;
    // Posts past the one that carries the headline need not read: a later post the panel could not
    // show does not take the status bar's number away.
    QList<SnapshotPost> read;
    bool allRead = true;
    for (const QJsonValue& value : frame->posts) {
        std::optional<SnapshotPost> post = snapshotPostIn(value);
        if (!post) {
            allRead = false;
            break;
        }
        read.append(std::move(*post));
    }
    const std::optional<qint64> number = headlineNumber(read);
    if (!allRead && !number)
        return std::nullopt;
    return SnapshotHeadline{frame->username, frame->updated, number};
}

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

#include "store/Snapshot.h"

#include "base/Clock.h"
#include "base/Paths.h"
#include "base/PrivateFile.h"
#include "graph/GraphJson.h"
#include "store/HeadlineRule.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Instagram's own limit; only a server gone wrong sends longer ones.
constexpr qsizetype kLongestCaption = 2200;

QByteArray encodeSnapshot(const QString& username, const QList<Post>& posts, std::optional<qint64> followers,
                          std::optional<QDateTime> tokenRefreshedAt, double updated,
                          std::optional<qsizetype> longestCaption)
{
    QJsonArray postObjects;
    for (const Post& post : posts) {
        QJsonObject object = post.toJson();
        if (longestCaption && post.caption.size() > *longestCaption) {
            const qsizetype cut = post.caption.at(*longestCaption - 1).isHighSurrogate() ? *longestCaption - 1
                                                                                         : *longestCaption;
            object.insert(QStringLiteral("caption"), post.caption.left(cut));
        }
        postObjects.append(object);
    }
    QJsonObject snapshot{
        {QStringLiteral("username"), username},
        {QStringLiteral("posts"), postObjects},
        {QStringLiteral("updated"), updated},
    };
    // Left out, not null, when the count was not read.
    if (followers)
        snapshot.insert(QStringLiteral("followers"), *followers);
    if (tokenRefreshedAt)
        snapshot.insert(QStringLiteral("tokenRefreshedAt"), secondsSinceReferenceDate(*tokenRefreshedAt));
    return QJsonDocument(snapshot).toJson(QJsonDocument::Compact);
}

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

std::optional<QUrl> linkOf(const QJsonValue& value)
{
    const QUrl url(value.toString(), QUrl::StrictMode);
    return url.isValid() ? std::optional(url) : std::nullopt;
}

// One post of the file. Required: text "id", "isTrial" and whole "likes"; the rest may be absent
// but not of another type. Links that are no URL are left out.
std::optional<Post> postIn(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    const std::optional<QString> id = textOf(object.value(QLatin1String("id")));
    const QJsonValue isTrial = object.value(QLatin1String("isTrial"));
    const std::optional<qint64> likes = GraphJson::wholeNumber(object.value(QLatin1String("likes")));
    if (!id || !isTrial.isBool() || !likes)
        return std::nullopt;

    Post post;
    post.id = *id;
    post.isTrial = isTrial.toBool();
    post.likes = *likes;
    std::optional<QString> caption, mediaType;
    std::optional<qint64> comments;
    std::optional<double> timestamp;
    const auto whole = [](const QJsonValue& v) { return GraphJson::wholeNumber(v); };
    const bool typed = readOptional(object, "caption", caption, textOf) &&
                       readOptional(object, "mediaType", mediaType, textOf) &&
                       readOptional(object, "timestamp", timestamp, numberOf) &&
                       readOptional(object, "comments", comments, whole) &&
                       readOptional(object, "views", post.views, whole) &&
                       readOptional(object, "reach", post.reach, whole) &&
                       readOptional(object, "saves", post.saves, whole) &&
                       readOptional(object, "shares", post.shares, whole) &&
                       readOptional(object, "skipRate", post.skipRate, numberOf) &&
                       readOptional(object, "demoHue", post.demoHue, numberOf);
    if (!typed)
        return std::nullopt;
    for (const char* key : {"thumbURL", "permalink"}) {
        const QJsonValue link = object.value(QLatin1String(key));
        if (!link.isUndefined() && !link.isString())
            return std::nullopt;
    }
    if (object.contains(QLatin1String("thumbURL")))
        post.thumbURL = linkOf(object.value(QLatin1String("thumbURL")));
    if (object.contains(QLatin1String("permalink")))
        post.permalink = linkOf(object.value(QLatin1String("permalink")));
    post.caption = caption.value_or(QString());
    post.mediaType = mediaType.value_or(QString());
    post.comments = comments.value_or(0);
    if (timestamp) {
        const std::optional<QDateTime> time = dateFromReferenceSeconds(*timestamp);
        if (!time)
            return std::nullopt;
        post.timestamp = *time;
    }
    return post;
}

// The members every reader needs: an object with a text "username", an array "posts" and a
// "updated" time.
struct Frame {
    QJsonObject object;
    QString username;
    QDateTime updated;
    QJsonArray posts;
};

std::optional<Frame> frameOf(const QByteArray& bytes)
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
    return Frame{snapshot, username.toString(), *time, posts.toArray()};
}

} // namespace

QString snapshotPath()
{
    const QString folder = Paths::cacheFolder();
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/snapshot.json");
}

bool saveSnapshot(const QString& username, const QList<Post>& posts, std::optional<qint64> followers,
                  std::optional<QDateTime> tokenRefreshedAt, QString* problem)
{
    const QString path = snapshotPath();
    if (path.isEmpty()) {
        if (problem)
            *problem = QStringLiteral("no cache folder");
        return false;
    }

    const double updated = secondsSinceReferenceDate(Clock::now());
    QByteArray bytes = encodeSnapshot(username, posts, followers, tokenRefreshedAt, updated, std::nullopt);
    if (bytes.size() > maxSnapshotBytes)
        bytes = encodeSnapshot(username, posts, followers, tokenRefreshedAt, updated, kLongestCaption);
    if (bytes.size() > maxSnapshotBytes) {
        if (problem)
            *problem = QStringLiteral("larger than %1 bytes").arg(maxSnapshotBytes);
        return false;
    }

    // A reader sees the old file or the new one, never a mixture, and a full disk keeps the old one.
    return PrivateFile::write(path, bytes, problem);
}

std::optional<SnapshotHeadline> readSnapshotHeadline(const QByteArray& bytes)
{
    const std::optional<Frame> frame = frameOf(bytes);
    if (!frame)
        return std::nullopt;
    // Posts past the one that carries the headline need not read: a later post the panel could not
    // show does not take the status bar's number away.
    QList<Post> read;
    bool allRead = true;
    for (const QJsonValue& value : frame->posts) {
        std::optional<Post> post = postIn(value);
        if (!post) {
            allRead = false;
            break;
        }
        read.append(std::move(*post));
    }
    const std::optional<qint64> number = headlineOf(read);
    if (!allRead && !number)
        return std::nullopt;
    return SnapshotHeadline{frame->username, frame->updated, number};
}

std::optional<SnapshotContent> readSnapshot(const QByteArray& bytes)
{
    const std::optional<Frame> frame = frameOf(bytes);
    if (!frame)
        return std::nullopt;
    SnapshotContent content{frame->username, frame->updated, {}, std::nullopt, std::nullopt};
    for (const QJsonValue& value : frame->posts) {
        std::optional<Post> post = postIn(value);
        // A post the panel shows has its date.
        if (!post || !value.toObject().contains(QLatin1String("timestamp")))
            return std::nullopt;
        content.posts.append(std::move(*post));
    }
    const QJsonValue followers = frame->object.value(QLatin1String("followers"));
    if (!followers.isUndefined()) {
        content.followers = GraphJson::wholeNumber(followers);
        if (!content.followers)
            return std::nullopt;
    }
    const QJsonValue tokenRefreshedAt = frame->object.value(QLatin1String("tokenRefreshedAt"));
    if (!tokenRefreshedAt.isUndefined()) {
        content.tokenRefreshedAt = tokenRefreshedAt.isDouble()
                                       ? dateFromReferenceSeconds(tokenRefreshedAt.toDouble())
                                       : std::nullopt;
        if (!content.tokenRefreshedAt)
            return std::nullopt;
    }
    return content;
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

#include "store/Snapshot.h"

#include "base/Clock.h"
#include "base/PrivateFile.h"
#include "graph/GraphJson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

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

std::optional<QUrl> linkOf(const std::optional<QString>& text)
{
    if (!text)
        return std::nullopt;
    const QUrl url(*text, QUrl::StrictMode);
    return url.isValid() ? std::optional(url) : std::nullopt;
}

// One post of the file, on the status bar's rules. Links that are no URL are left out.
std::optional<Post> postIn(const QJsonValue& value)
{
    const std::optional<SnapshotPost> read = snapshotPostIn(value);
    if (!read)
        return std::nullopt;
    Post post;
    post.id = read->id;
    post.isTrial = read->isTrial;
    post.likes = read->likes;
    post.caption = read->caption.value_or(QString());
    post.mediaType = read->mediaType.value_or(QString());
    post.thumbURL = linkOf(read->thumbURL);
    post.permalink = linkOf(read->permalink);
    post.timestamp = read->timestamp.value_or(QDateTime());
    post.comments = read->comments.value_or(0);
    post.views = read->views;
    post.reach = read->reach;
    post.saves = read->saves;
    post.shares = read->shares;
    post.skipRate = read->skipRate;
    post.demoHue = read->demoHue;
    return post;
}

} // namespace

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

std::optional<SnapshotContent> readSnapshot(const QByteArray& bytes)
{
    const std::optional<SnapshotFrame> frame = snapshotFrameOf(bytes);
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

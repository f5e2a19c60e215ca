#include "store/Snapshot.h"

#include "desktop/Clock.h"
#include "desktop/Paths.h"
#include "desktop/PrivateFile.h"
#include "model/GraphJson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Instagram's own limit; only a server gone wrong sends longer ones.
constexpr qsizetype kLongestCaption = 2200;

QByteArray encodeSnapshot(const QString& username, const QList<Post>& posts, std::optional<qint64> followers,
                          double updated, std::optional<qsizetype> longestCaption)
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
    return QJsonDocument(snapshot).toJson(QJsonDocument::Compact);
}

} // namespace

QString snapshotPath()
{
    const QString folder = Paths::cacheFolder();
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/snapshot.json");
}

bool saveSnapshot(const QString& username, const QList<Post>& posts, std::optional<qint64> followers,
                  QString* problem)
{
    const QString path = snapshotPath();
    if (path.isEmpty()) {
        if (problem)
            *problem = QStringLiteral("no cache folder");
        return false;
    }

    const double updated = secondsSinceReferenceDate(Clock::now());
    QByteArray bytes = encodeSnapshot(username, posts, followers, updated, std::nullopt);
    if (bytes.size() > maxSnapshotBytes)
        bytes = encodeSnapshot(username, posts, followers, updated, kLongestCaption);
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

    SnapshotHeadline headline{username.toString(), *time, std::nullopt};
    for (const QJsonValue& value : posts.toArray()) {
        const QJsonObject post = value.toObject();
        const QJsonValue isTrial = post.value(QLatin1String("isTrial"));
        if (!value.isObject() || !isTrial.isBool())
            return std::nullopt;
        if (isTrial.toBool())
            continue;
        const std::optional<qint64> likes = GraphJson::wholeNumber(post.value(QLatin1String("likes")));
        const QJsonValue viewsValue = post.value(QLatin1String("views"));
        const std::optional<qint64> views = GraphJson::wholeNumber(viewsValue);
        if (!likes || (!viewsValue.isUndefined() && !views))
            return std::nullopt;
        // The tray's rule, on what the file keeps of the newest post.
        Post newest;
        newest.likes = *likes;
        newest.views = views;
        headline.headline = newest.headlineCount();
        break;
    }
    return headline;
}

#include "base/Clock.h"
#include "base/DiagnosticLog.h"
#include "graph/APIError.h"
#include "graph/GraphJson.h"
#include "graph/GraphRequests.h"
#include "graph/InstagramAPI.h"

#include <QRegularExpression>

#include <QCoreApplication>
#include <algorithm>

namespace InstagramAPI {

namespace {

const QString kFullFields =
    QStringLiteral("id,caption,media_type,media_url,thumbnail_url,permalink,timestamp,"
                   "like_count,comments_count,media_product_type,is_shared_to_feed");
const QString kBasicFields = QStringLiteral(
    "id,caption,media_type,media_url,thumbnail_url,permalink,timestamp,like_count,comments_count");

std::optional<QUrl> urlFrom(const std::optional<QString>& text)
{
    if (!text || text->isEmpty())
        return std::nullopt;
    QUrl url(*text, QUrl::StrictMode);
    return url.isValid() ? std::optional(url) : std::nullopt;
}

// A post is known by its id: without one as text, an item is nothing to show or to ask about.
std::optional<QString> idOf(const QJsonObject& item)
{
    auto id = GraphJson::text(item, QStringLiteral("id"));
    return id && !id->isEmpty() ? id : std::nullopt;
}

QCoro::Task<QList<QJsonObject>> mediaItems(QString address, Parameters parameters, int limit)
{
    co_return mediaItemsIn(co_await get(address, parameters), limit);
}

} // namespace

// Anything but an object with a "data" array of objects is a failed request, and so is a list of
// which not one item is a post: taken for an empty account, it would wipe every post on show.
QList<QJsonObject> mediaItemsIn(const QJsonObject& answer, int limit)
{
    const QJsonValue data = answer.value(QLatin1String("data"));
    QList<QJsonObject> items = GraphJson::objects(data);
    const auto unreadable = [] {
        return APIError(QCoreApplication::translate(
            "InstagramAPI", "Instagram sent a list of posts that Tallywick can't read."));
    };
    if (!data.isArray() || items.size() != data.toArray().size())
        throw unreadable();
    // One page of at most `limit` items, whatever the answer holds.
    if (items.size() > limit)
        items.resize(std::max(limit, 0));
    const auto isPost = [](const QJsonObject& item) { return idOf(item).has_value(); };
    if (!items.isEmpty() && std::none_of(items.cbegin(), items.cend(), isPost))
        throw unreadable();
    return items;
}

std::optional<Post> postFrom(const QJsonObject& item, const QDateTime& now)
{
    using GraphJson::text;
    const auto id = idOf(item);
    if (!id)
        return std::nullopt;

    Post post;
    post.id = *id;
    post.caption = text(item, QStringLiteral("caption")).value_or(QString());
    post.mediaType = text(item, QStringLiteral("media_type")).value_or(QStringLiteral("IMAGE"));
    // A video's own URL is the film; its picture is the thumbnail.
    auto picture = text(item, post.mediaType == QLatin1String("VIDEO") ? QStringLiteral("thumbnail_url")
                                                                       : QStringLiteral("media_url"));
    post.thumbURL = urlFrom(picture ? picture : text(item, QStringLiteral("thumbnail_url")));
    post.permalink = urlFrom(text(item, QStringLiteral("permalink")));
    const auto stamp = text(item, QStringLiteral("timestamp"));
    post.timestamp =
        (stamp ? parseTimestamp(QString(*stamp).replace(QStringLiteral("+0000"), QStringLiteral("Z")))
               : std::nullopt)
            .value_or(now);
    post.likes = GraphJson::wholeNumber(item.value(QLatin1String("like_count"))).value_or(0);
    post.comments = GraphJson::wholeNumber(item.value(QLatin1String("comments_count"))).value_or(0);
    const QJsonValue shared = item.value(QLatin1String("is_shared_to_feed"));
    post.isTrial = text(item, QStringLiteral("media_product_type")) == QLatin1String("REELS") &&
                   shared.isBool() && !shared.toBool();
    return post;
}

std::optional<QDateTime> parseTimestamp(const QString& text)
{
    static const QRegularExpression form(
        QStringLiteral(R"(^(\d{4})-(\d{2})-(\d{2})T(\d{2}):(\d{2}):(\d{2})(?:Z|([+-])(\d{2}):(\d{2}))\z)"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const auto number = [&match](int group) { return match.capturedView(group).toInt(); };
    const QDate date(number(1), number(2), number(3));
    const int hour = number(4), minute = number(5), second = number(6);
    const int offsetHours = number(8), offsetMinutes = number(9);
    if (!date.isValid() || hour > 23 || minute > 59 || second > 59 || offsetHours > 23 || offsetMinutes > 59)
        return std::nullopt;
    const int sign = match.capturedView(7) == QLatin1String("-") ? -1 : 1;
    const QDateTime local(date, QTime(hour, minute, second), Qt::OffsetFromUTC,
                          sign * (offsetHours * 3600 + offsetMinutes * 60));
    return local.toUTC();
}

QCoro::Task<QList<Post>> mediaList(IGAccount account, int limit)
{
    const QString address = endpoint(account.base, {account.userID}) + QStringLiteral("/media");
    Parameters parameters{{QStringLiteral("fields"), kFullFields},
                          {QStringLiteral("limit"), QString::number(limit)},
                          {QStringLiteral("access_token"), account.token}};
    QList<QJsonObject> items;
    bool placementFields = true;
    try {
        items = co_await mediaItems(address, parameters, limit);
    } catch (...) {
        placementFields = false;
    }
    if (!placementFields) {
        DiagnosticLog::write(
            QStringLiteral("reel placement fields unavailable; trial reels can't be told apart"));
        parameters.insert(QStringLiteral("fields"), kBasicFields);
        items = co_await mediaItems(address, parameters, limit);
    }

    const QDateTime now = Clock::now();
    QList<Post> posts;
    qsizetype withFeedInfo = 0;
    for (const QJsonObject& item : items) {
        if (auto post = postFrom(item, now))
            posts.append(*post);
        withFeedInfo += item.contains(QLatin1String("is_shared_to_feed"));
    }
    const auto trials = std::count_if(posts.cbegin(), posts.cend(), [](const Post& p) { return p.isTrial; });
    DiagnosticLog::write(QStringLiteral("fetched %1 posts: %2 not shared to feed (trial), %3 with feed info")
                             .arg(posts.size())
                             .arg(trials)
                             .arg(withFeedInfo));
    co_return posts;
}

QCoro::Task<QList<Post>> withNumbers(IGAccount account, QList<Post> posts)
{
    posts = co_await withInsights(account, posts);

    const auto withSkipRate =
        std::count_if(posts.cbegin(), posts.cend(), [](const Post& p) { return p.skipRate; });
    const auto reels = std::count_if(posts.cbegin(), posts.cend(),
                                     [](const Post& p) { return p.mediaType == QLatin1String("VIDEO"); });
    DiagnosticLog::write(
        QStringLiteral("skip rate available on %1 of %2 reels").arg(withSkipRate).arg(reels));
    co_return posts;
}

QCoro::Task<QList<Post>> recentPosts(IGAccount account, int limit)
{
    co_return co_await withNumbers(account, co_await mediaList(account, limit));
}

} // namespace InstagramAPI

#include "graph/GraphJson.h"
#include "graph/GraphRequests.h"
#include "graph/InstagramAPI.h"

#include <vector>

namespace InstagramAPI {

namespace {

std::optional<qint64> count(const Insights& insights, const QString& name)
{
    const auto it = insights.constFind(name);
    return it == insights.cend() ? std::nullopt : GraphJson::truncated(*it);
}

} // namespace

// "total_value" wins over "values", a later name over an earlier one.
Insights readInsights(const QJsonObject& answer)
{
    Insights result;
    for (const QJsonObject& metric : GraphJson::objects(answer.value(QLatin1String("data")))) {
        const auto name = GraphJson::text(metric, QStringLiteral("name"));
        if (!name)
            continue;
        const QJsonObject total = metric.value(QLatin1String("total_value")).toObject();
        const QList<QJsonObject> values = GraphJson::objects(metric.value(QLatin1String("values")));
        QJsonValue value;
        if (total.contains(QLatin1String("value")))
            value = total.value(QLatin1String("value"));
        else if (!values.isEmpty() && values.first().contains(QLatin1String("value")))
            value = values.first().value(QLatin1String("value"));
        if (value.isDouble())
            result.insert(*name, value.toDouble());
    }
    return result;
}

void applyInsights(Post& post, const Insights& insights)
{
    post.views = count(insights, QStringLiteral("views"));
    post.reach = count(insights, QStringLiteral("reach"));
    post.saves = count(insights, QStringLiteral("saved"));
    post.shares = count(insights, QStringLiteral("shares"));
    post.skipRate.reset();
    // Instagram answers the skip rate as a fraction for some accounts and as a percentage for others.
    // A share of viewers: anything outside 0 to 100 percent is no skip rate (1.8e19 was shown as one).
    if (const auto it = insights.constFind(QStringLiteral("reels_skip_rate")); it != insights.cend()) {
        const double percent = *it <= 1 ? *it * 100 : *it;
        if (std::isfinite(percent) && percent >= 0 && percent <= 100)
            post.skipRate = percent;
    }
}

QCoro::Task<Insights> insights(QString base, QString mediaID, QString token, bool reel)
{
    QStringList lists{QStringLiteral("views,reach,saved,shares"), QStringLiteral("reach,saved"),
                      QStringLiteral("reach")};
    if (reel)
        lists.prepend(QStringLiteral("views,reach,saved,shares,reels_skip_rate"));
    const QString address = endpoint(base, {mediaID}) + QStringLiteral("/insights");
    for (const QString& metrics : lists) {
        const Parameters parameters{{QStringLiteral("metric"), metrics},
                                    {QStringLiteral("access_token"), token}};
        try {
            co_return readInsights(co_await get(address, parameters));
        } catch (...) {
            // Smaller lists only after a failed request, never after an answer without numbers.
        }
    }
    co_return Insights();
}

QCoro::Task<QList<Post>> withInsights(IGAccount account, QList<Post> posts)
{
    std::vector<QCoro::Task<Insights>> running;
    running.reserve(posts.size());
    for (const Post& post : posts)
        running.push_back(
            insights(account.base, post.id, account.token, post.mediaType == QLatin1String("VIDEO")));
    // All requests are in flight; collecting in list order still lets each finish whenever it does.
    for (qsizetype i = 0; i < posts.size(); ++i)
        applyInsights(posts[i], co_await std::move(running[size_t(i)]));
    co_return posts;
}

QCoro::Task<std::optional<qint64>> followers(IGAccount account)
{
    const QString address = endpoint(account.base, {account.userID});
    const Parameters parameters{{QStringLiteral("fields"), QStringLiteral("followers_count")},
                                {QStringLiteral("access_token"), account.token}};
    try {
        co_return followersIn(co_await get(address, parameters));
    } catch (...) {
        co_return std::nullopt;
    }
}

std::optional<qint64> followersIn(const QJsonObject& answer)
{
    return GraphJson::wholeNumber(answer.value(QLatin1String("followers_count")));
}

} // namespace InstagramAPI

/*
 * Builds a synthetic history without any randomness or file access. For each given post a
 * saturating curve is scaled so that it reaches the shown number at `now`, then sampled at the
 * times a compacted history would keep. Filler posts go back from the oldest given one, and a
 * follower series is computed separately.
 */
#include "history/DemoHistory.h"

#include <cmath>

namespace DemoHistory {

namespace {

constexpr qint64 kHour = 3600;
constexpr qint64 kDay = 24 * kHour;
constexpr int kEarlierPosts = 24;

// How much of its number a post has at `age`: most in its first two days.
double share(qint64 age)
{
    // Exponential saturation: about 63% at 30 hours and 80% at 48, but never quite 1.
    return 1 - std::exp(-double(age) / double(30 * kHour));
}

// Hourly for the last week, daily before that: what compaction leaves.
QList<qint64> sampleTimes(qint64 published, qint64 now)
{
    QList<qint64> times;
    // A post younger than an hour gets no samples. The step depends on the current `t`, so the
    // last daily step may land inside the hourly week.
    for (qint64 t = published + kHour; t <= now; t += t < now - 7 * kDay ? kDay : kHour)
        times.append(t);
    return times;
}

PostHistory grown(QString id, bool isTrial, qint64 published, qint64 now, double final, double likeShare)
{
    PostHistory post{.id = std::move(id),
                     .kind = QStringLiteral("VIDEO"),
                     .isTrial = isTrial,
                     .published = published,
                     .samples = {}};
    for (const qint64 t : sampleTimes(published, now)) {
        const auto views = qint64(std::round(final * share(t - published)));
        post.samples.append({.time = t, .views = views, .likes = qint64(double(views) * likeShare)});
    }
    return post;
}

} // namespace

History::Contents contents(const QList<Post>& posts, qint64 now)
{
    History::Contents contents;
    contents.account = QStringLiteral("demo");
    qint64 oldest = now;
    for (const Post& post : posts) {
        const qint64 published = post.timestamp.toSecsSinceEpoch();
        oldest = std::min(oldest, published);
        // Ends where the post's shown number is.
        const double final = double(post.headlineCount()) / std::max(share(now - published), 0.01);
        PostHistory history = grown(post.id, post.isTrial, published, now, final, 1.0 / 18);
        history.kind = post.mediaType;
        // Without views the curve stands for likes, so it is copied before views become absent.
        if (!post.views) {
            for (HistorySample& sample : history.samples) {
                sample.likes = sample.views;
                sample.views.reset();
            }
        }
        contents.posts.append(std::move(history));
    }
    for (int i = 0; i < kEarlierPosts; ++i) {
        // With no posts given, `oldest` is still `now`.
        const qint64 published = oldest - (i + 1) * 2 * kDay;
        const double final = 9000 + (i * 7919) % 26000;
        contents.posts.append(
            grown(QStringLiteral("demo-earlier%1").arg(i), i % 3 == 0, published, now, final, 1.0 / 18));
    }
    // Three months of followers, a little faster lately.
    for (qint64 t = now - 90 * kDay; t <= now; t += t < now - 7 * kDay ? kDay : kHour) {
        const double days = double(now - t) / double(kDay);
        // Gains 212 in the last week and 90 a week before, ending at 10200.
        const double count = 10200 - 212 * std::min(days, 7.0) / 7 - 90 * std::max(0.0, days - 7) / 7 +
                             6 * std::sin(days * 2.1);
        contents.followers.append({t, qint64(std::round(count))});
    }
    return contents;
}

} // namespace DemoHistory

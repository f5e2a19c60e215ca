#pragma once

#include "history/History.h"

#include <QList>
#include <QString>

#include <optional>
#include <utility>

// What the history page draws: one post's number over its life against the account's earlier
// posts at the same ages, and the follower count over time.
struct HistoryChart {
    // The earlier posts' numbers at one age: a band between two percentiles round their median.
    struct Usual {
        qint64 age = 0;
        double low = 0;
        double median = 0;
        double high = 0;
        int peers = 0;
        bool operator==(const Usual&) const = default;
    };

    QString post;
    bool views = true;                     // else likes: the post had no views
    QList<std::pair<qint64, qint64>> line; // (age, number), oldest first, thinned
    QList<Usual> usual;                    // by age, only where enough earlier posts were seen
    std::optional<double> multiple;        // the newest number over the median at its age
    QList<FollowerSample> followers;       // oldest first, thinned
    std::optional<qint64> followersWeek;   // change over the last 7 days

    // The newest point of the post's line, or of the follower series.
    qint64 age() const { return line.isEmpty() ? 0 : line.last().first; }
    bool operator==(const HistoryChart&) const = default;
};

namespace HistoryCharts {

// Ages the band is worked out at, from the first sample to the newest.
constexpr int bandSteps = 48;
// More points than this are thinned: the page is narrower than that many pixels anyway.
constexpr int maximumPoints = 240;
constexpr double lowPercentile = 25;
constexpr double highPercentile = 75;
// Fewer points than this make no line worth drawing.
constexpr int minimumPoints = 3;

// The p-th percentile (0-100) of sorted values, read linearly between the two nearest ranks.
double percentile(const QList<double>& sorted, double p);

// The chart of the post `id` in `posts` (its earlier posts of the same tab, trial or not, are its
// peers), and of `followers`. A post the history does not know has an empty line.
HistoryChart chart(const QString& id, const QList<PostHistory>& posts,
                   const QList<FollowerSample>& followers);

// At most `count` of `points`, evenly by index, the first and the last kept.
template <typename T> QList<T> thinned(const QList<T>& points, qsizetype count = maximumPoints)
{
    if (points.size() <= count || count < 2)
        return points;
    QList<T> kept;
    kept.reserve(count);
    for (qsizetype i = 0; i < count; ++i)
        kept.append(points[i * (points.size() - 1) / (count - 1)]);
    return kept;
}

} // namespace HistoryCharts

/*
 * Works out one post's chart purely from the lists handed in. The follower part is filled first,
 * so it is there even when the post is unknown or has too few points. The post's own curve then
 * sets the range of ages, the peers are read at steps across it for the band, and the band's last
 * entry gives the multiple.
 */
#include "history/HistoryChart.h"

#include "history/Momentum.h"

#include <algorithm>
#include <cmath>

namespace HistoryCharts {

double percentile(const QList<double>& sorted, double p)
{
    if (sorted.isEmpty())
        return 0;
    // The rank may fall between two values: with 4 values and p = 25 it is 0.75, three quarters of
    // the way from the first to the second.
    const double rank = std::clamp(p, 0.0, 100.0) / 100 * double(sorted.size() - 1);
    const auto below = qsizetype(std::floor(rank));
    // At p = 100, or with a single value, below is already the last index, and one more would read
    // past the end.
    const qsizetype above = std::min(below + 1, sorted.size() - 1);
    return sorted[below] + (sorted[above] - sorted[below]) * (rank - double(below));
}

HistoryChart chart(const QString& id, const QList<PostHistory>& posts, const QList<FollowerSample>& followers)
{
    HistoryChart chart;
    chart.post = id;
    chart.followers = thinned(followers);
    chart.followersWeek = Momentum::followerChange(followers, 7 * 24 * 3600);

    const auto found =
        std::find_if(posts.begin(), posts.end(), [&id](const PostHistory& post) { return post.id == id; });
    if (found == posts.end())
        return chart;
    const PostHistory& post = *found;
    const QList<std::pair<qint64, qint64>> line = Momentum::curve(post);
    chart.views = std::any_of(post.samples.begin(), post.samples.end(),
                              [](const HistorySample& sample) { return sample.views.has_value(); });
    chart.line = thinned(line);
    if (line.size() < minimumPoints)
        return chart;

    QList<const PostHistory*> peers;
    for (const PostHistory& earlier : posts) {
        if (earlier.published < post.published && earlier.isTrial == post.isTrial && earlier.id != post.id)
            peers.append(&earlier);
    }
    const qint64 first = std::max<qint64>(line.first().first, 0);
    const qint64 last = line.last().first;
    QList<double> values;
    for (int step = 0; step <= bandSteps; ++step) {
        // Multiplying before dividing makes the final step land exactly on last, which the test
        // for the multiple relies on.
        const qint64 age = first + (last - first) * step / bandSteps;
        values.clear();
        for (const PostHistory* peer : std::as_const(peers)) {
            if (const std::optional<double> value = Momentum::valueAt(*peer, age, chart.views))
                values.append(*value);
        }
        if (values.size() < Momentum::minimumPeers)
            continue;
        std::sort(values.begin(), values.end());
        chart.usual.append({.age = age,
                            .low = percentile(values, lowPercentile),
                            .median = percentile(values, 50),
                            .high = percentile(values, highPercentile),
                            .peers = int(values.size())});
    }
    // With too few peers at the newest age the band ends earlier, and the multiple stays empty.
    if (!chart.usual.isEmpty() && chart.usual.last().age == last && chart.usual.last().median > 0)
        chart.multiple = double(line.last().second) / chart.usual.last().median;
    return chart;
}

} // namespace HistoryCharts

/*
 * Calculations over samples already in memory, with no state of their own. A post is compared by
 * reading its peers at the same age through valueAt and taking their median; growth and
 * newThreshold then help decide whether the result is news. Samples and follower counts must be
 * sorted oldest first, because the code bisects them, stops early and takes the last as the
 * newest.
 */
#include "history/Momentum.h"

#include <algorithm>

namespace Momentum {

namespace {

// A sample without views gives nothing when views are asked for, never its likes, so the two
// numbers do not mix in one comparison.
std::optional<qint64> numberOf(const HistorySample& sample, bool views)
{
    return views ? sample.views : sample.likes;
}

// Takes a copy because it sorts. The list must not be empty, which the minimumPeers check in
// reading ensures. 10, 20, 40 and 100 give 30.
double medianOf(QList<double> values)
{
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) * 0.5;
}

} // namespace

std::optional<double> valueAt(const PostHistory& post, qint64 age, bool views)
{
    const qint64 time = post.published + age;
    const QList<HistorySample>& samples = post.samples;
    auto after = std::lower_bound(samples.begin(), samples.end(), time,
                                  [](const HistorySample& sample, qint64 t) { return sample.time < t; });
    // The nearest sample with the number on each side.
    auto next = after;
    while (next != samples.end() && !numberOf(*next, views))
        ++next;
    if (next == samples.end())
        return std::nullopt;
    // An exact hit returns before an earlier sample is looked for, so the very first sample's age
    // can be read too.
    if (next->time == time)
        return double(*numberOf(*next, views));
    auto previous = after;
    do {
        if (previous == samples.begin())
            return std::nullopt;
        --previous;
    } while (!numberOf(*previous, views));
    const double from = double(*numberOf(*previous, views));
    const double to = double(*numberOf(*next, views));
    // The divisor is above 0, as previous lies before time and next after it. With 100 at second
    // 1000 and 200 at second 3000, second 1500 has a share of 0.25 and reads 125.
    const double share = double(time - previous->time) / double(next->time - previous->time);
    return from + (to - from) * share;
}

std::optional<Reading> reading(const Post& post, qint64 now, const QList<PostHistory>& history)
{
    const qint64 published = post.timestamp.toSecsSinceEpoch();
    const qint64 age = now - published;
    if (!post.timestamp.isValid() || age < 0)
        return std::nullopt;
    const bool views = post.views.has_value();
    QList<double> peers;
    for (const PostHistory& earlier : history) {
        if (earlier.published >= published || earlier.isTrial != post.isTrial || earlier.id == post.id)
            continue;
        if (const std::optional<double> value = valueAt(earlier, age, views))
            peers.append(*value);
    }
    if (peers.size() < minimumPeers)
        return std::nullopt;
    const double usual = medianOf(peers);
    if (!(usual > 0))
        return std::nullopt;
    const qint64 value = post.headlineCount();
    return Reading{.multiple = double(value) / usual, .age = age, .value = value, .peers = int(peers.size())};
}

Growth growth(const PostHistory& history, qint64 now, const Post& post)
{
    const bool views = post.views.has_value();
    const QList<HistorySample>& samples = history.samples;
    if (!samples.isEmpty() && samples.last().time > now)
        return Growth::flat;
    // A sample taken at now belongs to the current refresh, so it is skipped; comparing the post
    // with itself would always look flat.
    for (auto sample = samples.rbegin(); sample != samples.rend(); ++sample) {
        if (sample->time >= now)
            continue;
        if (const std::optional<qint64> before = numberOf(*sample, views))
            return post.headlineCount() > *before ? Growth::grew : Growth::flat;
    }
    return Growth::firstSeen;
}

std::optional<double> newThreshold(double multiple, const QList<double>& announced)
{
    std::optional<double> found;
    // The thresholds ascend, so the last match is the highest: a multiple of 4 gives 3, or 1.5 if
    // only 3 was announced.
    for (double threshold : thresholds) {
        if (multiple >= threshold && !announced.contains(threshold))
            found = threshold;
    }
    return found;
}

std::optional<qint64> followerChange(const QList<FollowerSample>& followers, qint64 span)
{
    if (followers.isEmpty())
        return std::nullopt;
    const FollowerSample& newest = followers.last();
    const qint64 then = newest.time - span;
    std::optional<qint64> before;
    for (const FollowerSample& sample : followers) {
        if (sample.time > then)
            break;
        before = sample.count;
    }
    if (!before)
        return std::nullopt;
    return newest.count - *before;
}

QList<std::pair<qint64, qint64>> curve(const PostHistory& post)
{
    // One sample with views switches the whole curve to views, and samples without them are left
    // out.
    const bool views = std::any_of(post.samples.begin(), post.samples.end(),
                                   [](const HistorySample& sample) { return sample.views.has_value(); });
    QList<std::pair<qint64, qint64>> points;
    for (const HistorySample& sample : post.samples) {
        if (const std::optional<qint64> number = numberOf(sample, views))
            points.append({sample.time - post.published, *number});
    }
    return points;
}

} // namespace Momentum

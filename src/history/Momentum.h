#pragma once

#include "history/History.h"

#include <QList>

#include <optional>

// How a post does at its age against the account's earlier posts at that same age.
namespace Momentum {

// Fewer earlier posts with history at an age say nothing about what is usual there.
constexpr int minimumPeers = 3;
// The multiples a breakout is announced at, each once per post.
constexpr double thresholds[] = {1.5, 3, 10};
// The oldest a post is announced at. A breakout is news of a post taking off now: past its first
// week few earlier posts have samples at its age to compare with, and the creator's eye is on the
// newest posts by then.
constexpr qint64 breakoutAge = 7 * 24 * 3600;

struct Reading {
    double multiple = 1.0; // the post's number over the median of its peers at its age
    qint64 age = 0;        // seconds since it was published
    qint64 value = 0;      // its number now
    int peers = 0;         // the earlier posts that had history at that age
};

// The post's number (views, or likes when it has none) at `age` seconds after publishing, read
// straight between the two samples around that age; none outside its samples.
std::optional<double> valueAt(const PostHistory& post, qint64 age, bool views);

// `post` as it is now against the earlier posts of its tab (trial or not) in `history`; none when
// fewer than minimumPeers of them have samples around its age, or their median is not above 0.
std::optional<Reading> reading(const Post& post, qint64 now, const QList<PostHistory>& history);

// How `post` as it is at `now` moved since its newest sample in `history` before then.
enum class Growth {
    firstSeen, // no earlier sample with its number: nothing to tell how it moves
    flat,      // not above that sample, or the history already has a later sample (a clock set back)
    grew,
};
Growth growth(const PostHistory& history, qint64 now, const Post& post);

// The highest threshold from `multiple` that is not yet in `announced`; none when there is none.
std::optional<double> newThreshold(double multiple, const QList<double>& announced);

// The follower count's change over `span` seconds up to the newest count: the newest minus the
// last count at or before newest - span; none without a count that old.
std::optional<qint64> followerChange(const QList<FollowerSample>& followers, qint64 span);

// A post's views (likes without views) over its life: (seconds since publishing, number) pairs.
QList<std::pair<qint64, qint64>> curve(const PostHistory& post);

} // namespace Momentum

#pragma once

#include "graph/Post.h"

#include <QList>
#include <QString>

#include <optional>

// How the posts of a tab compare: the typical (median) post and the short form of counts.
namespace Statistics {

// Median of views-else-likes; 0 for no posts.
double median(const QList<Post>& posts);
// Median skip rate over the posts that have one; none when none has.
std::optional<double> medianSkip(const QList<Post>& posts);
// Whether any post has views.
bool usesViews(const QList<Post>& posts);

} // namespace Statistics

// A count in a few characters: 999, 1.0K, 48K, 1000K, 1.0M, 10M. Never depends on the locale.
QString compact(qint64 value);
// printf's "%.<decimals>f" (exact binary value, ties to even) with a full stop whatever the locale.
QString fixedPoint(double value, int decimals);

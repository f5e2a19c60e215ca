#pragma once

#include "graph/Post.h"

#include <QList>

#include <optional>

// How the posts of a tab compare: the typical (median) post.
namespace Statistics {

// Median of views-else-likes; 0 for no posts.
double median(const QList<Post>& posts);
// Median skip rate over the posts that have one; none when none has.
std::optional<double> medianSkip(const QList<Post>& posts);
// Whether any post has views.
bool usesViews(const QList<Post>& posts);

} // namespace Statistics

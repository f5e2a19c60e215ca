#pragma once

#include "graph/Post.h"

#include <QList>

#include <optional>

// The number the tray and status bars show: the newest post that is not a trial reel, its views,
// else its likes. `posts` run newest first; none without such a post.
std::optional<qint64> headlineOf(const QList<Post>& posts);

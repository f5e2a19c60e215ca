#pragma once

#include <QtGlobal>

#include <optional>

// The number the tray and status bars show: the newest post that is not a trial reel, its views,
// else its likes. `posts` run newest first, each with `isTrial`, `views` and `likes`; none without
// such a post.
template <typename Posts> std::optional<qint64> headlineNumber(const Posts& posts)
{
    // Trial reels are shown to non-followers first: their numbers say little about the account.
    for (const auto& post : posts) {
        if (!post.isTrial)
            return post.views.value_or(post.likes);
    }
    return std::nullopt;
}

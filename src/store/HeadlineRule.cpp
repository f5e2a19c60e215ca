#include "store/HeadlineRule.h"

std::optional<qint64> headlineOf(const QList<Post>& posts)
{
    // Trial reels are shown to non-followers first: their numbers say little about the account.
    for (const Post& post : posts) {
        if (!post.isTrial)
            return post.headlineCount();
    }
    return std::nullopt;
}

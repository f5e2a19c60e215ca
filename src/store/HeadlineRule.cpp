#include "store/HeadlineRule.h"

#include "headline/HeadlineNumber.h"

std::optional<qint64> headlineOf(const QList<Post>& posts)
{
    return headlineNumber(posts);
}

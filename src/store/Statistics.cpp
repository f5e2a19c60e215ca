#include "store/Statistics.h"

#include <algorithm>

namespace Statistics {

double median(const QList<Post>& posts)
{
    QList<qint64> values;
    values.reserve(posts.size());
    for (const Post& post : posts)
        values.append(post.headlineCount());
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    if (n == 0)
        return 0;
    if (n % 2 == 1)
        return double(values[n / 2]);
    // Each half first: the sum of two large counts would overflow.
    return double(values[n / 2 - 1]) * 0.5 + double(values[n / 2]) * 0.5;
}

std::optional<double> medianSkip(const QList<Post>& posts)
{
    QList<double> rates;
    for (const Post& post : posts) {
        if (post.skipRate)
            rates.append(*post.skipRate);
    }
    std::sort(rates.begin(), rates.end());
    const qsizetype n = rates.size();
    if (n == 0)
        return std::nullopt;
    if (n % 2 == 1)
        return rates[n / 2];
    return (rates[n / 2 - 1] + rates[n / 2]) * 0.5;
}

bool usesViews(const QList<Post>& posts)
{
    return std::any_of(posts.cbegin(), posts.cend(), [](const Post& post) { return post.views.has_value(); });
}

} // namespace Statistics

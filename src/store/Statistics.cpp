#include "store/Statistics.h"

#include <algorithm>
#include <cmath>

namespace Statistics {

double median(const QList<Post>& posts)
{
    QList<qint64> values;
    values.reserve(posts.size());
    for (const Post& post : posts)
        values.append(post.value());
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    if (n == 0)
        return 0;
    if (n % 2 == 1)
        return double(values[n / 2]);
    return double(values[n / 2 - 1] + values[n / 2]) * 0.5;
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

QString compact(qint64 value)
{
    // QString::number always uses the C locale's full stop, whatever LC_NUMERIC says.
    const double x = double(value);
    const double magnitude = std::fabs(x);
    if (magnitude >= 1'000'000)
        return QString::number(x / 1'000'000, 'f', value >= 10'000'000 ? 0 : 1) + QLatin1Char('M');
    if (magnitude >= 10'000)
        return QString::number(x / 1'000, 'f', 0) + QLatin1Char('K');
    if (magnitude >= 1'000)
        return QString::number(x / 1'000, 'f', 1) + QLatin1Char('K');
    return QString::number(value);
}

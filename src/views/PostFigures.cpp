#include "views/PostFigures.h"

#include "text/Multiples.h"
#include "views/Theme.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace PostFigures {

double multiple(const Post& post, double median)
{
    if (!(median > 0))
        return 1.0;
    return double(post.headlineCount()) / median;
}

std::optional<Momentum::Reading> momentum(const Post& post, const TrendState& trends)
{
    const auto found = trends.momentum.constFind(post.id);
    if (found == trends.momentum.cend())
        return std::nullopt;
    return *found;
}

Standing standing(const Post& post, double median, const TrendState& trends)
{
    if (const auto reading = momentum(post, trends))
        return {reading->multiple, reading};
    return {multiple(post, median), std::nullopt};
}

QString spokenText(const Standing& standing)
{
    if (standing.momentum)
        return Multiples::spokenUsual(standing.multiple, standing.momentum->age);
    return Multiples::spokenTypical(standing.multiple);
}

QColor dotColor(const Post& post, double median, std::optional<double> momentum)
{
    if (!momentum && !(median > 0))
        return Theme::statusTypical;
    const double r = momentum ? *momentum : double(post.headlineCount()) / median;
    if (r >= 1.5)
        return Theme::statusAbove;
    if (r < 0.5)
        return Theme::statusBelow;
    return Theme::statusTypical;
}

QColor skipColor(const Post& post, double median, std::optional<double> medianSkip,
                 std::optional<double> momentum)
{
    if (post.skipRate && medianSkip && *medianSkip > 0) {
        const double s = *post.skipRate;
        if (s <= 0.85 * *medianSkip)
            return Theme::statusAbove;
        if (s >= 1.15 * *medianSkip)
            return Theme::statusBelow;
        return Theme::statusTypical;
    }
    return dotColor(post, median, momentum);
}

bool hasBadge(double multiple)
{
    return multiple >= 1.5 || multiple < 0.5;
}

QColor badgeDotColor(double multiple)
{
    return multiple >= 1.5 ? QColor(Theme::statusAbove) : QColor(Theme::statusBelow);
}

qint64 typical(double median)
{
    constexpr double kBeyond = 9223372036854775808.0; // 2^63
    if (std::isnan(median))
        return 0;
    if (median >= kBeyond)
        return std::numeric_limits<qint64>::max();
    if (median < -kBeyond)
        return std::numeric_limits<qint64>::min();
    return qint64(std::trunc(median));
}

qint64 total(const QList<Post>& posts)
{
    // Wide enough for any list that fits in memory, so the order of the posts cannot matter.
    __extension__ using Wide = __int128;
    Wide sum = 0;
    for (const Post& post : posts)
        sum += post.headlineCount();
    return qint64(
        std::clamp<Wide>(sum, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max()));
}

double demoEndHue(double hue)
{
    return std::fmod(hue + 0.12, 1.0);
}

} // namespace PostFigures

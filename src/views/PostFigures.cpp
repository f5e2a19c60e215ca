#include "views/PostFigures.h"

#include "store/Statistics.h"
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

namespace {

// 12.7 gives "12×", 2.34 gives "2.3×".
QString times(double x)
{
    if (x >= 10)
        return fixedPoint(std::trunc(x), 0) + u'×';
    return fixedPoint(x, 1) + u'×';
}

QString spokenTimes(double x)
{
    QString number = times(x);
    number.chop(1); // the sign
    return number + QStringLiteral(" times");
}

} // namespace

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

QString multipleText(double multiple)
{
    return times(multiple) + QStringLiteral(" typical");
}

QString usualText(const Momentum::Reading& reading)
{
    return times(reading.multiple) + QStringLiteral(" usual at ") + Momentum::ageText(reading.age);
}

QString spokenText(const Standing& standing)
{
    if (standing.momentum)
        return spokenTimes(standing.multiple) + QStringLiteral(" usual at ") +
               Momentum::spokenAgeText(standing.momentum->age);
    return spokenTimes(standing.multiple) + QStringLiteral(" typical");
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

QString badgeText(double multiple)
{
    // Four digits would do for any real account; more would push the badge off its tile.
    constexpr double kWidest = 1000;
    if (multiple >= kWidest)
        return QStringLiteral("999+×");
    if (multiple <= -kWidest)
        return QStringLiteral("-999+×");
    return times(multiple);
}

QString percentText(double rate)
{
    return fixedPoint(rate, 0) + u'%';
}

QString tileSkipText(double rate)
{
    return percentText(rate) + QStringLiteral(" skip");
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

QString typicalText(double median)
{
    return compact(typical(median));
}

double demoEndHue(double hue)
{
    return std::fmod(hue + 0.12, 1.0);
}

} // namespace PostFigures

#include "views/PostFigures.h"

#include "store/Statistics.h"
#include "views/Theme.h"

#include <charconv>
#include <cmath>

namespace PostFigures {

QString fixed(double value, int decimals)
{
    char buffer[400];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

double multiple(const Post& post, double median)
{
    if (!(median > 0))
        return 1.0;
    return double(post.value()) / median;
}

namespace {

// 12.7 gives "12×", 2.34 gives "2.3×".
QString times(double x)
{
    if (x >= 10)
        return fixed(std::trunc(x), 0) + u'×';
    return fixed(x, 1) + u'×';
}

} // namespace

QString multipleText(double multiple)
{
    return times(multiple) + QStringLiteral(" typical");
}

QColor dotColor(const Post& post, double median)
{
    if (!(median > 0))
        return Theme::blue;
    const double r = double(post.value()) / median;
    if (r >= 1.5)
        return Theme::green;
    if (r < 0.5)
        return Theme::red;
    return Theme::blue;
}

QColor skipColor(const Post& post, double median, std::optional<double> medianSkip)
{
    if (post.skipRate && medianSkip && *medianSkip > 0) {
        const double s = *post.skipRate;
        if (s <= 0.85 * *medianSkip)
            return Theme::green;
        if (s >= 1.15 * *medianSkip)
            return Theme::red;
        return Theme::blue;
    }
    return dotColor(post, median);
}

bool hasBadge(double multiple)
{
    return multiple >= 1.5 || multiple < 0.5;
}

QColor badgeDotColor(double multiple)
{
    return multiple >= 1.5 ? QColor(Theme::green) : QColor(Theme::red);
}

QString badgeText(double multiple)
{
    return times(multiple);
}

QString percentText(double rate)
{
    return fixed(rate, 0) + u'%';
}

QString tileSkipText(double rate)
{
    return percentText(rate) + QStringLiteral(" skip");
}

QString typicalText(double median)
{
    return compact(qint64(std::trunc(median)));
}

double demoEndHue(double hue)
{
    return std::fmod(hue + 0.12, 1.0);
}

} // namespace PostFigures

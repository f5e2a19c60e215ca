#include "text/Numbers.h"

#include <charconv>
#include <cmath>

QString fixedPoint(double value, int decimals)
{
    char buffer[400]; // the longest double written out in full
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

QString compact(qint64 value)
{
    const double x = double(value);
    const double magnitude = std::fabs(x);
    if (magnitude >= 1'000'000)
        return fixedPoint(x / 1'000'000, value >= 10'000'000 ? 0 : 1) + u'M';
    if (magnitude >= 10'000)
        return fixedPoint(x / 1'000, 0) + u'K';
    if (magnitude >= 1'000)
        return fixedPoint(x / 1'000, 1) + u'K';
    return QString::number(value);
}

QString signedCompact(qint64 change)
{
    if (change > 0)
        return u'+' + compact(change);
    return change == 0 ? QStringLiteral("±0") : compact(change);
}

QString percent(double value)
{
    return fixedPoint(value, 0) + u'%';
}

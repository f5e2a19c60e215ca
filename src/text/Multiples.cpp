#include "text/Multiples.h"

#include "text/Ages.h"
#include "text/Numbers.h"

#include <cmath>

namespace Multiples {

namespace {

QString spokenTimes(double multiple)
{
    QString number = times(multiple);
    number.chop(1); // the sign
    return number + QStringLiteral(" times");
}

} // namespace

QString times(double multiple)
{
    if (multiple >= 10)
        return fixedPoint(std::trunc(multiple), 0) + u'×';
    return fixedPoint(multiple, 1) + u'×';
}

QString typical(double multiple)
{
    return times(multiple) + QStringLiteral(" typical");
}

QString usual(double multiple, qint64 age)
{
    return times(multiple) + QStringLiteral(" usual at ") + Ages::shortText(age);
}

QString spokenTypical(double multiple)
{
    return spokenTimes(multiple) + QStringLiteral(" typical");
}

QString spokenUsual(double multiple, qint64 age)
{
    return spokenTimes(multiple) + QStringLiteral(" usual at ") + Ages::spokenText(age);
}

QString badge(double multiple)
{
    // Four digits would do for any real account; more would push the badge off its tile.
    constexpr double kWidest = 1000;
    if (multiple >= kWidest)
        return QStringLiteral("999+×");
    if (multiple <= -kWidest)
        return QStringLiteral("-999+×");
    return times(multiple);
}

} // namespace Multiples

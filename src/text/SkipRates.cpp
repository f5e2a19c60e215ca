#include "text/SkipRates.h"

#include "text/Numbers.h"

namespace SkipRates {

QString percentText(double rate)
{
    return percent(rate);
}

QString tileText(double rate)
{
    return percent(rate) + QStringLiteral(" skip");
}

} // namespace SkipRates

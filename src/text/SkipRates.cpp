#include "text/SkipRates.h"

#include "text/Numbers.h"

#include <QCoreApplication>

namespace SkipRates {

QString percentText(double rate)
{
    return percent(rate);
}

QString tileText(double rate)
{
    //: On a reel's tile: the share of viewers who swiped it away in its first seconds. %1 is a
    //: percentage ("35%").
    return QCoreApplication::translate("SkipRates", "%1 skip").arg(percent(rate));
}

} // namespace SkipRates

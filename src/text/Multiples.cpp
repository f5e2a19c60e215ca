#include "text/Multiples.h"

#include "text/Ages.h"
#include "text/Formatters.h"
#include "text/Numbers.h"

#include <QCoreApplication>

#include <cmath>

namespace Multiples {

namespace {

QString number(double shown, bool whole)
{
    const Formatters::Set& formats = Formatters::current();
    if (!formats.english) {
        const QString text = Formatters::format(whole ? formats.whole : formats.oneDecimal, shown);
        if (!text.isEmpty())
            return text;
    }
    return fixedPoint(shown, whole ? 0 : 1);
}

// The number of a multiple, without its sign: one decimal below 10, whole (cut) from 10 on.
QString number(double multiple)
{
    return multiple >= 10 ? number(std::trunc(multiple), true) : number(multiple, false);
}

QString withSign(const QString& number)
{
    //: A multiple of a typical number, e.g. "2.3×" for 2.3 times. %1 is the number.
    return QCoreApplication::translate("Multiples", "%1×").arg(number);
}

} // namespace

QString times(double multiple)
{
    return withSign(number(multiple));
}

QString typical(double multiple)
{
    //: Under the hero's date: how a post compares with the tab's typical (median) post. %1 is a
    //: multiple, e.g. "2.3×": "2.3× typical".
    return QCoreApplication::translate("Multiples", "%1 typical").arg(times(multiple));
}

QString usual(double multiple, qint64 age)
{
    //: Under the hero's date: how a post compares with what the account's posts usually have at
    //: the same age. %1 is a multiple ("2.3×"), %2 the post's age in short units ("6h").
    return QCoreApplication::translate("Multiples", "%1 usual at %2")
        .arg(times(multiple), Ages::shortText(age));
}

QString spokenTypical(double multiple)
{
    //: What a screen reader says for "2.3× typical": the post has 2.3 times the views of the tab's
    //: typical (median) post. %1 is the number ("2.3").
    return QCoreApplication::translate("Multiples", "%1 times typical").arg(number(multiple));
}

QString spokenUsual(double multiple, qint64 age)
{
    //: What a screen reader says for "2.3× usual at 6h": the post has 2.3 times what the account's
    //: posts usually have at that age. %1 is the number ("2.3"), %2 the age in words ("6 hours").
    return QCoreApplication::translate("Multiples", "%1 times usual at %2")
        .arg(number(multiple), Ages::spokenText(age));
}

QString badge(double multiple)
{
    // Four digits would do for any real account; more would push the badge off its tile.
    constexpr double kWidest = 1000;
    if (multiple >= kWidest || multiple <= -kWidest) {
        //: A tile's badge for a multiple of a thousand or more, e.g. "999+×". %1 is 999 (or -999).
        return QCoreApplication::translate("Multiples", "%1+×").arg(number(multiple > 0 ? 999 : -999, true));
    }
    return times(multiple);
}

} // namespace Multiples

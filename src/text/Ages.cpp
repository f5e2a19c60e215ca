#include "text/Ages.h"

#include "text/Formatters.h"

#include <algorithm>

namespace Ages {

namespace {

int indexOf(Age::Unit unit)
{
    return unit == Age::Unit::minutes ? 0 : unit == Age::Unit::hours ? 1 : 2;
}

} // namespace

Age age(qint64 seconds)
{
    constexpr qint64 kHour = 3600;
    constexpr qint64 kDay = 24 * kHour;
    if (seconds < kHour)
        return {std::max<qint64>(seconds / 60, 1), Age::Unit::minutes};
    // Hours up to two days read better than "1d" for a post's first day and a half.
    if (seconds < 2 * kDay)
        return {seconds / kHour, Age::Unit::hours};
    return {seconds / kDay, Age::Unit::days};
}

QString shortText(qint64 seconds)
{
    const Age shown = age(seconds);
    const Formatters::Set& formats = Formatters::current();
    if (!formats.english) {
        const QString text = Formatters::format(formats.narrowAge[indexOf(shown.unit)], shown.count);
        if (!text.isEmpty())
            return text;
    }
    const char16_t unit = shown.unit == Age::Unit::minutes ? u'm'
                          : shown.unit == Age::Unit::hours ? u'h'
                                                           : u'd';
    return QString::number(shown.count) + QChar(unit);
}

QString spokenText(qint64 seconds)
{
    const Age spoken = age(seconds);
    const Formatters::Set& formats = Formatters::current();
    if (!formats.english) {
        const QString text = Formatters::format(formats.spokenAge[indexOf(spoken.unit)], spoken.count);
        if (!text.isEmpty())
            return text;
    }
    const bool one = spoken.count == 1;
    QString unit;
    switch (spoken.unit) {
    case Age::Unit::minutes:
        unit = one ? QStringLiteral("minute") : QStringLiteral("minutes");
        break;
    case Age::Unit::hours:
        unit = one ? QStringLiteral("hour") : QStringLiteral("hours");
        break;
    case Age::Unit::days:
        unit = one ? QStringLiteral("day") : QStringLiteral("days");
        break;
    }
    return QString::number(spoken.count) + u' ' + unit;
}

} // namespace Ages

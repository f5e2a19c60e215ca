#include "text/LocaleText.h"

#include "text/Formatters.h"

#include <unicode/dtptngen.h>

#include <memory>

namespace {

bool readsNegative(const icu::UnicodeString& text)
{
    return text.indexOf(char16_t(u'-')) >= 0 || text.indexOf(char16_t(u'\u2212')) >= 0;
}

UDate toUDate(const QDateTime& time)
{
    return UDate(time.toMSecsSinceEpoch());
}

icu::Calendar* calendarOf(Formatters::Set& formats)
{
    if (!formats.calendar) {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(formats.locale, status));
        if (U_FAILURE(status))
            return nullptr;
        formats.calendar = std::move(calendar);
    }
    return formats.calendar.get();
}

// Weekday in full, month abbreviated, day of month, with or without the year, in the locale's order.
bool makeDateFormats(Formatters::Set& formats)
{
    if (formats.date)
        return true;
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(formats.locale, status));
    if (U_FAILURE(status))
        return false;
    const icu::UnicodeString pattern = generator->getBestPattern(icu::UnicodeString(u"EEEEMMMd"), status);
    const icu::UnicodeString patternWithYear =
        generator->getBestPattern(icu::UnicodeString(u"yEEEEMMMd"), status);
    if (U_FAILURE(status))
        return false;
    auto date = std::make_unique<icu::SimpleDateFormat>(pattern, formats.locale, status);
    auto dateWithYear = std::make_unique<icu::SimpleDateFormat>(patternWithYear, formats.locale, status);
    if (U_FAILURE(status))
        return false;
    formats.date = std::move(date);
    formats.dateWithYear = std::move(dateWithYear);
    return true;
}

// Numeric and narrow; where the narrow past reads as a negative number (French "-3 min"), short.
icu::RelativeDateTimeFormatter* relativeOf(Formatters::Set& formats)
{
    if (formats.relative)
        return formats.relative.get();
    UErrorCode status = U_ZERO_ERROR;
    auto formatter = std::make_unique<icu::RelativeDateTimeFormatter>(
        formats.locale, nullptr, UDAT_STYLE_NARROW, UDISPCTX_CAPITALIZATION_NONE, status);
    if (U_FAILURE(status))
        return nullptr;
    icu::UnicodeString sample;
    formatter->formatNumeric(-1, UDAT_REL_UNIT_SECOND, sample, status);
    if (U_SUCCESS(status) && readsNegative(sample))
        formatter = std::make_unique<icu::RelativeDateTimeFormatter>(
            formats.locale, nullptr, UDAT_STYLE_SHORT, UDISPCTX_CAPITALIZATION_NONE, status);
    if (U_FAILURE(status))
        return nullptr;
    formats.relative = std::move(formatter);
    return formats.relative.get();
}

} // namespace

namespace LocaleText {

QString postDate(const QDateTime& time, const QDateTime& now)
{
    Formatters::Set& formats = Formatters::current();
    icu::Calendar* calendar = calendarOf(formats);
    if (!calendar || !makeDateFormats(formats))
        return {};
    // The years in the user's calendar and time zone, as the format below writes them.
    UErrorCode status = U_ZERO_ERROR;
    const auto yearOf = [&](const QDateTime& moment) {
        calendar->setTime(toUDate(moment), status);
        return calendar->get(UCAL_EXTENDED_YEAR, status);
    };
    const bool withYear = yearOf(time) != yearOf(now);
    if (U_FAILURE(status))
        return {};
    icu::UnicodeString text;
    (withYear ? formats.dateWithYear : formats.date)->format(toUDate(time), text);
    return Formatters::toQString(text);
}

QString relative(const QDateTime& then, const QDateTime& now)
{
    Formatters::Set& formats = Formatters::current();
    icu::RelativeDateTimeFormatter* formatter = relativeOf(formats);
    icu::Calendar* calendar = calendarOf(formats);
    if (!formatter || !calendar)
        return {};

    // A moment that has not passed yet is the present: never "in 0s", nor a time to come.
    UErrorCode status = U_ZERO_ERROR;
    if (then.msecsTo(now) < 1000) {
        icu::UnicodeString text;
        formatter->format(UDAT_DIRECTION_PLAIN, UDAT_ABSOLUTE_NOW, text, status);
        return U_FAILURE(status) ? QString() : Formatters::toQString(text);
    }

    // The largest calendar unit in which the two moments differ, counted in the user's calendar.
    calendar->setTime(toUDate(then), status);
    const UDate target = toUDate(now);
    struct Step {
        UCalendarDateFields field;
        URelativeDateTimeUnit unit;
    };
    constexpr Step steps[] = {
        {UCAL_YEAR, UDAT_REL_UNIT_YEAR},         {UCAL_MONTH, UDAT_REL_UNIT_MONTH},
        {UCAL_WEEK_OF_YEAR, UDAT_REL_UNIT_WEEK}, {UCAL_DATE, UDAT_REL_UNIT_DAY},
        {UCAL_HOUR_OF_DAY, UDAT_REL_UNIT_HOUR},  {UCAL_MINUTE, UDAT_REL_UNIT_MINUTE},
        {UCAL_SECOND, UDAT_REL_UNIT_SECOND},
    };
    int32_t amount = 0;
    URelativeDateTimeUnit unit = UDAT_REL_UNIT_SECOND;
    for (const Step& step : steps) {
        const int32_t difference = calendar->fieldDifference(target, step.field, status);
        if (U_FAILURE(status))
            return {};
        if (difference != 0) {
            amount = difference;
            unit = step.unit;
            break;
        }
    }

    icu::UnicodeString text;
    formatter->formatNumeric(-double(amount), unit, text, status);
    if (U_FAILURE(status))
        return {};
    return Formatters::toQString(text);
}

QString isolatedLine(const QStringList& parts, const QString& separator, Qt::LayoutDirection direction)
{
    constexpr char16_t firstStrongIsolate = u'\u2068';
    constexpr char16_t popIsolate = u'\u2069';
    QString line(direction == Qt::RightToLeft ? u'\u200F' : u'\u200E');
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (i > 0)
            line += separator;
        line += QChar(firstStrongIsolate) + parts[i] + QChar(popIsolate);
    }
    return line;
}

} // namespace LocaleText

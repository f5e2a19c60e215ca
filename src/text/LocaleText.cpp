#include "text/LocaleText.h"

#include <QLocale>

#include <unicode/calendar.h>
#include <unicode/dtptngen.h>
#include <unicode/locid.h>
#include <unicode/reldatefmt.h>
#include <unicode/smpdtfmt.h>
#include <unicode/unistr.h>

#include <memory>
#include <optional>
#include <string>

namespace {

// The locale Qt reads from the environment; Qt's "C" is plain English. Digits 0-9 whatever the
// locale's own: the panel's counts never change theirs.
icu::Locale userLocale()
{
    const QString tag = QLocale().bcp47Name();
    if (tag.isEmpty() || tag == u"C")
        return icu::Locale("en_US");
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale locale = icu::Locale::forLanguageTag(tag.toStdString(), status);
    if (U_FAILURE(status))
        return icu::Locale("en_US");
    locale.setKeywordValue("numbers", "latn", status);
    return locale;
}

bool readsNegative(const icu::UnicodeString& text)
{
    return text.indexOf(char16_t(u'-')) >= 0 || text.indexOf(char16_t(u'\u2212')) >= 0;
}

QString toQString(const icu::UnicodeString& text)
{
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

UDate toUDate(const QDateTime& time)
{
    return UDate(time.toMSecsSinceEpoch());
}

} // namespace

namespace LocaleText {

QString postDate(const QDateTime& time, const QDateTime& now)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale locale = userLocale();
    // The calendar of the locale in the default time zone, the user's, as the format below uses.
    std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(locale, status));
    if (U_FAILURE(status))
        return {};
    const auto yearOf = [&](const QDateTime& moment) {
        calendar->setTime(toUDate(moment), status);
        return calendar->get(UCAL_EXTENDED_YEAR, status);
    };
    const bool withYear = yearOf(time) != yearOf(now);
    if (U_FAILURE(status))
        return {};

    // Making a pattern generator loads the locale's data: a tenth of a panel's paint. The patterns
    // depend on the locale alone, so they are made once per locale.
    struct Cached {
        std::string locale;
        icu::UnicodeString pattern;
        icu::UnicodeString patternWithYear;
    };
    thread_local std::optional<Cached> cached;
    if (!cached || cached->locale != locale.getName()) {
        std::unique_ptr<icu::DateTimePatternGenerator> generator(
            icu::DateTimePatternGenerator::createInstance(locale, status));
        if (U_FAILURE(status))
            return {};
        const icu::UnicodeString pattern = generator->getBestPattern(icu::UnicodeString(u"EEEEMMMd"), status);
        const icu::UnicodeString patternWithYear =
            generator->getBestPattern(icu::UnicodeString(u"yEEEEMMMd"), status);
        if (U_FAILURE(status))
            return {};
        cached = Cached{locale.getName(), pattern, patternWithYear};
    }
    icu::SimpleDateFormat format(withYear ? cached->patternWithYear : cached->pattern, locale, status);
    if (U_FAILURE(status))
        return {};
    icu::UnicodeString text;
    format.format(toUDate(time), text);
    return toQString(text);
}

QString relative(const QDateTime& then, const QDateTime& now)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale locale = userLocale();
    std::unique_ptr<icu::RelativeDateTimeFormatter> formatter =
        std::make_unique<icu::RelativeDateTimeFormatter>(locale, nullptr, UDAT_STYLE_NARROW,
                                                         UDISPCTX_CAPITALIZATION_NONE, status);
    if (U_FAILURE(status))
        return {};

    // A moment that has not passed yet is the present: never "in 0s", nor a time to come.
    if (then.msecsTo(now) < 1000) {
        icu::UnicodeString text;
        formatter->format(UDAT_DIRECTION_PLAIN, UDAT_ABSOLUTE_NOW, text, status);
        return U_FAILURE(status) ? QString() : toQString(text);
    }
    {
        icu::UnicodeString sample;
        formatter->formatNumeric(-1, UDAT_REL_UNIT_SECOND, sample, status);
        if (U_SUCCESS(status) && readsNegative(sample))
            formatter = std::make_unique<icu::RelativeDateTimeFormatter>(
                locale, nullptr, UDAT_STYLE_SHORT, UDISPCTX_CAPITALIZATION_NONE, status);
        if (U_FAILURE(status))
            return {};
    }

    // The largest calendar unit in which the two moments differ, counted in the user's calendar.
    std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(locale, status));
    if (U_FAILURE(status))
        return {};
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
    return toQString(text);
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

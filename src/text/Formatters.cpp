#include "text/Formatters.h"

#include <QLocale>

#include <unicode/measunit.h>

#include <cstdlib>
#include <limits>

namespace Formatters {

namespace {

using icu::number::NumberFormatter;
using icu::number::Precision;

// The ICU name of the locale in force; Qt's "C" is plain English. Digits 0-9 whatever the
// locale's own: the rolling counter animates those, and a line that mixes counts and dates reads
// in one digit system.
icu::Locale icuLocale(const QLocale& qt)
{
    const QString tag = qt.bcp47Name();
    if (qt.language() == QLocale::C || tag.isEmpty() || tag == u"C")
        return icu::Locale("en_US");
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale locale = icu::Locale::forLanguageTag(tag.toStdString(), status);
    if (U_FAILURE(status))
        return icu::Locale("en_US");
    locale.setKeywordValue("numbers", "latn", status);
    return locale;
}

std::unique_ptr<Set> made(const QLocale& qt)
{
    auto set = std::make_unique<Set>();
    set->locale = icuLocale(qt);
    set->english = qt.language() == QLocale::C || qt.language() == QLocale::English;

    const auto base = NumberFormatter::withLocale(set->locale);
    set->whole = base.precision(Precision::integer());
    // One decimal under 10 of the unit, none from 10 on, as the English "1.0K", "12K": two
    // significant digits, or the whole units where those are more.
    set->compact =
        base.notation(icu::number::Notation::compactShort())
            .precision(Precision::integer().withSignificantDigits(2, 2, UNUM_ROUNDING_PRIORITY_RELAXED));
    set->signedWhole = set->whole.sign(UNUM_SIGN_EXCEPT_ZERO);
    set->signedCompact = set->compact.sign(UNUM_SIGN_EXCEPT_ZERO);
    set->oneDecimal = base.precision(Precision::fixedFraction(1));
    set->percent = base.unit(icu::MeasureUnit::getPercent()).precision(Precision::integer());
    const icu::MeasureUnit units[] = {icu::MeasureUnit::getMinute(), icu::MeasureUnit::getHour(),
                                      icu::MeasureUnit::getDay()};
    for (int i = 0; i < 3; ++i) {
        set->narrowAge[i] = base.unit(units[i]).unitWidth(UNUM_UNIT_WIDTH_NARROW);
        set->spokenAge[i] = base.unit(units[i]).unitWidth(UNUM_UNIT_WIDTH_FULL_NAME);
    }
    return set;
}

} // namespace

Set& current()
{
    // Comparing QLocales compares two pointers: cheaper than any name.
    thread_local QLocale madeFor;
    thread_local std::unique_ptr<Set> set;
    const QLocale now;
    if (!set || now != madeFor) {
        set = made(now);
        madeFor = now;
    }
    return *set;
}

QString toQString(const icu::UnicodeString& text)
{
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

QString format(const icu::number::LocalizedNumberFormatter& formatter, qint64 value)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::number::FormattedNumber formatted = formatter.formatInt(value, status);
    const icu::UnicodeString text = formatted.toTempString(status);
    return U_FAILURE(status) ? QString() : toQString(text);
}

QString format(const icu::number::LocalizedNumberFormatter& formatter, double value)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::number::FormattedNumber formatted = formatter.formatDouble(value, status);
    const icu::UnicodeString text = formatted.toTempString(status);
    return U_FAILURE(status) ? QString() : toQString(text);
}

int pluralCount(qint64 value)
{
    constexpr qint64 kBillion = 1'000'000'000;
    const qint64 magnitude = value == std::numeric_limits<qint64>::min() ? kBillion : std::llabs(value);
    return magnitude < 2 * kBillion ? int(magnitude) : int(kBillion + magnitude % kBillion);
}

} // namespace Formatters

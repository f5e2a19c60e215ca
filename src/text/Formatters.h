#pragma once

#include <QString>

#include <unicode/calendar.h>
#include <unicode/locid.h>
#include <unicode/numberformatter.h>
#include <unicode/reldatefmt.h>
#include <unicode/smpdtfmt.h>
#include <unicode/unistr.h>

#include <memory>

// The ICU formatters of the locale in force (QLocale()), inside the text layer. Making one loads
// the locale's data, far more than a format costs, so they are made once per locale and thread
// and a paint only formats.
namespace Formatters {

struct Set {
    icu::Locale locale;
    // English and Qt's "C": the panel's own forms, unchanged ("1.0K", "2.3×", "35%", "6h").
    bool english = false;

    icu::number::LocalizedNumberFormatter whole;         // 999, -3
    icu::number::LocalizedNumberFormatter compact;       // "1,2 Mio.", "12 mil", "1.2万"
    icu::number::LocalizedNumberFormatter signedWhole;   // +212
    icu::number::LocalizedNumberFormatter signedCompact; // "+48 mil"
    icu::number::LocalizedNumberFormatter oneDecimal;    // "2,3"
    icu::number::LocalizedNumberFormatter percent;       // "35 %", "%35"
    // Minutes, hours, days: narrow ("6 Std.") and in full ("6 Stunden").
    icu::number::LocalizedNumberFormatter narrowAge[3];
    icu::number::LocalizedNumberFormatter spokenAge[3];

    // Made on first use: the status-bar command needs the relative time alone.
    std::unique_ptr<icu::RelativeDateTimeFormatter> relative; // numeric, never a negative number
    std::unique_ptr<icu::Calendar> calendar;                  // the user's, in the default time zone
    std::unique_ptr<icu::SimpleDateFormat> date;              // "Monday, Jan 5"
    std::unique_ptr<icu::SimpleDateFormat> dateWithYear;      // "Monday, Jan 5, 2026"
};

// Those of QLocale() now; made again only when it changes.
Set& current();

QString toQString(const icu::UnicodeString& text);
// The formatted number, or an empty string where ICU fails.
QString format(const icu::number::LocalizedNumberFormatter& formatter, qint64 value);
QString format(const icu::number::LocalizedNumberFormatter& formatter, double value);

// A count as Qt's plural forms take it (an int, -1 meaning none): a larger one keeps its last nine
// digits and stays large, which is all a plural rule reads.
int pluralCount(qint64 value);

} // namespace Formatters

#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

// The two texts of the panel that follow the user's locale and time zone, through ICU. Their
// digits are the panel's own (0-9) in every locale, so a line that mixes them with counts reads
// in one digit system.
namespace LocaleText {

// The day a post went up: weekday in full, month abbreviated, day of month ("Monday, Jan 5" in
// English), with the year too when it is not the year of `now` ("Monday, Jun 2, 2025"), both years
// in the user's time zone.
QString postDate(const QDateTime& time, const QDateTime& now);

// How long ago `then` was as seen at `now`, numeric and narrow ("5m ago", "2h ago"). Less than a
// second ago, or later than `now` (a clock set back), is the present in the locale's word ("now").
// Where the narrow past reads as a negative number (French "-3 min") the short style is used.
QString relative(const QDateTime& then, const QDateTime& now);

// Parts of differing directions on one line: each part in its own isolate, the line starting
// with a mark of `direction`, so that neither the parts nor their order are turned round.
QString isolatedLine(const QStringList& parts, const QString& separator, Qt::LayoutDirection direction);

} // namespace LocaleText

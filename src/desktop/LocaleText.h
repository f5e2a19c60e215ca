#pragma once

#include <QDateTime>
#include <QString>

// The two texts of the panel that follow the user's locale and time zone, through ICU.
namespace LocaleText {

// Weekday in full, month abbreviated, day of month ("Monday, Jan 5" in English).
QString weekdayMonthDay(const QDateTime& time);

// How long ago `then` was as seen at `now`, numeric and narrow ("5m ago", "2h ago").
QString relative(const QDateTime& then, const QDateTime& now);

} // namespace LocaleText

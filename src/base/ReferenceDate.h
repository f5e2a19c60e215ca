#pragma once

#include <QDateTime>

#include <optional>

// Dates in written JSON count seconds from 2001-01-01 00:00:00 UTC, the form peers of the
// snapshot file already read.
double secondsSinceReferenceDate(const QDateTime& time);
// The other way; none for what is not a finite number within some ten thousand years.
std::optional<QDateTime> dateFromReferenceSeconds(double seconds);

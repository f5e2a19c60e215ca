#pragma once

#include <QString>

// Counts and fractions as the panel writes them: digits 0-9 and a full stop whatever the locale.

// A count in a few characters: 999, 1.0K, 48K, 1000K, 1.0M, 10M.
QString compact(qint64 value);
// "+212", "-3", "±0": a change in compact form that says its sign.
QString signedCompact(qint64 change);
// printf's "%.<decimals>f" (exact binary value, ties to even).
QString fixedPoint(double value, int decimals);
// "35%" for 34.6.
QString percent(double value);

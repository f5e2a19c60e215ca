#pragma once

#include <QString>

// Counts and fractions in the locale in force, digits 0-9 in every locale. Under English and Qt's
// "C" they are the panel's own short forms: 999, 1.0K, 48K, 1000K, 1.0M, 10M.

// A count in a few characters, in the locale's compact form: "1.0K", "12 mil", "1,2 Mio.",
// "1.2万"; one decimal under 10 of the unit, none from 10 on.
QString compact(qint64 value);
// 999, 1.0K, 48K, 1000K, 1.0M, 10M whatever the locale: the tray's label, where every character
// counts, and the status-bar command, whose output scripts read.
QString plainCompact(qint64 value);
// "+212", "-3", "±0": a change in compact form that says its sign.
QString signedCompact(qint64 change);
// printf's "%.<decimals>f" (exact binary value, ties to even), whatever the locale.
QString fixedPoint(double value, int decimals);
// "35%" for 34.6; "35 %" in German, "%35" in Turkish.
QString percent(double value);

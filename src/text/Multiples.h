#pragma once

#include <QString>

// A post's number as a multiple of its tab's typical post or of the account's usual at its age.
namespace Multiples {

// "2.3×", "0.4×", "12×" ("2,3×" in German): one decimal below 10, whole (cut, not rounded) from
// 10 on. The wording of all of them comes from the translation ("Multiples").
QString times(double multiple);
// "2.3× typical", "12× typical".
QString typical(double multiple);
// "2.3× usual at 6h": the multiple of the usual at an age of `age` seconds.
QString usual(double multiple, qint64 age);
// "2.3 times typical", "2.3 times usual at 6 hours": the same as a screen reader says them.
QString spokenTypical(double multiple);
QString spokenUsual(double multiple, qint64 age);
// A tile's badge: times(), but from 1000× on in either direction "999+×" and "-999+×", which
// is as wide as a badge gets.
QString badge(double multiple);

} // namespace Multiples

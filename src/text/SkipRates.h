#pragma once

#include <QString>

// The share of viewers who swiped a reel away in its first seconds.
namespace SkipRates {

// "35%" for 34.6, as the hero shows it.
QString percentText(double rate);
// "35% skip", as a tile shows it.
QString tileText(double rate);

} // namespace SkipRates

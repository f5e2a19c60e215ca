#pragma once

#include <QString>

// How old a post is, in the one unit it is told in: minutes up to an hour, hours up to two days,
// then days.
namespace Ages {

struct Age {
    enum class Unit { minutes, hours, days };
    qint64 count = 0;
    Unit unit = Unit::minutes;
};
Age age(qint64 seconds);

// "45m", "6h", "3d": as short as the hero's date line needs it, in the locale's narrow units
// ("6 Std.", "6s" in Turkish).
QString shortText(qint64 seconds);
// "45 minutes", "1 hour", "3 days": as a screen reader says it, in the locale's words and plural.
QString spokenText(qint64 seconds);

} // namespace Ages

#include "views/Plurals.h"

#include <limits>

namespace Plurals {

int count(qint64 n)
{
    // Plural rules read the size of a count, and tr() takes a negative n for "no count at all".
    if (n < 0)
        n = n == std::numeric_limits<qint64>::min() ? std::numeric_limits<qint64>::max() : -n;
    if (n <= std::numeric_limits<int>::max())
        return int(n);
    constexpr qint64 kMillion = 1000000;
    return int(kMillion + n % kMillion);
}

QString english(QString text, qint64 n)
{
    return text.replace(QStringLiteral("(s)"), n == 1 ? QString() : QStringLiteral("s"));
}

} // namespace Plurals

#include "views/Plurals.h"

#include <limits>

namespace Plurals {

int count(qint64 n)
{
    if (n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max())
        return int(n);
    constexpr qint64 kMillion = 1000000;
    qint64 last = n % kMillion;
    if (last < 0)
        last = -last;
    return int((kMillion + last) * (n < 0 ? -1 : 1));
}

QString english(QString text, qint64 n)
{
    return text.replace(QStringLiteral("(s)"), n == 1 ? QString() : QStringLiteral("s"));
}

} // namespace Plurals

#include "text/Breakouts.h"

#include "text/Ages.h"
#include "text/Multiples.h"
#include "text/Numbers.h"

namespace Breakouts {

namespace {

QString nameOf(Kind kind)
{
    switch (kind) {
    case Kind::trialReel:
        return QStringLiteral("trial reel");
    case Kind::reel:
        return QStringLiteral("reel");
    case Kind::post:
        break;
    }
    return QStringLiteral("post");
}

} // namespace

QString summary(Kind kind, double multiple, qint64 age, qint64 value, bool views)
{
    const QString unit = views ? QStringLiteral("views") : QStringLiteral("likes");
    return QStringLiteral("Your %1 is at %2 your usual at %3 — %4 %5")
        .arg(nameOf(kind), Multiples::times(multiple), Ages::shortText(age), compact(value), unit);
}

QString several(Kind kind, double multiple, qint64 age, qsizetype others)
{
    const QString rest =
        others == 1 ? QStringLiteral("1 more post is") : QStringLiteral("%1 more posts are").arg(others);
    return QStringLiteral("Your %1 is at %2 your usual at %3, and %4 taking off")
        .arg(nameOf(kind), Multiples::times(multiple), Ages::shortText(age), rest);
}

} // namespace Breakouts

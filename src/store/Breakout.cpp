#include "store/Breakout.h"

#include "store/Statistics.h"

#include <cmath>

namespace BreakoutText {

namespace {

QString times(double x)
{
    return (x >= 10 ? fixedPoint(std::trunc(x), 0) : fixedPoint(x, 1)) + u'×';
}

QString kindOf(const Post& post)
{
    if (post.isTrial)
        return QStringLiteral("trial reel");
    return post.mediaType == QLatin1String("VIDEO") ? QStringLiteral("reel") : QStringLiteral("post");
}

} // namespace

QString summary(const Breakout& breakout)
{
    const Momentum::Reading& reading = breakout.reading;
    const QString unit = breakout.post.views ? QStringLiteral("views") : QStringLiteral("likes");
    return QStringLiteral("Your %1 is at %2 your usual at %3 — %4 %5")
        .arg(kindOf(breakout.post), times(reading.multiple), Momentum::ageText(reading.age),
             compact(reading.value), unit);
}

QString accountKey(const IGAccount& account)
{
    if (account.userID == QLatin1String("me"))
        return QStringLiteral("@") + account.username;
    return account.userID;
}

} // namespace BreakoutText

#include "store/BreakoutNotice.h"

#include "text/Breakouts.h"

#include <algorithm>

namespace {

Breakouts::Kind kindOf(const Post& post)
{
    return post.isTrial                               ? Breakouts::Kind::trialReel
           : post.mediaType == QLatin1String("VIDEO") ? Breakouts::Kind::reel
                                                      : Breakouts::Kind::post;
}

} // namespace

QString breakoutSummary(const Breakout& breakout)
{
    const Post& post = breakout.post;
    const Momentum::Reading& reading = breakout.reading;
    return Breakouts::summary(kindOf(post), reading.multiple, reading.age, reading.value,
                              post.views.has_value());
}

std::optional<BreakoutNotice> breakoutNotice(const QList<Breakout>& breakouts)
{
    if (breakouts.isEmpty())
        return std::nullopt;
    const Breakout& best =
        *std::max_element(breakouts.begin(), breakouts.end(), [](const Breakout& a, const Breakout& b) {
            return a.reading.multiple < b.reading.multiple;
        });
    const qsizetype others = breakouts.size() - 1;
    const QString summary =
        others == 0 ? breakoutSummary(best)
                    : Breakouts::several(kindOf(best.post), best.reading.multiple, best.reading.age, others);
    return BreakoutNotice{.best = best, .others = others, .summary = summary};
}

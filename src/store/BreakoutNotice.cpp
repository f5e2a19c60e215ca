#include "store/BreakoutNotice.h"

#include "text/Breakouts.h"

QString breakoutSummary(const Breakout& breakout)
{
    const Post& post = breakout.post;
    const Breakouts::Kind kind = post.isTrial                               ? Breakouts::Kind::trialReel
                                 : post.mediaType == QLatin1String("VIDEO") ? Breakouts::Kind::reel
                                                                            : Breakouts::Kind::post;
    const Momentum::Reading& reading = breakout.reading;
    return Breakouts::summary(kind, reading.multiple, reading.age, reading.value, post.views.has_value());
}

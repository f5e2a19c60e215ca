#pragma once

#include <QString>

// The notification that a post is far above the account's usual at its age.
namespace Breakouts {

// What the post is called: a trial reel is called one whatever its media type.
enum class Kind { post, reel, trialReel };

// "Your reel is at 2.1× your usual at 6h — 48K views": `multiple` of the usual at `age` seconds,
// `value` its views, or its likes when `views` is false.
QString summary(Kind kind, double multiple, qint64 age, qint64 value, bool views);
// "Your reel is at 3.1× your usual at 6h, and 2 more posts are taking off": the best of several
// breakouts told at once, `others` (at least 1) the rest.
QString several(Kind kind, double multiple, qint64 age, qsizetype others);

} // namespace Breakouts

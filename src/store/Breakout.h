#pragma once

#include "graph/IGAccount.h"
#include "history/Trends.h"

#include <QString>

// The words of the history's figures where the store needs them.
namespace BreakoutText {

// "Your reel is at 2.1× your usual at 6h — 48K views".
QString summary(const Breakout& breakout);
// Which account rows belong to: the Graph API id, or the user name where the Instagram root
// answers for "me".
QString accountKey(const IGAccount& account);

} // namespace BreakoutText

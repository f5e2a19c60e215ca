#pragma once

#include "history/Trends.h"

#include <QList>
#include <QString>

#include <optional>

// The notification's first line for a breakout: "Your reel is at 2.1× your usual at 6h — 48K views".
QString breakoutSummary(const Breakout& breakout);

// The one notification a refresh gives for its breakouts, however many: the post furthest above
// its usual, and how many more there are.
struct BreakoutNotice {
    Breakout best;
    qsizetype others = 0;
    QString summary; // breakoutSummary() alone, Breakouts::several() with others
};
std::optional<BreakoutNotice> breakoutNotice(const QList<Breakout>& breakouts);

#pragma once

#include "history/Trends.h"

#include <QString>

// The notification's first line for a breakout: "Your reel is at 2.1× your usual at 6h — 48K views".
QString breakoutSummary(const Breakout& breakout);

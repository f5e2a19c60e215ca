#pragma once

#include <QDateTime>

#include <optional>

// The time of day, in UTC, for everything that records or compares dates (token renewal, the last
// update, the snapshot, the log). Tests set it instead of allowing for slack.
namespace Clock {

QDateTime now();
// A fixed time from now on; none goes back to the system clock.
void setFixed(std::optional<QDateTime> time);

} // namespace Clock

#include "base/Clock.h"

#include <atomic>
#include <limits>

namespace Clock {

namespace {

// Read from worker threads too (log lines): milliseconds since the epoch, or none.
constexpr qint64 kSystem = std::numeric_limits<qint64>::min();
std::atomic<qint64> g_fixed{kSystem};

} // namespace

QDateTime now()
{
    const qint64 fixed = g_fixed.load(std::memory_order_relaxed);
    if (fixed == kSystem)
        return QDateTime::currentDateTimeUtc();
    return QDateTime::fromMSecsSinceEpoch(fixed, Qt::UTC);
}

void setFixed(std::optional<QDateTime> time)
{
    g_fixed.store(time ? time->toMSecsSinceEpoch() : kSystem, std::memory_order_relaxed);
}

} // namespace Clock

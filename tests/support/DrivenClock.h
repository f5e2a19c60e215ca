#pragma once

#include "base/Clock.h"

namespace TestSupport {

// Stops the monotonic clock for the life of the object: stopwatches read only what advance() adds,
// and the clock's timers fire in advance(), not by real time.
class DrivenClock {
public:
    DrivenClock() { Clock::setDriven(true); }
    ~DrivenClock() { Clock::setDriven(false); }
    DrivenClock(const DrivenClock&) = delete;
    DrivenClock& operator=(const DrivenClock&) = delete;

    void advance(qint64 ms) const { Clock::advance(ms); }
};

} // namespace TestSupport

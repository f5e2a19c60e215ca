#pragma once

#include "base/Clock.h"

#include <QDateTime>

namespace TestSupport {

// Stops the clock at one time for the life of the object: dates can then be compared exactly.
class FixedClock {
public:
    explicit FixedClock(QDateTime time = QDateTime(QDate(2026, 12, 16), QTime(12, 0), Qt::UTC))
        : m_time(time)
    {
        Clock::setFixed(m_time);
    }
    ~FixedClock() { Clock::setFixed(std::nullopt); }
    FixedClock(const FixedClock&) = delete;
    FixedClock& operator=(const FixedClock&) = delete;

    const QDateTime& time() const { return m_time; }

private:
    QDateTime m_time;
};

} // namespace TestSupport

#pragma once

#include <QDateTime>
#include <QTimer>

#include <functional>
#include <optional>

// The time of day, in UTC, for everything that records or compares dates (token renewal, the last
// update, the snapshot, the log), and the monotonic time for everything that measures a while
// (double clicks, the panel's close). Tests set the one and drive the other instead of sleeping.
namespace Clock {

QDateTime now();
// A fixed time from now on; none goes back to the system clock.
void setFixed(std::optional<QDateTime> time);

// Milliseconds on a clock that never goes back; only differences mean anything.
qint64 monotonic();
// From now on the monotonic time stands still and moves only by advance(); false lets it run again
// from where it stands. Timers started while it stands fire in advance().
void setDriven(bool driven);
bool isDriven();
// Moves the standing time on by `ms` (and a fixed time of day with it), firing the timers that fall
// due on the way, in order, each at its own time. On the thread the timers live in.
void advance(qint64 ms);

// How long since start(), on the monotonic clock.
class Stopwatch {
public:
    void start() { m_start = monotonic(); }
    void invalidate() { m_start.reset(); }
    bool isValid() const { return m_start.has_value(); }
    // Milliseconds since start(); none before it.
    std::optional<qint64> elapsed() const;

private:
    std::optional<qint64> m_start;
};

// A single-shot timer on the monotonic clock: a QTimer while the clock runs, fired by advance()
// while a test drives it. Which of the two is settled by start().
class Timer {
public:
    explicit Timer(std::function<void()> timeout);
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    void setInterval(int ms) { m_intervalMs = ms; }
    int interval() const { return m_intervalMs; }
    // Starts again from now when already running.
    void start();
    void stop();
    bool isActive() const;

private:
    friend void advance(qint64 ms);
    friend void setDriven(bool driven);
    void fire();

    std::function<void()> m_timeout;
    int m_intervalMs = 0;
    QTimer m_real;
    std::optional<qint64> m_due; // on the standing clock
};

} // namespace Clock

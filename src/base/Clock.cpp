#include "base/Clock.h"

#include <QDeadlineTimer>

#include <algorithm>
#include <atomic>
#include <limits>
#include <utility>
#include <vector>

namespace Clock {

namespace {

// Read from worker threads too (log lines): milliseconds since the epoch, or none.
constexpr qint64 kSystem = std::numeric_limits<qint64>::min();
std::atomic<qint64> g_fixed{kSystem};

// The standing monotonic time while a test drives it, else none.
std::atomic<qint64> g_driven{kSystem};
// Added to the system's monotonic time once a test let it run again, so it never goes back.
std::atomic<qint64> g_offset{0};

// Timers waiting for advance(); only touched on the thread that drives the clock.
std::vector<Timer*>& waiting()
{
    static std::vector<Timer*> timers;
    return timers;
}

void forget(Timer* timer)
{
    auto& timers = waiting();
    timers.erase(std::remove(timers.begin(), timers.end(), timer), timers.end());
}

qint64 systemMonotonic()
{
    return QDeadlineTimer::current().deadline() + g_offset.load(std::memory_order_relaxed);
}

// Moves the standing time forward to `at`, and a fixed time of day by as much.
void standAt(qint64 at)
{
    const qint64 step = at - g_driven.load(std::memory_order_relaxed);
    if (step <= 0)
        return;
    g_driven.store(at, std::memory_order_relaxed);
    if (const qint64 fixed = g_fixed.load(std::memory_order_relaxed); fixed != kSystem)
        g_fixed.store(fixed + step, std::memory_order_relaxed);
}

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

qint64 monotonic()
{
    const qint64 driven = g_driven.load(std::memory_order_relaxed);
    return driven == kSystem ? systemMonotonic() : driven;
}

bool isDriven()
{
    return g_driven.load(std::memory_order_relaxed) != kSystem;
}

void setDriven(bool driven)
{
    if (driven == isDriven())
        return;
    if (driven) {
        g_driven.store(systemMonotonic(), std::memory_order_relaxed);
        return;
    }
    const qint64 stood = g_driven.load(std::memory_order_relaxed);
    if (const qint64 behind = stood - systemMonotonic(); behind > 0)
        g_offset.fetch_add(behind, std::memory_order_relaxed);
    g_driven.store(kSystem, std::memory_order_relaxed);
    // Timers still waiting keep what was left of their time, now in real time.
    const std::vector<Timer*> left = std::exchange(waiting(), {});
    for (Timer* timer : left) {
        const qint64 remaining = std::max<qint64>(0, *timer->m_due - stood);
        timer->m_due.reset();
        timer->m_real.start(int(std::min<qint64>(remaining, std::numeric_limits<int>::max())));
    }
}

void advance(qint64 ms)
{
    if (!isDriven() || ms < 0)
        return;
    const qint64 target = g_driven.load(std::memory_order_relaxed) + ms;
    // One at a time and looked for afresh each time: a timeout may start, stop or delete timers.
    for (;;) {
        auto& timers = waiting();
        const auto next = std::min_element(timers.begin(), timers.end(), [](const Timer* a, const Timer* b) {
            return *a->m_due < *b->m_due;
        });
        if (next == timers.end() || *(*next)->m_due > target)
            break;
        Timer* timer = *next;
        standAt(*timer->m_due);
        timer->fire();
    }
    standAt(target);
}

std::optional<qint64> Stopwatch::elapsed() const
{
    if (!m_start)
        return std::nullopt;
    return monotonic() - *m_start;
}

Timer::Timer(std::function<void()> timeout)
    : m_timeout(std::move(timeout))
{
    m_real.setSingleShot(true);
    m_real.callOnTimeout([this] { m_timeout(); });
}

Timer::~Timer()
{
    if (m_due)
        forget(this);
}

void Timer::start()
{
    stop();
    if (isDriven()) {
        m_due = monotonic() + m_intervalMs;
        waiting().push_back(this);
        return;
    }
    m_real.start(m_intervalMs);
}

void Timer::stop()
{
    m_real.stop();
    if (m_due) {
        m_due.reset();
        forget(this);
    }
}

bool Timer::isActive() const
{
    return m_due.has_value() || m_real.isActive();
}

void Timer::fire()
{
    m_due.reset();
    forget(this);
    m_timeout();
}

} // namespace Clock

#include "relay/ExchangeGate.h"

#include <QCoro/QCoroFuture>

#include <algorithm>

namespace {

constexpr std::chrono::seconds kWindow{1};

} // namespace

ExchangeGate::ExchangeGate(Limits limits, QObject* parent)
    : QObject(parent)
    , m_limits(limits)
{
    m_limits.concurrent = std::max(1, m_limits.concurrent);
    m_limits.perSecond = std::max(1, m_limits.perSecond);
    // A little over 1/N: the way to Instagram takes a few milliseconds more or less each time, and
    // the spacing must survive that for no second there to count N + 1.
    m_interval = std::chrono::duration_cast<Clock::duration>(kWindow) * 21 / (20 * m_limits.perSecond);
    m_wake.setSingleShot(true);
    m_wake.setTimerType(Qt::PreciseTimer);
    connect(&m_wake, &QTimer::timeout, this, &ExchangeGate::pump);
}

ExchangeGate::~ExchangeGate()
{
    for (const Waiter& waiter : m_queue)
        settle(waiter, false);
}

void ExchangeGate::start(Clock::time_point now)
{
    ++m_running;
    m_nextStart = now + m_interval;
}

QCoro::Task<bool> ExchangeGate::enter()
{
    const Clock::time_point now = Clock::now();
    if (m_waiting == 0 && m_running < m_limits.concurrent && rateAllows(now)) {
        start(now);
        co_return true;
    }
    // The rate alone lets this many through within the time-out: a place further back is refused
    // at once rather than kept waiting for nothing.
    const qint64 servable = qint64(m_limits.perSecond) * std::max<qint64>(1, m_limits.timeout / kWindow);
    if (m_waiting >= m_limits.waiting || m_waiting >= servable)
        co_return false;
    auto waiter = std::make_shared<QPromise<bool>>();
    waiter->start();
    QFuture<bool> granted = waiter->future();
    m_queue.push_back(waiter);
    ++m_waiting;
    QTimer::singleShot(m_limits.timeout, this, [this, waiter] { settle(waiter, false); });
    pump();
    co_return co_await granted;
}

void ExchangeGate::leave()
{
    --m_running;
    pump();
}

void ExchangeGate::pump()
{
    const Clock::time_point now = Clock::now();
    while (!m_queue.empty() && m_running < m_limits.concurrent && rateAllows(now)) {
        const Waiter next = m_queue.front();
        m_queue.pop_front();
        if (settle(next, true))
            start(now);
    }
    if (!m_queue.empty() && m_running < m_limits.concurrent && !m_wake.isActive()) {
        m_wake.start(std::chrono::ceil<std::chrono::milliseconds>(m_nextStart - now));
    }
}

bool ExchangeGate::settle(const Waiter& waiter, bool granted)
{
    if (waiter->future().isFinished())
        return false;
    waiter->addResult(granted);
    waiter->finish();
    --m_waiting;
    return true;
}

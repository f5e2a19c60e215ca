#pragma once

#include <QObject>
#include <QPromise>
#include <QTimer>

#include <QCoro/QCoroTask>

#include <chrono>
#include <deque>
#include <memory>

// Lets code exchanges with Instagram start, first come first served: at most `concurrent` at once,
// and one every 1/`perSecond` of a second (a little more), so that no second sees more than
// `perSecond` begin and a burst reaches Instagram spread out. The rest wait in a bounded queue, for a bounded
// time. Every exchange spends the app's quota with Instagram, and anyone can ask for one.
class ExchangeGate : public QObject {
    Q_OBJECT
public:
    struct Limits {
        int concurrent = 16;
        int perSecond = 10;
        int waiting = 1024; // callbacks queued at most
        std::chrono::milliseconds timeout{30'000};
    };

    explicit ExchangeGate(Limits limits, QObject* parent = nullptr);
    ~ExchangeGate() override;

    // True once the exchange may start; false when the queue is full, or the wait for a turn would
    // be or has been longer than the time-out. Each true is paired with one leave().
    QCoro::Task<bool> enter();
    void leave();

    int running() const { return m_running; }
    int waiting() const { return m_waiting; }

private:
    using Clock = std::chrono::steady_clock;
    using Waiter = std::shared_ptr<QPromise<bool>>;

    bool rateAllows(Clock::time_point now) const { return now >= m_nextStart; }
    void start(Clock::time_point now);
    // Lets as many waiters in as the limits allow now, and wakes again when the rate holds the next.
    void pump();
    bool settle(const Waiter& waiter, bool granted);

    Limits m_limits;
    int m_running = 0;
    int m_waiting = 0;          // in the queue and not settled
    std::deque<Waiter> m_queue; // oldest first; settled ones are skipped
    Clock::duration m_interval; // between two starts
    Clock::time_point m_nextStart{};
    QTimer m_wake;
};

#pragma once

#include <QObject>
#include <QPromise>
#include <QTimer>

#include <QCoro/QCoroTask>

#include <chrono>
#include <deque>
#include <memory>

// Lets code exchanges with Instagram start, first come first served: at most `concurrent` at once
// and at most `perSecond` started within any one second, whoever asks. The rest wait in a bounded
// queue, for a bounded time. Every exchange spends the app's quota with Instagram, and anyone can
// ask for one.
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

    // The starts within the last second leave room for one more.
    bool rateAllows(Clock::time_point now);
    void start(Clock::time_point now);
    // Lets as many waiters in as the limits allow now, and wakes again when the rate holds the next.
    void pump();
    bool settle(const Waiter& waiter, bool granted);

    Limits m_limits;
    int m_running = 0;
    int m_waiting = 0;                      // in the queue and not settled
    std::deque<Waiter> m_queue;             // oldest first; settled ones are skipped
    std::deque<Clock::time_point> m_starts; // within the last second, oldest first
    QTimer m_wake;
};

#pragma once

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QStyleHints>
#include <QThread>

namespace TestSupport {

// Runs what the event loop already has to do (posted events, queued calls, timers that are due,
// window system events, and what those post in turn) without waiting for anything still to come,
// then the deferred deletes. A check that something did not happen follows this, not a sleep.
inline void processPending()
{
    QAbstractEventDispatcher* dispatcher = QThread::currentThread()->eventDispatcher();
    // Bounded: a zero timer that keeps firing would hold it here for ever.
    for (int round = 0; dispatcher && round < 100 && dispatcher->processEvents(QEventLoop::AllEvents);
         ++round) {
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Sets the double-click interval until the scope ends, then puts the old one back.
class DoubleClickInterval {
public:
    explicit DoubleClickInterval(int ms)
        : m_old(QGuiApplication::styleHints()->mouseDoubleClickInterval())
    {
        QGuiApplication::styleHints()->setMouseDoubleClickInterval(ms);
    }
    ~DoubleClickInterval() { QGuiApplication::styleHints()->setMouseDoubleClickInterval(m_old); }
    DoubleClickInterval(const DoubleClickInterval&) = delete;
    DoubleClickInterval& operator=(const DoubleClickInterval&) = delete;

private:
    int m_old;
};

} // namespace TestSupport

#include "base/Clock.h"
#include "support/DrivenClock.h"
#include "support/FixedClock.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

class TestClock : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Timers due within one advance fire in the order they fall due, each with the clock at its
    // own time; one started from a timeout is due from then.
    void advanceFiresEachTimerAtItsTime()
    {
        const TestSupport::DrivenClock clock;
        const qint64 origin = Clock::monotonic();
        QList<std::pair<char, qint64>> fired;
        std::unique_ptr<Clock::Timer> chained;
        Clock::Timer late([&] { fired.append({'c', Clock::monotonic() - origin}); });
        Clock::Timer early([&] {
            fired.append({'a', Clock::monotonic() - origin});
            chained->start();
        });
        chained = std::make_unique<Clock::Timer>([&] { fired.append({'b', Clock::monotonic() - origin}); });
        late.setInterval(300);
        early.setInterval(100);
        chained->setInterval(150);
        late.start();
        early.start();

        clock.advance(99);
        QVERIFY(fired.isEmpty());
        clock.advance(500);
        const QList<std::pair<char, qint64>> expected{{'a', 100}, {'b', 250}, {'c', 300}};
        QCOMPARE(fired, expected);
        QCOMPARE(Clock::monotonic() - origin, qint64(599));
        QVERIFY(!late.isActive() && !early.isActive() && !chained->isActive());
    }

    void stoppedOrDeletedTimersStayQuiet()
    {
        const TestSupport::DrivenClock clock;
        int fired = 0;
        Clock::Timer stopped([&] { ++fired; });
        auto deleted = std::make_unique<Clock::Timer>([&] { ++fired; });
        stopped.setInterval(10);
        deleted->setInterval(10);
        stopped.start();
        deleted->start();
        stopped.stop();
        deleted.reset();
        clock.advance(100);
        QCOMPARE(fired, 0);

        // A restart counts from the restart.
        stopped.start();
        clock.advance(5);
        stopped.start();
        clock.advance(9);
        QCOMPARE(fired, 0);
        clock.advance(1);
        QCOMPARE(fired, 1);
    }

    // A stopwatch reads only what the test adds; a fixed time of day moves along with it.
    void stopwatchAndTimeOfDayFollowTheDrivenClock()
    {
        const TestSupport::FixedClock day;
        const TestSupport::DrivenClock clock;
        Clock::Stopwatch stopwatch;
        QVERIFY(!stopwatch.elapsed());
        stopwatch.start();
        QCOMPARE(stopwatch.elapsed().value_or(-1), qint64(0));
        clock.advance(1500);
        QCOMPARE(stopwatch.elapsed().value_or(-1), qint64(1500));
        QCOMPARE(Clock::now(), day.time().addMSecs(1500));
        stopwatch.invalidate();
        QVERIFY(!stopwatch.isValid());
    }

    // Let go, the clock runs on from where the test left it: never back, and a timer keeps the
    // time it had left.
    void lettingGoKeepsTimeAndTimers()
    {
        QSignalSpy done(this, &TestClock::timedOut);
        Clock::Timer timer([this] { Q_EMIT timedOut(); });
        timer.setInterval(50);
        qint64 stood = 0;
        {
            const TestSupport::DrivenClock clock;
            clock.advance(3'600'000);
            stood = Clock::monotonic();
            timer.start();
            clock.advance(30);
        }
        QVERIFY(!Clock::isDriven());
        QVERIFY(Clock::monotonic() >= stood + 30);
        QVERIFY(timer.isActive());
        QVERIFY(done.wait(5000));
        QCOMPARE(done.size(), 1);
    }

Q_SIGNALS:
    void timedOut();
};

QTEST_GUILESS_MAIN(TestClock)
#include "tst_clock.moc"

// bench_panel_opening [openings] [large|larger]: run it in a throwaway home
// (tests/support/run-isolated.sh), since the panel controller's store reads the keyring.
// bench_panel_opening pictures [openings]: the same openings with the fake Graph API's sample
// account and its pictures instead of the demo posts.
// bench_panel_opening refresh [rounds] [delay ms]: every frame of the opening animation while a
// refresh of the fake Graph API's sample account lands, with a year of history for that account.
#include "FakeGraph.h"
#include "app/TrayApp.h"
#include "base/Clock.h"
#include "base/Paths.h"
#include "base/PrivateFile.h"
#include "base/Settings.h"
#include "graph/Http.h"
#include "history/History.h"
#include "panel/NotchContainer.h"
#include "panel/NotchPanel.h"
#include "panel/PanelController.h"
#include "store/Store.h"
#include "store/StoredToken.h"
#include "support/Async.h"
#include "support/TestEnvironment.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QPointer>
#include <QTest>

#include <QThread>
#include <QTimeZone>
#include <QTimer>
#include <QWindow>
#include <optional>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

// Lets the window handle its paint events itself and notes when each one has ended.
class FrameClock : public QObject {
public:
    QElapsedTimer clock;
    std::vector<double> frameEnds; // ms since the clock started

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::UpdateRequest && event->type() != QEvent::Expose)
            return false;
        removeEventFilterGuarded(watched);
        const bool handled = watched->event(event);
        frameEnds.push_back(clock.nsecsElapsed() / 1e6);
        watched->installEventFilter(this);
        return handled;
    }

private:
    void removeEventFilterGuarded(QObject* watched) { watched->removeEventFilter(this); }
};

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

QByteArray loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed() : QByteArray("?");
}

void waitUntil(const std::function<bool()>& done)
{
    QElapsedTimer timeout;
    timeout.start();
    while (!done() && timeout.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    if (!done())
        qFatal("bench_panel_opening: gave up waiting");
}

// Paint events with when each began and ended (ms on `clock`): the window's expose, and the update
// requests that the widgets' repaint manager posts to the top-level widget.
class FrameTimes : public QObject {
public:
    struct Frame {
        double begin, end;
    };
    QElapsedTimer clock;
    std::vector<Frame> frames;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::UpdateRequest && event->type() != QEvent::Expose)
            return false;
        watched->removeEventFilter(this);
        const double begin = clock.nsecsElapsed() / 1e6;
        const bool handled = watched->event(event);
        frames.push_back({begin, clock.nsecsElapsed() / 1e6});
        watched->installEventFilter(this);
        return handled;
    }
};

// The spans in which the GUI thread's event loop did not come round, from a timer due every
// millisecond: a span is how long the thread was held by one piece of work.
class BusySpans : public QObject {
public:
    struct Span {
        double begin, end;
    };
    explicit BusySpans(QElapsedTimer& clock)
        : m_clock(clock)
    {
        m_ticks.setTimerType(Qt::PreciseTimer);
        m_ticks.setInterval(1);
        connect(&m_ticks, &QTimer::timeout, this, [this] {
            const double now = m_clock.nsecsElapsed() / 1e6;
            if (m_last >= 0 && now - m_last > 2)
                spans.push_back({m_last, now});
            m_last = now;
        });
        m_ticks.start();
    }
    std::vector<Span> spans; // only those over 2 ms

private:
    QElapsedTimer& m_clock;
    QTimer m_ticks;
    double m_last = -1;
};

// The sample account's posts as the fake's scenario lists them, `growth` (0 to 1) of the way to
// their numbers there.
QList<Post> scenarioPosts(const QJsonObject& scenario, double growth)
{
    QList<Post> posts;
    const QJsonObject insights = scenario.value(QLatin1String("insights")).toObject();
    for (const QJsonValue& value :
         scenario.value(QLatin1String("media")).toObject().value(QLatin1String("items")).toArray()) {
        const QJsonObject item = value.toObject();
        Post post;
        post.id = item.value(QLatin1String("id")).toString();
        post.mediaType = item.value(QLatin1String("media_type")).toString();
        post.timestamp =
            QDateTime::fromString(item.value(QLatin1String("timestamp")).toString().left(19), Qt::ISODate);
        post.timestamp.setTimeZone(QTimeZone::utc());
        const QJsonObject metrics =
            insights.value(post.id).toObject().value(QLatin1String("metrics")).toObject();
        const auto grown = [growth](double full) { return qint64(full * (0.5 + 0.5 * growth)); };
        post.likes = grown(item.value(QLatin1String("like_count")).toDouble());
        post.comments = grown(item.value(QLatin1String("comments_count")).toDouble());
        if (metrics.contains(QLatin1String("views")))
            post.views = grown(metrics.value(QLatin1String("views")).toDouble());
        if (metrics.contains(QLatin1String("reach")))
            post.reach = grown(metrics.value(QLatin1String("reach")).toDouble());
        posts.append(post);
    }
    return posts;
}

// A year of refreshes of `account` up to `end`, as the app's daily compaction leaves them: every
// 15 minutes for the last 7 days, hourly back to 90 days, daily before. Written through the
// history's own writes. Returns the number of refreshes.
int writeAYear(const QString& path, const QString& account, const QJsonObject& scenario, const QDateTime& end)
{
    const std::unique_ptr<History> history = History::open(path, History::Access::write);
    if (!history)
        qFatal("bench_panel_opening: the history file would not open");
    const QDateTime start = end.addDays(-365);
    int refreshes = 0;
    for (QDateTime at = start; at <= end;) {
        const double growth = double(start.secsTo(at)) / double(start.secsTo(end));
        if (!history->record(account, at, scenarioPosts(scenario, growth), 40000 + qint64(2000 * growth)))
            qFatal("bench_panel_opening: the history would not take a refresh");
        ++refreshes;
        const qint64 before = at.secsTo(end);
        at = at.addSecs(before > 90 * 86400 ? 86400 : before > 7 * 86400 ? 3600 : 900);
    }
    history->compact(end);
    return refreshes;
}

// The scenario with every post's views raised by `more`, so that each refresh brings new numbers.
QJsonObject withMoreViews(QJsonObject scenario, int more)
{
    QJsonObject insights = scenario.value(QLatin1String("insights")).toObject();
    for (auto it = insights.begin(); it != insights.end(); ++it) {
        QJsonObject entry = it.value().toObject();
        QJsonObject metrics = entry.value(QLatin1String("metrics")).toObject();
        if (metrics.contains(QLatin1String("views")))
            metrics.insert(QLatin1String("views"), metrics.value(QLatin1String("views")).toInt() + more);
        entry.insert(QLatin1String("metrics"), metrics);
        it.value() = entry;
    }
    scenario.insert(QLatin1String("insights"), insights);
    return scenario;
}

// The fake Graph API on a thread of its own: its work never shows in the GUI thread's frames.
class FakeOnItsThread {
public:
    explicit FakeOnItsThread(const QJsonObject& scenario, int delayMs)
    {
        m_thread.start();
        m_anchor.moveToThread(&m_thread);
        onThread([&] {
            m_fake = new FakeGraph(scenario);
            m_fake->setDelay(delayMs);
            if (!m_fake->listen())
                qFatal("bench_panel_opening: the fake Graph API could not listen");
        });
        m_fake->exportEnvironment();
    }
    ~FakeOnItsThread()
    {
        onThread([this] { delete m_fake; });
        m_thread.quit();
        m_thread.wait();
    }
    void setScenario(const QJsonObject& scenario)
    {
        onThread([&] { m_fake->setScenario(scenario); });
    }

private:
    void onThread(const std::function<void()>& work)
    {
        QMetaObject::invokeMethod(&m_anchor, work, Qt::BlockingQueuedConnection);
    }
    QThread m_thread;
    QObject m_anchor;
    FakeGraph* m_fake = nullptr;
};

struct Landing {
    double toggle = 0, animationEnd = -1, refresh = -1;
    std::vector<double> answers; // when the client finished each reply
    double posts = -1, trends = -1, loaded = -1;
    std::vector<FrameTimes::Frame> frames;
    std::vector<BusySpans::Span> busy;
};

int runLanding(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 20;
    const int delayMs = argc > 2 ? std::max(0, QByteArray(argv[2]).toInt()) : 20;
    const QJsonObject sample = FakeGraph::loadScenario(QStringLiteral(FAKEGRAPH_SCENARIOS "/sample-40.json"));
    FakeOnItsThread fake(sample, delayMs);
    // Recorded as just renewed, so the refresh does not renew it.
    if (!TestSupport::await(StoredToken::replace(QStringLiteral("IGAAbench-token"))))
        qFatal("bench_panel_opening: the keyring would not store the token");

    PrivateFile::makeFolder(Paths::dataFolder());
    QElapsedTimer writing;
    writing.start();
    const int refreshes =
        writeAYear(History::defaultPath(), QStringLiteral("@tallywick.demo"), sample, Clock::now());
    const qint64 bytes = QFileInfo(History::defaultPath()).size() +
                         QFileInfo(History::defaultPath() + QStringLiteral("-wal")).size();
    std::printf(
        "bench_panel_opening refresh: a year of history for the sample account: %d refreshes of 40 posts "
        "(as compacted), %.2f MB, written in %.1f s\n",
        refreshes, double(bytes) / 1e6, double(writing.elapsed()) / 1e3);

    TrayApp tray;
    Store& store = tray.store();
    // The first refresh, untimed: it opens the history and reads the year into memory.
    waitUntil([&] {
        return store.posts().size() == Store::postCount && !store.isLoading() &&
               !store.trends().curves.isEmpty();
    });
    if (store.isDemo() || store.errorMessage())
        qFatal("bench_panel_opening: the refresh did not load the sample account");
    qsizetype points = 0;
    for (const auto& curve : store.trends().curves)
        points += curve.size();
    std::printf("after the first refresh: %lld posts, %lld with a momentum, %lld curve points\n",
                qlonglong(store.posts().size()), qlonglong(store.trends().momentum.size()),
                qlonglong(points));

    // Made on the first opening.
    const auto window = [&] { return tray.panel().window(); };
    const auto open = [&] {
        tray.panel().toggle();
        waitUntil([&] { return tray.panel().state().expanded() && !window()->content()->isAnimating(); });
    };
    const auto close = [&] {
        tray.panel().hide();
        waitUntil([&] { return !window()->isVisible(); });
    };
    // Untimed: fonts, icons and the window are made on the first opening.
    open();
    close();

    // How long an opening animates and a refresh takes to its history, to aim the one at the other.
    QElapsedTimer clock;
    clock.start();
    open();
    const double animationMs = clock.nsecsElapsed() / 1e6;
    close();
    fake.setScenario(withMoreViews(sample, 1));
    bool trendsArrived = false;
    const QMetaObject::Connection probe =
        QObject::connect(&store, &Store::trendsChanged, [&] { trendsArrived = true; });
    clock.start();
    store.refresh();
    waitUntil([&] { return trendsArrived && !store.isLoading(); });
    const double refreshMs = clock.nsecsElapsed() / 1e6;
    QObject::disconnect(probe);
    // The history's new numbers come at mid-animation.
    const double toggleAfter = refreshMs - animationMs / 2;
    std::printf(
        "an opening animates for %.0f ms; a refresh takes %.0f ms to its history (answers %d ms late): "
        "the toggle comes %.0f ms after the refresh starts\n",
        animationMs, refreshMs, delayMs, toggleAfter);
    std::printf("load average before: %s\n", loadAverage().constData());

    const auto measure = [&](bool withRefresh) {
        std::vector<Landing> landings;
        for (int i = 0; i < rounds; ++i) {
            fake.setScenario(withMoreViews(sample, 2 + i + (withRefresh ? 0 : rounds)));
            Landing round;
            FrameTimes frames;
            QElapsedTimer& at = frames.clock;
            BusySpans busy(at);
            std::vector<QMetaObject::Connection> notes{
                QObject::connect(&store, &Store::postsChanged,
                                 [&] { round.posts = at.nsecsElapsed() / 1e6; }),
                QObject::connect(&store, &Store::trendsChanged,
                                 [&] { round.trends = at.nsecsElapsed() / 1e6; }),
                QObject::connect(&Http::network(), &QNetworkAccessManager::finished,
                                 [&] { round.answers.push_back(at.nsecsElapsed() / 1e6); }),
                QObject::connect(&store, &Store::isLoadingChanged,
                                 [&] {
                                     if (!store.isLoading())
                                         round.loaded = at.nsecsElapsed() / 1e6;
                                 }),
            };
            QPointer<QWindow> handle;
            at.start();
            const auto toggle = [&] {
                round.toggle = at.nsecsElapsed() / 1e6;
                tray.panel().toggle();
                handle = window()->windowHandle();
                handle->installEventFilter(&frames);
                window()->installEventFilter(&frames);
                // Each opening builds its content afresh.
                notes.push_back(QObject::connect(window()->content(), &NotchContainer::settled,
                                                 [&] { round.animationEnd = at.nsecsElapsed() / 1e6; }));
            };
            const auto refresh = [&] {
                round.refresh = at.nsecsElapsed() / 1e6;
                store.refresh();
            };
            if (!withRefresh) {
                toggle();
            } else if (toggleAfter >= 0) {
                refresh();
                QTimer::singleShot(int(toggleAfter), toggle);
            } else {
                toggle();
                QTimer::singleShot(int(-toggleAfter), refresh);
            }
            waitUntil([&] {
                return round.animationEnd >= 0 && (!withRefresh || (round.loaded >= 0 && round.trends >= 0));
            });
            if (handle)
                handle->removeEventFilter(&frames);
            window()->removeEventFilter(&frames);
            for (const QMetaObject::Connection& note : notes)
                QObject::disconnect(note);
            // The animation's frames: from the toggle to the one that settles the live widgets.
            for (const FrameTimes::Frame& frame : frames.frames) {
                if (frame.begin >= round.toggle && frame.begin <= round.animationEnd + 20)
                    round.frames.push_back(frame);
            }
            for (const BusySpans::Span& span : busy.spans) {
                if (span.end >= round.toggle && span.begin <= round.animationEnd)
                    round.busy.push_back(span);
            }
            landings.push_back(std::move(round));
            close();
        }

        return landings;
    };

    const auto report = [&](const std::vector<Landing>& landings, bool withRefresh) {
        // Per round: where the landing fell, and the worst frame.
        std::printf("%-6s %9s %9s %9s %7s %11s %11s %11s\n", "round", "posts", "history", "anim end",
                    "frames", "max paint", "max gap", "max busy");
        std::vector<double> paints, gaps, busiest;
        int landedDuring = 0;
        int paintsOver = 0, gapsOver = 0, busyOver = 0;
        for (size_t r = 0; r < landings.size(); ++r) {
            const Landing& round = landings[r];
            double maxPaint = 0, maxGap = 0, maxBusy = 0;
            for (size_t i = 0; i < round.frames.size(); ++i) {
                const double paint = round.frames[i].end - round.frames[i].begin;
                paints.push_back(paint);
                maxPaint = std::max(maxPaint, paint);
                paintsOver += paint > 16.7;
                // From the end of one frame (or the toggle) to the end of the next.
                const double gap = round.frames[i].end - (i ? round.frames[i - 1].end : round.toggle);
                gaps.push_back(gap);
                maxGap = std::max(maxGap, gap);
                gapsOver += gap > 16.7;
            }
            for (const BusySpans::Span& span : round.busy) {
                const double length = span.end - span.begin;
                busiest.push_back(length);
                maxBusy = std::max(maxBusy, length);
                busyOver += length > 16.7;
            }
            const bool during =
                !withRefresh || (round.posts >= round.toggle && round.trends <= round.animationEnd);
            landedDuring += during;
            std::printf("%-6zu %6.1f ms %6.1f ms %6.1f ms %7zu %8.2f ms %8.2f ms %8.2f ms%s\n", r + 1,
                        round.posts - round.toggle, round.trends - round.toggle,
                        round.animationEnd - round.toggle, round.frames.size(), maxPaint, maxGap, maxBusy,
                        during ? "" : "  (landed outside the animation)");
            // What the GUI thread did around a slow frame.
            for (size_t i = 0; i < round.frames.size(); ++i) {
                const double from = i ? round.frames[i - 1].end : round.toggle;
                const double gap = round.frames[i].end - from;
                if (gap <= 16.7)
                    continue;
                std::printf(
                    "       frame %zu: %.2f ms since the one before (began %.2f ms after its end), painted "
                    "in %.2f ms, ends at %.1f ms\n",
                    i + 1, gap, round.frames[i].begin - from, round.frames[i].end - round.frames[i].begin,
                    round.frames[i].end - round.toggle);
                for (const BusySpans::Span& span : round.busy) {
                    if (span.end > from && span.begin < round.frames[i].end)
                        std::printf("         GUI thread held %.2f ms from %.1f ms\n", span.end - span.begin,
                                    span.begin - round.toggle);
                }
                int answers = 0;
                for (const double answer : round.answers)
                    answers += answer > from && answer <= round.frames[i].end;
                const auto inside = [&](double at) { return at > from && at <= round.frames[i].end; };
                std::printf("         meanwhile: %d answers handled%s%s%s%s\n", answers,
                            inside(round.refresh) ? ", the refresh started" : "",
                            inside(round.posts) ? ", the posts landed" : "",
                            inside(round.trends) ? ", the history landed" : "",
                            inside(round.animationEnd) ? ", the animation settled" : "");
            }
            for (const BusySpans::Span& span : round.busy) {
                if (span.end - span.begin > 16.7)
                    std::printf("       GUI thread held %.2f ms from %.1f ms\n", span.end - span.begin,
                                span.begin - round.toggle);
            }
        }
        // The opening's last two frames: the animation's last tick, and the live widgets taking over.
        std::vector<double> lastGaps, lastPaints, beforeLastGaps, beforeLastPaints;
        for (const Landing& round : landings) {
            const size_t n = round.frames.size();
            for (size_t i = n >= 2 ? n - 2 : 0; i < n; ++i) {
                const double gap = round.frames[i].end - (i ? round.frames[i - 1].end : round.toggle);
                const double paint = round.frames[i].end - round.frames[i].begin;
                (i + 1 == n ? lastGaps : beforeLastGaps).push_back(gap);
                (i + 1 == n ? lastPaints : beforeLastPaints).push_back(paint);
            }
        }
        const auto maxOf = [](const std::vector<double>& values) {
            return values.empty() ? 0.0 : *std::max_element(values.begin(), values.end());
        };
        const auto medianOf = [](const std::vector<double>& values) {
            return values.empty() ? 0.0 : median(values);
        };
        if (withRefresh)
            std::printf("the refresh landed during the animation: %d of %d rounds\n", landedDuring, rounds);
        std::printf("%-44s %9s %9s %9s %s\n", "", "median", "max", "count", "over 16.7 ms");
        std::printf("%-44s %6.2f ms %6.2f ms %9zu %d\n", "frame: from the frame before to its end",
                    medianOf(gaps), maxOf(gaps), gaps.size(), gapsOver);
        std::printf("%-44s %6.2f ms %6.2f ms %9zu %d\n", "frame: its paint alone", medianOf(paints),
                    maxOf(paints), paints.size(), paintsOver);
        const auto over = [](const std::vector<double>& values) {
            return int(std::count_if(values.begin(), values.end(), [](double v) { return v > 16.7; }));
        };
        std::printf("%-44s %6.2f ms %6.2f ms %9zu %d\n", "last frame but one: from the one before",
                    medianOf(beforeLastGaps), maxOf(beforeLastGaps), beforeLastGaps.size(),
                    over(beforeLastGaps));
        std::printf("%-44s %6.2f ms %6.2f ms %9zu %d\n", "last frame but one: its paint",
                    medianOf(beforeLastPaints), maxOf(beforeLastPaints), beforeLastPaints.size(),
                    over(beforeLastPaints));
        std::printf("%-44s %6.2f ms %6.2f ms %9zu %d\n", "last frame: from the one before",
                    medianOf(lastGaps), maxOf(lastGaps), lastGaps.size(), over(lastGaps));
        std::printf("%-44s %6.2f ms %6.2f ms %9zu %d\n", "last frame: its paint", medianOf(lastPaints),
                    maxOf(lastPaints), lastPaints.size(), over(lastPaints));
        std::printf("%-44s %6.2f ms %6.2f ms %9zu %d\n", "GUI thread held (spans over 2 ms)",
                    medianOf(busiest), maxOf(busiest), busiest.size(), busyOver);
    };

    std::printf("\nopenings while a refresh lands:\n");
    report(measure(true), true);
    std::printf("\nthe same openings without a refresh:\n");
    report(measure(false), false);
    std::printf("target: no frame over one 60 Hz frame (16.7 ms)\n");
    std::printf("load average after: %s\n", loadAverage().constData());
    return 0;
}

int runOpenings(int argc, char** argv, bool pictures)
{
    const int openings = argc > 1 ? std::max(3, QByteArray(argv[1]).toInt()) : 40;
    const QByteArray textSize = argc > 2 ? QByteArray(argv[2]) : QByteArray("default");
    if (textSize == "large")
        Settings::setTextSize(Settings::TextSize::large);
    else if (textSize == "larger")
        Settings::setTextSize(Settings::TextSize::larger);

    std::optional<FakeOnItsThread> fake;
    if (pictures) {
        fake.emplace(FakeGraph::loadScenario(QStringLiteral(FAKEGRAPH_SCENARIOS "/sample-40.json")), 0);
        if (!TestSupport::await(StoredToken::replace(QStringLiteral("IGAAbench-token"))))
            qFatal("bench_panel_opening: the keyring would not store the token");
    }
    TrayApp tray;
    // Without a token in the throwaway keyring: the demo posts.
    if (pictures) {
        waitUntil(
            [&] { return tray.store().thumbs().size() == Store::postCount && !tray.store().isLoading(); });
        if (tray.store().isDemo())
            qFatal("bench_panel_opening: the refresh did not load the sample account");
    } else {
        waitUntil([&] { return !tray.store().posts().isEmpty(); });
    }

    // Untimed: fonts, icons and the window are made on the first opening.
    tray.panel().toggle();
    waitUntil(
        [&] { return tray.panel().state().expanded() && !tray.panel().window()->content()->isAnimating(); });
    const qreal dpr = tray.panel().window()->devicePixelRatioF();
    const QSize size = tray.panel().window()->size();
    tray.panel().hide();
    waitUntil([&] { return !tray.panel().window()->isVisible(); });

    std::printf("bench_panel_opening: %d openings, offscreen, device pixel ratio %.0f, %s text, panel %dx%d "
                "points, %s\n",
                openings, dpr, textSize.constData(), size.width(), size.height(),
                pictures ? "the sample account's 40 posts and pictures" : "the demo posts");
    std::printf("load average before: %s\n", loadAverage().constData());

    FrameClock frames;
    int expandingFirstFrames = 0;   // first frames that already show the expansion starting
    std::vector<double> built;      // toggle -> the call returns: content built, window shown
    std::vector<double> firstFrame; // toggle -> end of the first painted frame
    for (int i = 0; i < openings; ++i) {
        QWindow* window = tray.panel().window()->windowHandle();
        frames.frameEnds.clear();
        window->installEventFilter(&frames);
        frames.clock.start();
        tray.panel().toggle();
        built.push_back(frames.clock.nsecsElapsed() / 1e6);
        bool expandedAt = false;
        double expansionStart = -1;
        QObject::connect(&tray.panel().state(), &PanelState::expandedChanged, &frames, [&] {
            if (!expandedAt && tray.panel().state().expanded()) {
                expandedAt = true;
                expansionStart = frames.clock.nsecsElapsed() / 1e6;
            }
        });
        waitUntil([&] {
            return expandedAt && std::any_of(frames.frameEnds.begin(), frames.frameEnds.end(),
                                             [&](double end) { return end > expansionStart; });
        });
        QObject::disconnect(&tray.panel().state(), nullptr, &frames, nullptr);
        window->removeEventFilter(&frames);
        firstFrame.push_back(frames.frameEnds.front());
        if (frames.frameEnds.front() > expansionStart)
            ++expandingFirstFrames;

        tray.panel().hide();
        waitUntil([&] { return !tray.panel().window()->isVisible(); });
    }

    // The one picture of the content that the animation paints, on its own.
    std::vector<double> grab;
    tray.panel().toggle();
    waitUntil(
        [&] { return tray.panel().state().expanded() && !tray.panel().window()->content()->isAnimating(); });
    for (int i = 0; i < openings; ++i) {
        QElapsedTimer clock;
        clock.start();
        const QPixmap picture = tray.panel().window()->content()->content()->grab();
        grab.push_back(clock.nsecsElapsed() / 1e6);
    }
    tray.panel().hide();
    waitUntil([&] { return !tray.panel().window()->isVisible(); });

    // The built panel at rest, repainted whole.
    tray.panel().toggle();
    waitUntil(
        [&] { return tray.panel().state().expanded() && !tray.panel().window()->content()->isAnimating(); });
    std::vector<double> repaint;
    for (int i = 0; i < openings; ++i) {
        QElapsedTimer clock;
        clock.start();
        tray.panel().window()->repaint();
        repaint.push_back(clock.nsecsElapsed() / 1e6);
    }

    std::printf("%-52s %9s %9s %9s\n", "", "median", "min", "max");
    auto row = [](const char* name, const std::vector<double>& values) {
        std::printf("%-52s %7.2f ms %6.2f ms %6.2f ms\n", name, median(values),
                    *std::min_element(values.begin(), values.end()),
                    *std::max_element(values.begin(), values.end()));
    };
    row("toggle -> content built and window shown", built);
    row("toggle -> end of first painted frame", firstFrame);
    row("  of which the grab of the content (alone)", grab);
    row("repaint of the built panel at rest", repaint);
    std::printf("first frames that already include the expansion's grab: %d of %d\n", expandingFirstFrames,
                openings);
    std::printf("target: first painted frame within one 60 Hz frame (16.7 ms)\n");
    std::printf("load average after: %s\n", loadAverage().constData());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    TestSupport::requireIsolatedHome();
    // Each figure shows as it is measured, on a terminal or in a log.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    if (argc > 1 && QByteArray(argv[1]) == "refresh")
        return runLanding(argc - 1, argv + 1);
    if (argc > 1 && QByteArray(argv[1]) == "pictures")
        return runOpenings(argc - 1, argv + 1, true);
    return runOpenings(argc, argv, false);
}

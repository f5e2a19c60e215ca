// Which posts a refresh announces as breakouts, how many notifications that makes, and a history
// that keeps its order when the clock goes back.
#include "FakeGraph.h"
#include "base/DiagnosticLog.h"
#include "base/Paths.h"
#include "base/Settings.h"
#include "desktop/Keychain.h"
#include "history/History.h"
#include "history/Momentum.h"
#include "history/Trends.h"
#include "store/BreakoutNotice.h"
#include "store/Store.h"
#include "support/Async.h"
#include "support/FixedClock.h"
#include "support/GraphFixture.h"
#include "support/MustRun.h"
#include "support/NotificationServer.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTest>

#include <algorithm>
#include <cmath>

using TestSupport::await;

namespace {

constexpr qint64 kHour = 3600;
constexpr qint64 kDay = 24 * kHour;
constexpr qint64 kRefresh = 6 * kHour;
const QDateTime kNow(QDate(2026, 12, 16), QTime(12, 0), Qt::UTC);
// A step of `steps` that repeats the post's previous number.
constexpr double kFlat = -1;

void removeHistory()
{
    QDir folder(Paths::dataFolder());
    for (const QString& name :
         folder.entryList({QStringLiteral("history.sqlite*"), QStringLiteral("other.sqlite*")}, QDir::Files))
        folder.remove(name);
    DiagnosticLog::flush(); // lines still queued would land in the next test's log
    QFile::remove(DiagnosticLog::path());
}

// The account's usual views at an age: every earlier reel had as many.
qint64 usualAt(qint64 age)
{
    return 100 * age / kHour;
}

Post reel(const QString& id, const QDateTime& published, qint64 views)
{
    Post made;
    made.id = id;
    made.mediaType = QStringLiteral("VIDEO");
    made.timestamp = published;
    made.views = views;
    made.likes = 1;
    return made;
}

// Five reels a week apart, published 10 to 6 weeks ago, each refresh six-hourly from then until
// `until`, as the app writes them. No breakout was decided meanwhile, as with a file from before
// they were remembered.
void seedPeers(Trends& trends, const QDateTime& until)
{
    QList<QDateTime> published;
    for (int week = 10; week >= 6; --week)
        published.append(kNow.addDays(-7 * week));
    for (QDateTime at = published.first(); at <= until; at = at.addSecs(kRefresh)) {
        QList<Post> posts;
        for (qsizetype i = 0; i < published.size(); ++i) {
            if (published[i] <= at)
                posts.append(
                    reel(QStringLiteral("peer%1").arg(i), published[i], usualAt(published[i].secsTo(at))));
        }
        QVERIFY(trends.record("acct", at, posts, std::nullopt));
    }
}

QStringList diagnosticLines(const QString& containing)
{
    DiagnosticLog::flush();
    QFile log(DiagnosticLog::path());
    if (!log.open(QIODevice::ReadOnly))
        return {};
    QStringList found;
    for (const QString& line : QString::fromUtf8(log.readAll()).split(u'\n')) {
        if (line.contains(containing))
            found.append(line);
    }
    return found;
}

QString sampleScenarioPath()
{
    return QStringLiteral(TALLYWICK_SOURCE_DIR "/tools/fakegraph/scenarios/sample-40.json");
}

// The sample account with every post's views times `factor`.
QJsonObject grownScenario(double factor)
{
    QJsonObject scenario = FakeGraph::loadScenario(sampleScenarioPath());
    QJsonObject insights = scenario.value("insights").toObject();
    for (auto it = insights.begin(); it != insights.end(); ++it) {
        QJsonObject entry = it->toObject();
        QJsonObject metrics = entry.value("metrics").toObject();
        if (metrics.contains("views"))
            metrics.insert("views", qint64(metrics.value("views").toDouble() * factor));
        entry.insert("metrics", metrics);
        *it = entry;
    }
    scenario.insert("insights", insights);
    return scenario;
}

} // namespace

class BreakoutsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { TestSupport::requireIsolatedHome(); }

    void init()
    {
        removeHistory();
        QSettings(QStringLiteral("Tallywick"), QStringLiteral("Tallywick")).clear();
    }

    // One reel among five weeks-old peers. `history` is what the file holds of it from before
    // (multiples of the usual, six-hourly); `steps` are the running app's refreshes up to now,
    // each deciding breakouts, with a restart before the last where `restart` says so.
    void decision_data()
    {
        QTest::addColumn<qint64>("age"); // at now
        QTest::addColumn<QList<double>>("history");
        QTest::addColumn<QList<double>>("steps");
        QTest::addColumn<bool>("restart");
        QTest::addColumn<QList<int>>("told"); // breakouts at each step

        const QList<double> usual{1, 1, 1};
        QTest::newRow("young and grown") << 2 * kDay << usual << QList<double>{3.2} << false << QList<int>{1};
        QTest::newRow("young but flat")
            << 2 * kDay << QList<double>{1, 1, 3.2} << QList<double>{kFlat} << false << QList<int>{0};
        QTest::newRow("7 days old and grown")
            << 7 * kDay << usual << QList<double>{3.2} << false << QList<int>{1};
        QTest::newRow("9 days old and grown")
            << 9 * kDay << usual << QList<double>{3.2} << false << QList<int>{0};
        QTest::newRow("23 days old and flat for seven refreshes")
            << 23 * kDay << QList<double>{3.1, 3.1, 3.1, 3.1, 3.1, 3.1, 3.1} << QList<double>{kFlat} << false
            << QList<int>{0};
        QTest::newRow("first seen in this refresh")
            << 2 * kDay << QList<double>{} << QList<double>{3.2} << false << QList<int>{0};
        QTest::newRow("first seen, then grown within its threshold")
            << 2 * kDay << QList<double>{} << QList<double>{3.2, 3.6} << false << QList<int>{0, 0};
        QTest::newRow("first seen, then past a higher threshold")
            << 2 * kDay << QList<double>{} << QList<double>{3.2, 11} << false << QList<int>{0, 1};
        QTest::newRow("first seen right after a restart")
            << 2 * kDay << QList<double>{} << QList<double>{3.2} << true << QList<int>{0};
        QTest::newRow("grown after a restart, its history on disk")
            << 2 * kDay << usual << QList<double>{3.2} << true << QList<int>{1};
        QTest::newRow("told, then grown within its threshold")
            << 2 * kDay << usual << QList<double>{3.2, 3.6} << false << QList<int>{1, 0};
        QTest::newRow("told, then grown after a restart")
            << 2 * kDay << usual << QList<double>{3.2, 3.6} << true << QList<int>{1, 0};
        QTest::newRow("told, then past a higher threshold after a restart")
            << 2 * kDay << usual << QList<double>{3.2, 11} << true << QList<int>{1, 1};
    }
    void decision()
    {
        QFETCH(qint64, age);
        QFETCH(QList<double>, history);
        QFETCH(QList<double>, steps);
        QFETCH(bool, restart);
        QFETCH(QList<int>, told);

        const QDateTime published = kNow.addSecs(-age);
        const QDateTime firstStep = kNow.addSecs(-kRefresh * (steps.size() - 1));
        qint64 last = 0;
        const auto atMultiple = [&](const QDateTime& at, double multiple) {
            last = multiple == kFlat ? last : qint64(std::llround(multiple * usualAt(published.secsTo(at))));
            return reel(QStringLiteral("target"), published, last);
        };
        {
            Trends trends(History::defaultPath());
            seedPeers(trends, firstStep.addSecs(-kRefresh));
            for (qsizetype i = 0; i < history.size(); ++i) {
                const QDateTime at = firstStep.addSecs(-kRefresh * (history.size() - i));
                QVERIFY(trends.record("acct", at, {atMultiple(at, history[i])}, std::nullopt));
            }
        }
        auto trends = std::make_unique<Trends>(History::defaultPath());
        QList<int> found;
        for (qsizetype i = 0; i < steps.size(); ++i) {
            if (restart && i == steps.size() - 1)
                trends = std::make_unique<Trends>(History::defaultPath());
            const QDateTime at = firstStep.addSecs(kRefresh * i);
            const QList<Post> shown = {atMultiple(at, steps[i])};
            QVERIFY(trends->record("acct", at, shown, std::nullopt));
            QVERIFY(trends->state(shown, at).momentum.contains("target"));
            found.append(int(trends->breakouts(shown, at).size()));
        }
        QCOMPARE(found, told);
    }

    // Several posts at once are one notice: the one furthest above its usual, and the count.
    void severalAtOnceAreOneNotice_data()
    {
        QTest::addColumn<QList<double>>("multiples"); // of the posts grown past 1.5× in one refresh
        QTest::addColumn<QString>("summary");
        QTest::newRow("one") << QList<double>{3.1} << "Your reel is at 3.1× your usual at 6h — 1.9K views";
        QTest::newRow("two") << QList<double>{1.6, 3.1}
                             << "Your reel is at 3.1× your usual at 6h, and 1 more post is taking off";
        QTest::newRow("three") << QList<double>{2.0, 3.1, 1.7}
                               << "Your reel is at 3.1× your usual at 6h, and 2 more posts are taking off";
    }
    void severalAtOnceAreOneNotice()
    {
        QFETCH(QList<double>, multiples);
        QFETCH(QString, summary);
        const QDateTime before = kNow.addSecs(-kRefresh);
        QList<Post> first, grown;
        for (qsizetype i = 0; i < multiples.size(); ++i) {
            // A minute apart, all at 6h.
            const QDateTime published = kNow.addSecs(-6 * kHour - i * 60);
            const QString id = QStringLiteral("new%1").arg(i);
            first.append(reel(id, published, usualAt(published.secsTo(before))));
            grown.append(
                reel(id, published, qint64(std::llround(multiples[i] * usualAt(published.secsTo(kNow))))));
        }
        Trends trends(History::defaultPath());
        seedPeers(trends, before.addSecs(-kRefresh));
        QVERIFY(trends.record("acct", before, first, std::nullopt));
        QVERIFY(trends.breakouts(first, before).isEmpty());
        QVERIFY(trends.record("acct", kNow, grown, std::nullopt));
        const QList<Breakout> found = trends.breakouts(grown, kNow);
        QCOMPARE(found.size(), multiples.size());
        const std::optional<BreakoutNotice> notice = breakoutNotice(found);
        QVERIFY(notice);
        QCOMPARE(notice->others, multiples.size() - 1);
        QCOMPARE(notice->best.post.id, QStringLiteral("new%1").arg(multiples.indexOf(3.1)));
        QCOMPARE(notice->summary, summary);
        QVERIFY(!breakoutNotice({}));
    }

    // The whole way: weeks of history on disk, the sample account behind the fake Graph API with
    // every post grown since the last refresh. The four reels and posts of their first week that
    // are far above their usual make one notification; older ones and trial reels (no trial peers)
    // none; a restart tells nothing again.
    void oneNotificationForARefresh()
    {
        TestSupport::NotificationServer notifications;
        QVERIFY(notifications.registered());
        const QDateTime now(QDate(2025, 6, 2), QTime(19, 30), Qt::UTC);
        {
            // Three reels of weeks before, 2000 views at every age from 1 hour to 30 days.
            auto history = History::open(History::defaultPath(), History::Access::write);
            for (int i = 1; i <= 3; ++i) {
                const Post earlier = reel(QStringLiteral("earlier%1").arg(i), now.addDays(-30 - 7 * i), 2000);
                for (qint64 age = kHour; age <= 30 * kDay; age += kRefresh)
                    QVERIFY(
                        history->record("@tallywick.demo", earlier.timestamp.addSecs(age), {earlier}, {}));
            }
        }
        FakeGraph server(grownScenario(0.1));
        QVERIFY(TestSupport::serve(server));
        QVERIFY(await(Keychain::save(QStringLiteral("IGAAtest-token"))));
        {
            Store store(false);
            {
                // The refresh before: every post seen, below 1.5× and so not yet at any threshold.
                const TestSupport::FixedClock clock(now.addSecs(-kHour));
                await(store.refresh());
                QVERIFY(!store.errorMessage());
            }
            const TestSupport::FixedClock clock(now);
            server.setScenario(grownScenario(1.0));
            await(store.refresh());
            QTRY_COMPARE(notifications.summaries.size(), 1);
            // 44113 views at 4 days against the usual 2000.
            QCOMPARE(notifications.summaries.first(),
                     QString("Your reel is at 22× your usual at 4d, and 3 more posts are taking off"));
            const auto best = std::find_if(store.posts().begin(), store.posts().end(),
                                           [](const Post& post) { return post.id == u"17900000000041107"; });
            QVERIFY(best != store.posts().end());
            QCOMPARE(notifications.bodies.first(), best->caption);
        }
        Store restarted(false);
        const TestSupport::FixedClock clock(now.addSecs(900));
        server.setScenario(grownScenario(1.05));
        await(restarted.refresh());
        QVERIFY(!restarted.errorMessage());
        QVERIFY(!restarted.trends().momentum.isEmpty());
        QCoreApplication::processEvents();
        QCOMPARE(notifications.summaries.size(), 1);
    }

    // A refresh with its clock set back: its samples are left out, the curve keeps its order, a
    // later post's momentum is what it would have been without it, and the log says so once.
    void aBackwardsSampleIsLeftOut_data()
    {
        QTest::addColumn<qint64>("back"); // how far before the newest refresh the clock goes
        QTest::newRow("between two samples") << 3 * kHour;
        QTest::newRow("before every sample") << 3 * kDay;
        QTest::newRow("a second") << qint64(1);
    }
    void aBackwardsSampleIsLeftOut()
    {
        QFETCH(qint64, back);
        const QDateTime published = kNow.addDays(-2);
        const QDateTime newest = kNow.addSecs(-kRefresh);
        const QString other = Paths::dataFolder() + QStringLiteral("/other.sqlite");
        // The same refreshes in both files; only the first has them from a clock set back.
        {
            Trends jumped(History::defaultPath());
            Trends steady(other);
            seedPeers(jumped, newest);
            seedPeers(steady, newest);
            for (QDateTime at = published; at <= newest; at = at.addSecs(kRefresh)) {
                const Post target = reel("target", published, usualAt(published.secsTo(at)));
                QVERIFY(jumped.record("acct", at, {target}, 100));
                QVERIFY(steady.record("acct", at, {target}, 100));
            }
            // Three refreshes behind the clock, each with higher numbers than the newest kept.
            for (int i = 0; i < 3; ++i) {
                const QDateTime at = newest.addSecs(-back - 2 + i);
                const Post target = reel("target", published, 9'000'000 + i);
                QString problem;
                QVERIFY2(jumped.record("acct", at, {target}, 200 + i, &problem), qPrintable(problem));
                QVERIFY(jumped.breakouts({target}, at).isEmpty());
            }
        }
        QCOMPARE(diagnosticLines("clock is behind").size(), 1);

        // After a restart, which reads the curves from the file.
        Trends jumped(History::defaultPath());
        Trends steady(other);
        const Post now = reel("target", published, usualAt(published.secsTo(kNow)));
        const Post later = reel("later", kNow.addSecs(-12 * kHour), 1500);
        QVERIFY(jumped.record("acct", kNow, {now, later}, 101));
        QVERIFY(steady.record("acct", kNow, {now, later}, 101));
        const TrendState state = jumped.state({now, later}, kNow);
        QCOMPARE(state, steady.state({now, later}, kNow));
        const QList<std::pair<qint64, qint64>> curve = state.curves.value("target");
        const auto byValue = [](const auto& a, const auto& b) { return a.second < b.second; };
        QVERIFY(std::is_sorted(curve.begin(), curve.end(), byValue));
        QCOMPARE(curve.size(), 9);
        QCOMPARE(curve.last(), std::pair(published.secsTo(kNow), now.views.value()));
        QCOMPARE(state.followersDay, std::optional<qint64>(1));
        QVERIFY(state.momentum.contains("later"));

        // The files hold the same rows.
        auto file = History::open(History::defaultPath(), History::Access::read);
        auto reference = History::open(other, History::Access::read);
        QCOMPARE(file->followers(), reference->followers());
        const auto samplesOf = [](const History& history) {
            QList<QList<HistorySample>> all;
            for (const PostHistory& post : history.posts())
                all.append(post.samples);
            return all;
        };
        QCOMPARE(samplesOf(*file), samplesOf(*reference));
    }

    // Told again only after the clock had caught up and then went back once more.
    void eachJumpIsToldOnce()
    {
        Trends trends(History::defaultPath());
        const Post shown = reel("a", kNow.addDays(-1), 10);
        QVERIFY(trends.record("acct", kNow, {shown}, std::nullopt));
        for (int i = 0; i < 3; ++i)
            QVERIFY(trends.record("acct", kNow.addSecs(-kHour + i * 60), {shown}, std::nullopt));
        QCOMPARE(diagnosticLines("clock is behind").size(), 1);
        QVERIFY(trends.record("acct", kNow.addSecs(kHour), {shown}, std::nullopt));
        QVERIFY(trends.record("acct", kNow.addSecs(30 * 60), {shown}, std::nullopt));
        QCOMPARE(diagnosticLines("clock is behind").size(), 2);
        QVERIFY2(diagnosticLines("clock is behind").last().contains("of 1 post ("),
                 qPrintable(diagnosticLines("clock is behind").last()));
    }
};

QTEST_MAIN(BreakoutsTest)
#include "tst_breakouts.moc"

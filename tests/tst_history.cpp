/*
 * Exercises the history of post and follower numbers from its SQLite file up to what the viewer
 * sees: storing, thinning, migration and recovery, then same-age momentum, breakout notices, the
 * exported CSV and JSON, and the panel's hero. Helpers build posts and peers at fixed times, and
 * each test drives History, Trends or a Store against them, or runs the real binary with --export
 * as a second process. The tests share one history file and one settings store on disk, so init()
 * empties both before each test and each data row. A History or Trends is often put in an inner
 * scope so that it closes before another reader, process or "restart" opens the same file.
 */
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
#include "support/SmallDisk.h"
#include "support/TestEnvironment.h"
#include "views/Hero.h"
#include "views/PanelView.h"
#include "views/Render.h"
#include "views/Theme.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QSettings>
#include <QTest>

#include <sqlite3.h>

using TestSupport::await;

namespace {

// Times and ages are whole seconds throughout; the tests write offsets as multiples of these two.
constexpr qint64 kHour = 3600;
constexpr qint64 kDay = 24 * kHour;
// A fixed noon in UTC, so that ages and buckets do not depend on the day or time zone of the run.
const QDateTime kNow(QDate(2026, 12, 16), QTime(12, 0), Qt::UTC);

// Views are optional because a post without them must stay apart from one with 0 views;
// std::nullopt stands for "not reported".
Post post(const QString& id, const QDateTime& published, std::optional<qint64> views, qint64 likes = 10,
          bool trial = false)
{
    Post made;
    made.id = id;
    made.mediaType = QStringLiteral("VIDEO");
    made.timestamp = published;
    made.views = views;
    made.likes = likes;
    made.isTrial = trial;
    return made;
}

// An earlier post that had `first` views at `firstAge` hours and `second` at `secondAge`.
PostHistory peer(const QString& id, qint64 published, qint64 firstAge, qint64 first, qint64 secondAge,
                 qint64 second, bool trial = false)
{
    // Samples go in by rising time, so callers give the smaller age first. An age between the two
    // has to be interpolated: 400 views at 4h and 800 at 8h make 600 at 6h.
    PostHistory made{
        .id = id, .kind = QStringLiteral("VIDEO"), .isTrial = trial, .published = published, .samples = {}};
    made.samples.append(HistorySample{.time = published + firstAge * kHour, .views = first, .likes = 1});
    made.samples.append(HistorySample{.time = published + secondAge * kHour, .views = second, .likes = 2});
    return made;
}

// Asked anew on each call and not kept in a constant, because some tests point XDG_DATA_HOME
// elsewhere halfway and the path must follow.
QString historyPath()
{
    return History::defaultPath();
}

// The wildcard takes SQLite's -wal and -shm companions and the damaged-* copies along with the
// main file. A leftover journal beside a new database, or an old copy in the count of moved files,
// would spoil the next test.
void removeHistory()
{
    QDir folder(Paths::dataFolder());
    for (const QString& name :
         folder.entryList({QStringLiteral("history.sqlite*")}, QDir::Files | QDir::Hidden))
        folder.remove(name);
}

QString sampleScenarioPath()
{
    return QStringLiteral(TALLYWICK_SOURCE_DIR "/tools/fakegraph/scenarios/sample-40.json");
}

// The sample account with every post's views and likes times `factor`.
QJsonObject grownScenario(double factor)
{
    // QJsonObject hands out values, not references, so each level is taken out, changed and put
    // back: metrics into entry, entry into insights, insights into the scenario.
    QJsonObject scenario = FakeGraph::loadScenario(sampleScenarioPath());
    QJsonObject insights = scenario.value("insights").toObject();
    for (auto it = insights.begin(); it != insights.end(); ++it) {
        QJsonObject entry = it->toObject();
        QJsonObject metrics = entry.value("metrics").toObject();
        // An entry without views stays without them, so an absent count does not turn into 0. The
        // product is cut to whole views: 11875 × 0.45 = 5343.75 becomes 5343.
        if (metrics.contains("views"))
            metrics.insert("views", qint64(metrics.value("views").toDouble() * factor));
        entry.insert("metrics", metrics);
        *it = entry;
    }
    scenario.insert("insights", insights);
    return scenario;
}

// The sample account behind the fake Graph API and signed in. Its newest reel (11875 views) is 6
// hours old at `now`; the history holds three earlier reels that had some 6000 at that age.
struct SixHourReel {
    // Declared before `now`, which is computed from it; members are initialised in order of
    // declaration.
    const QDateTime published{QDate(2025, 6, 2), QTime(13, 30), Qt::UTC};
    const QDateTime now = published.addSecs(6 * kHour);
    FakeGraph server{FakeGraph::loadScenario(sampleScenarioPath())};

    // False when a step fails.
    bool setUp()
    {
        {
            // The inner block closes this writer before a Store works on the same file. The
            // account name has to be the one the signed-in Store records under, since a record for
            // another account drops what was stored.
            auto history = History::open(historyPath(), History::Access::write);
            for (int i = 1; i <= 3; ++i) {
                // Each earlier reel gets 5000 views at 5h and 7000 at 7h, so its interpolated
                // count at 6h is 6000. The newest reel's 11875 is then 11875 / 6000 ≈ 1.98 times
                // the usual, shown as 2.0×.
                Post earlier = post(QStringLiteral("earlier%1").arg(i), published.addDays(-10 * i), 5000);
                if (!history->record("@tallywick.demo", earlier.timestamp.addSecs(5 * kHour), {earlier}, {}))
                    return false;
                earlier.views = 7000;
                if (!history->record("@tallywick.demo", earlier.timestamp.addSecs(7 * kHour), {earlier}, {}))
                    return false;
            }
        }
        // The token is saved only once the fake server is up, and a failure of either step reaches
        // the caller's QVERIFY.
        return TestSupport::serve(server) && await(Keychain::save(QStringLiteral("IGAAtest-token")));
    }
};

// The default status of -1 marks a run that did not finish; the tests expect 0, 1 or 2, so it
// fails their comparison.
struct Exported {
    int status = -1;
    QByteArray out;
    QByteArray err;
};

// Runs the built binary as a separate process, so the export sees only what has reached the file,
// as a user's own call would. The child inherits this process's environment, including a data
// folder set by ScopedEnvironment.
Exported runExport(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral(TALLYWICK_BINARY), QStringList{QStringLiteral("--export")} + arguments);
    // Also false when the binary cannot be started, so a missing program and a hang of a minute
    // both give the -1 status.
    if (!process.waitForFinished(60'000))
        return {};
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

// The CSV's rows as column name to cell, the header left out.
QList<QHash<QString, QString>> csvRows(const QByteArray& csv)
{
    // Splits at every comma and knows nothing of quotes, so it fits only exports whose cells hold
    // no comma or line break. The test with an id of "p,1" looks at the raw bytes instead.
    QList<QByteArray> lines = csv.split('\n');
    // The final line break leaves an empty piece after the split, which would otherwise count as a
    // row.
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    QList<QHash<QString, QString>> rows;
    if (lines.isEmpty())
        return rows;
    const QStringList header = QString::fromUtf8(lines.takeFirst()).split(u',');
    for (const QByteArray& line : lines) {
        const QStringList cells = QString::fromUtf8(line).split(u',');
        QHash<QString, QString> row;
        // A line with fewer cells than the header just lacks the last columns, and value() then
        // gives an empty string for them.
        for (qsizetype i = 0; i < header.size() && i < cells.size(); ++i)
            row.insert(header[i], cells[i]);
        rows.append(row);
    }
    return rows;
}

} // namespace

// Qt Test runs these slots in order of declaration, and a slot ending in _data supplies the rows
// for the test of the same name. Tests must not lean on each other's files, since init() runs
// between them and between rows.
class HistoryTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this once, ahead of the first init(), so the requirement on the home folder
    // comes before anything is deleted there.
    void initTestCase() { TestSupport::requireIsolatedHome(); }

    void init()
    {
        // Clearing the settings too keeps a switch set by one row, such as the breakout notices
        // turned off, from reaching the next.
        removeHistory();
        QSettings(QStringLiteral("Tallywick"), QStringLiteral("Tallywick")).clear();
    }

    void fileIsPrivateAndInWalMode()
    {
        auto history = History::open(historyPath(), History::Access::write);
        QVERIFY(history);
        // The write has to come before the checks and `history` has to stay open through them:
        // SQLite makes the -wal file when it is needed and removes it when the last connection
        // closes.
        QVERIFY(history->record("acct", kNow, {post("a", kNow.addSecs(-kHour), 100)}, 5));
        QCOMPARE(TestSupport::modeOf(historyPath()), 0600);
        QCOMPARE(TestSupport::modeOf(Paths::dataFolder()), 0700);
        QCOMPARE(TestSupport::modeOf(historyPath() + "-wal"), 0600);
        sqlite3* raw = nullptr;
        // A second, plain connection asks for the mode. WAL is a property kept in the database
        // file, so the answer shows what is stored there and not a setting of History's own
        // connection.
        QCOMPARE(sqlite3_open_v2(QFile::encodeName(historyPath()), &raw, SQLITE_OPEN_READONLY, nullptr),
                 SQLITE_OK);
        sqlite3_stmt* query = nullptr;
        sqlite3_prepare_v2(raw, "PRAGMA journal_mode", -1, &query, nullptr);
        QCOMPARE(sqlite3_step(query), SQLITE_ROW);
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(query, 0))), QByteArray("wal"));
        // After the text has been copied into a QByteArray, since the column pointer dies with the
        // statement, and before the close, which SQLite refuses while a statement is open.
        sqlite3_finalize(query);
        sqlite3_close(raw);
    }

    void absentNumbersStayAbsent()
    {
        auto history = History::open(historyPath(), History::Access::write);
        // A picture with no views, 42 likes and 3 saves: known and unknown numbers side by side in
        // one sample.
        Post image = post("image", kNow.addSecs(-kDay), std::nullopt, 42);
        image.saves = 3;
        QVERIFY(history->record("acct", kNow, {image}, std::nullopt));
        const QList<PostHistory> stored = history->posts();
        QCOMPARE(stored.size(), 1);
        const HistorySample& sample = stored.first().samples.first();
        // Tests for an empty optional, not for 0. A missing count read back as 0 would enter
        // curves and medians as a real measurement.
        QVERIFY(!sample.views);
        QVERIFY(!sample.reach);
        QVERIFY(!sample.skipRate);
        QCOMPARE(sample.saves, std::optional<qint64>(3));
        QCOMPARE(sample.likes, std::optional<qint64>(42));
        // A refresh without a follower count leaves no follower row at all.
        QVERIFY(history->followers().isEmpty());
    }

    void compaction_data()
    {
        // Ages fall from left to right, so the refreshes are recorded oldest first, and `kept`
        // lists the survivors in that same order.
        QTest::addColumn<QList<qint64>>("ages"); // seconds before now of each refresh
        QTest::addColumn<QList<qint64>>("kept");
        const qint64 m = 60;
        QTest::newRow("the last week keeps everything")
            << QList<qint64>{6 * kDay, 15 * m, 0} << QList<qint64>{6 * kDay, 15 * m, 0};
        // Ages 10d+45m, 10d+30m, 10d+15m, 10d lie in two hours (10d is an hour's start): the
        // newest of each hour stays.
        QTest::newRow("hourly after a week")
            << QList<qint64>{10 * kDay + 45 * m, 10 * kDay + 30 * m, 10 * kDay + 15 * m, 10 * kDay}
            << QList<qint64>{10 * kDay + 15 * m, 10 * kDay};
        // With `now` at midnight the first three fall on one calendar day, at 14:00, 19:00 and
        // 23:00, and only the 23:00 one stays. The sample of 95 days is alone on its day.
        QTest::newRow("daily after 90 days") << QList<qint64>{100 * kDay + 10 * kHour, 100 * kDay + 5 * kHour,
                                                              100 * kDay + 1 * kHour, 95 * kDay}
                                             << QList<qint64>{100 * kDay + 1 * kHour, 95 * kDay};
        // One sample on either side of the 90-day and 7-day borders. Each is alone in its bucket,
        // so all of them have to survive.
        QTest::newRow("the bands do not reach into each other")
            << QList<qint64>{91 * kDay, 89 * kDay, 8 * kDay, 6 * kDay}
            << QList<qint64>{91 * kDay, 89 * kDay, 8 * kDay, 6 * kDay};
    }
    void compaction()
    {
        QFETCH(QList<qint64>, ages);
        QFETCH(QList<qint64>, kept);
        auto history = History::open(historyPath(), History::Access::write);
        // Midnight, so that day and hour buckets start on round ages.
        const QDateTime now(QDate(2026, 12, 16), QTime(0, 0), Qt::UTC);
        // Published 200 days back, before the oldest refresh in the rows, so no sample predates
        // its post.
        const Post item = post("p", now.addSecs(-200 * kDay), 1);
        // A second post in the same refreshes, a little later each time: each post's buckets are its own.
        const Post other = post("q", now.addSecs(-199 * kDay), 2);
        for (qint64 age : ages) {
            // The follower count is the age itself, so the counts left after compaction tell which
            // refreshes survived.
            QVERIFY(history->record("acct", now.addSecs(-age), {item}, age));
            // Recorded 60 seconds after the first post's sample. Buckets shared between posts
            // would let this later sample push out the other post's; no follower count is passed,
            // so that series has one row per refresh.
            QVERIFY(history->record("acct", now.addSecs(-age + 60), {other}, std::nullopt));
        }
        QVERIFY(history->compact(now));
        const QList<PostHistory> stored = history->posts();
        QCOMPARE(stored.size(), 2);
        for (const PostHistory& each : stored) {
            // Takes the minute back out: a sample for age 900 was stored at now - 840, and 840 +
            // 60 is 900 again, so both posts compare with the same list.
            const qint64 shift = each.id == u"q" ? 60 : 0;
            QList<qint64> keptAges;
            for (const HistorySample& sample : each.samples)
                keptAges.append(now.toSecsSinceEpoch() - sample.time + shift);
            QCOMPARE(keptAges, kept);
        }
        // The follower series is thinned by the same bands as the posts.
        QList<qint64> followerAges;
        for (const FollowerSample& sample : history->followers())
            followerAges.append(sample.count);
        QCOMPARE(followerAges, kept);
    }

    void sameAgeMedian_data()
    {
        QTest::addColumn<QList<PostHistory>>("earlier");
        QTest::addColumn<bool>("trial");
        QTest::addColumn<double>("expected"); // 0: no reading
        // The post under test is 6 hours old at kNow, and `before` puts the peers at least ten
        // days ahead of it.
        const qint64 published = kNow.toSecsSinceEpoch() - 6 * kHour;
        const qint64 before = published - 10 * kDay;
        // The post has 2000 views at 6h.
        QTest::newRow("interpolated between samples")
            << QList<PostHistory>{peer("a", before, 4, 400, 8, 800),
                                  peer("b", before - kDay, 5, 1000, 7, 1000),
                                  peer("c", before - 2 * kDay, 6, 2000, 9, 3000)}
            << false << 2000.0 / 1000.0; // a: 600, b: 1000, c: 2000
        // The same peers without c: a reading needs at least three.
        QTest::newRow("two peers are too few")
            << QList<PostHistory>{peer("a", before, 4, 400, 8, 800),
                                  peer("b", before - kDay, 5, 1000, 7, 1000)}
            << false << 0.0;
        // Peer c was first seen at 7h, so nothing is known of it at 6h. Its count is not extended
        // backwards, which leaves two peers.
        QTest::newRow("a peer without history at that age does not count")
            << QList<PostHistory>{peer("a", before, 4, 400, 8, 800),
                                  peer("b", before - kDay, 5, 1000, 7, 1000),
                                  peer("c", before - 2 * kDay, 7, 2000, 9, 3000)}
            << false << 0.0;
        // Five peers in all, but only two are trial reels like the post, so there is no reading.
        QTest::newRow("trial reels only against trial reels")
            << QList<PostHistory>{peer("a", before, 4, 400, 8, 800),
                                  peer("b", before - kDay, 5, 1000, 7, 1000),
                                  peer("c", before - 2 * kDay, 6, 2000, 9, 3000),
                                  peer("t1", before, 5, 100, 7, 100, true),
                                  peer("t2", before, 5, 200, 7, 200, true)}
            << true << 0.0;
        // The ordinary reel a is left aside; the median of 100, 200 and 500 is 200, and 2000 / 200
        // gives 10.
        QTest::newRow("trial reels among themselves")
            << QList<PostHistory>{peer("a", before, 4, 400, 8, 800), peer("t1", before, 5, 100, 7, 100, true),
                                  peer("t2", before, 5, 200, 7, 200, true),
                                  peer("t3", before, 5, 500, 7, 500, true)}
            << true << 2000.0 / 200.0;
        // The third peer covers the age of 6h but was published an hour after the post, so it is
        // not part of its past and only two count.
        QTest::newRow("later posts are no peers")
            << QList<PostHistory>{peer("a", before, 4, 400, 8, 800),
                                  peer("b", before - kDay, 5, 1000, 7, 1000),
                                  peer("later", published + kHour, 5, 9000, 7, 9000)}
            << false << 0.0;
        // Three valid peers, yet dividing by their median of 0 would give no usable multiple.
        QTest::newRow("a median of 0 says nothing")
            << QList<PostHistory>{peer("a", before, 4, 0, 8, 0), peer("b", before, 4, 0, 8, 0),
                                  peer("c", before, 4, 0, 8, 0)}
            << false << 0.0;
    }
    void sameAgeMedian()
    {
        QFETCH(QList<PostHistory>, earlier);
        QFETCH(bool, trial);
        QFETCH(double, expected);
        const Post now = post("now", kNow.addSecs(-6 * kHour), 2000, 10, trial);
        const auto reading = Momentum::reading(now, kNow.toSecsSinceEpoch(), earlier);
        // 0 is the table's mark for "no reading" and is written there as a literal, so the exact
        // comparison of doubles holds.
        if (expected == 0) {
            QVERIFY(!reading);
            return;
        }
        QVERIFY(reading);
        QCOMPARE(reading->multiple, expected);
        // The age comes back in seconds; the text "6h" is made from it later.
        QCOMPARE(reading->age, 6 * kHour);
    }

    void thresholds_data()
    {
        QTest::addColumn<double>("multiple");
        QTest::addColumn<QList<double>>("announced");
        QTest::addColumn<double>("expected"); // 0: none
        QTest::newRow("below") << 1.49 << QList<double>{} << 0.0;
        QTest::newRow("exactly 1.5") << 1.5 << QList<double>{} << 1.5;
        // 2.9 is past 1.5, which has been announced, and short of 3, so nothing is new.
        QTest::newRow("once") << 2.9 << QList<double>{1.5} << 0.0;
        QTest::newRow("then 3") << 3.0 << QList<double>{1.5} << 3.0;
        // 12 passes 1.5, 3 and 10 at once. Only the highest is returned, so one refresh leads to
        // one notice and not three.
        QTest::newRow("a jump names the highest") << 12.0 << QList<double>{} << 10.0;
        QTest::newRow("all done") << 50.0 << QList<double>{1.5, 3, 10} << 0.0;
    }
    void thresholds()
    {
        QFETCH(double, multiple);
        QFETCH(QList<double>, announced);
        QFETCH(double, expected);
        const auto found = Momentum::newThreshold(multiple, announced);
        // "None" is turned into 0 to fit the table; no threshold has that value.
        QCOMPARE(found.value_or(0), expected);
    }

    // The notice names the post as the viewer knows it: a trial reel is one whatever its media type.
    void breakoutNamesWhatThePostIs_data()
    {
        QTest::addColumn<QString>("mediaType");
        QTest::addColumn<bool>("isTrial");
        // Whether the post has a view count. Without one the notice falls back to likes, as the
        // picture and carousel rows expect.
        QTest::addColumn<bool>("views");
        QTest::addColumn<QString>("start");
        QTest::newRow("reel") << "VIDEO" << false << true << "Your reel is at 2.1×";
        QTest::newRow("trial reel") << "VIDEO" << true << true << "Your trial reel is at 2.1×";
        QTest::newRow("picture") << "IMAGE" << false << false << "Your post is at 2.1×";
        QTest::newRow("carousel") << "CAROUSEL_ALBUM" << false << false << "Your post is at 2.1×";
    }

    void breakoutNamesWhatThePostIs()
    {
        QFETCH(QString, mediaType);
        QFETCH(bool, isTrial);
        QFETCH(bool, views);
        QFETCH(QString, start);
        Breakout breakout;
        breakout.post.mediaType = mediaType;
        breakout.post.isTrial = isTrial;
        // Set in every row, so the two reels also show that views win over likes when both are
        // there.
        breakout.post.likes = 7;
        if (views)
            breakout.post.views = 2100;
        // The value follows the same choice as the post: 2100 views, printed as 2.1K, or 7 likes.
        breakout.reading =
            Momentum::Reading{.multiple = 2.1, .age = 6 * kHour, .value = views ? 2100 : 7, .peers = 3};
        const QString summary = breakoutSummary(breakout);
        QVERIFY2(summary.startsWith(start), qPrintable(summary));
        QVERIFY2(summary.endsWith(views ? QStringLiteral("at 6h — 2.1K views")
                                        : QStringLiteral("at 6h — 7 likes")),
                 qPrintable(summary));
    }

    // Three earlier reels with 1000 views at 6h, a new one grown to 2100 at 6h: announced once, not
    // again on the next refresh nor after a restart.
    void breakoutOnceAcrossRestarts()
    {
        // Listed oldest first, so the loop below records refreshes in rising time.
        const QList<Post> earlier = {post("e1", kNow.addDays(-30), 0), post("e2", kNow.addDays(-20), 0),
                                     post("e3", kNow.addDays(-10), 0)};
        {
            Trends trends(historyPath());
            for (int i = 0; i < 3; ++i) {
                const QDateTime published = earlier[i].timestamp;
                for (qint64 hours : {5, 7}) {
                    Post then = earlier[i];
                    // 800 at 5h and 1200 at 7h, so the interpolated usual is 1000 at 6h.
                    then.views = hours == 5 ? 800 : 1200;
                    QVERIFY(trends.record("acct", published.addSecs(hours * kHour), {then}, std::nullopt));
                }
            }
            // An hour ago the new reel was 5h old with 900 views against a usual of 800, about
            // 1.1×, so nothing is announced yet.
            const QList<Post> before = {post("new", kNow.addSecs(-6 * kHour), 900)};
            QVERIFY(trends.record("acct", kNow.addSecs(-kHour), before, std::nullopt));
            QVERIFY(trends.breakouts(before, kNow.addSecs(-kHour)).isEmpty());
            const QList<Post> shown = {post("new", kNow.addSecs(-6 * kHour), 2100)};
            QVERIFY(trends.record("acct", kNow, shown, std::nullopt));
            const TrendState state = trends.state(shown, kNow);
            QVERIFY(state.momentum.contains("new"));
            QCOMPARE(state.momentum.value("new").multiple, 2.1);
            // This call does more than read: it also stores the threshold it returns, which is why
            // the same call a few lines on gives nothing.
            const QList<Breakout> first = trends.breakouts(shown, kNow);
            QCOMPARE(first.size(), 1);
            QCOMPARE(first.first().threshold, 1.5);
            QCOMPARE(breakoutSummary(first.first()),
                     QString("Your reel is at 2.1× your usual at 6h — 2.1K views"));
            QVERIFY(trends.breakouts(shown, kNow).isEmpty());
        }
        // The first Trends is gone with its scope, so what was announced can only come from the
        // file.
        Trends restarted(historyPath());
        // At 6h 15m the usual is 800 + 400 × 1.25 / 2 = 1050 and 2150 is about 2.0×: still past
        // 1.5, which is already told, and short of 3.
        const QList<Post> shown = {post("new", kNow.addSecs(-6 * kHour), 2150)};
        QVERIFY(restarted.record("acct", kNow.addSecs(900), shown, std::nullopt));
        QVERIFY(restarted.breakouts(shown, kNow.addSecs(900)).isEmpty());
        // 3× is a new threshold, and 1.5× is not told again.
        const QList<Post> higher = {post("new", kNow.addSecs(-6 * kHour), 3500)};
        // At 6h 30m the usual is 1100, so 3500 views make about 3.2×.
        QVERIFY(restarted.record("acct", kNow.addSecs(1800), higher, std::nullopt));
        const QList<Breakout> next = restarted.breakouts(higher, kNow.addSecs(1800));
        QCOMPARE(next.size(), 1);
        QCOMPARE(next.first().threshold, 3.0);
    }

    void anotherAccountNeverMixes()
    {
        auto history = History::open(historyPath(), History::Access::write);
        QVERIFY(history->record("first", kNow.addSecs(-kHour), {post("a", kNow.addDays(-1), 5)}, 10));
        // Gives the first account an announced threshold too, so the last check covers that as
        // well as posts and counts.
        QVERIFY(history->markAnnounced("a", 1.5));
        // Recording under another name is itself the switch: the first account's rows go and the
        // new refresh starts the history afresh.
        QVERIFY(history->record("second", kNow, {post("b", kNow.addDays(-1), 7)}, 20));
        QCOMPARE(history->account(), QString("second"));
        const QList<PostHistory> posts = history->posts();
        QCOMPARE(posts.size(), 1);
        QCOMPARE(posts.first().id, QString("b"));
        QCOMPARE(history->followers(), (QList<FollowerSample>{{kNow.toSecsSinceEpoch(), 20}}));
        QVERIFY(history->announced("a").isEmpty());
    }

    void clearRemovesEverything()
    {
        Trends trends(historyPath());
        QVERIFY(trends.record("acct", kNow, {post("a", kNow.addDays(-1), 5)}, 10));
        QVERIFY(trends.clear());
        // Read through a History of its own while `trends` is still alive, so the check is of what
        // is on disk and not of what `trends` holds in memory.
        auto history = History::open(historyPath(), History::Access::read);
        QVERIFY(history);
        QVERIFY(history->posts().isEmpty());
        QVERIFY(history->followers().isEmpty());
        QVERIFY(history->account().isEmpty());
    }

    void migrationFromVersion1()
    {
        // sqlite3_open makes a missing file but not a missing folder, and init() may have been the
        // only thing to run so far.
        QVERIFY(PrivateFileFolder());
        sqlite3* raw = nullptr;
        QCOMPARE(sqlite3_open(QFile::encodeName(historyPath()), &raw), SQLITE_OK);
        // The schema and one row per table as version 1 had them. It has no place for announced
        // thresholds, and user_version = 1 tells History which steps are still to be done. The
        // sample mixes numbers and NULLs to show that both come through.
        const char* version1 = R"(
CREATE TABLE meta(key TEXT PRIMARY KEY, value TEXT NOT NULL);
CREATE TABLE posts(id INTEGER PRIMARY KEY, media_id TEXT NOT NULL UNIQUE, kind TEXT NOT NULL,
  trial INTEGER NOT NULL, published INTEGER NOT NULL);
CREATE TABLE samples(post INTEGER NOT NULL REFERENCES posts(id) ON DELETE CASCADE, time INTEGER NOT NULL,
  views INTEGER, likes INTEGER, comments INTEGER, reach INTEGER, saves INTEGER, shares INTEGER,
  skip_rate REAL, PRIMARY KEY(post, time)) WITHOUT ROWID;
CREATE TABLE followers(time INTEGER PRIMARY KEY, count INTEGER NOT NULL);
INSERT INTO meta VALUES('account', 'acct');
INSERT INTO posts VALUES(1, 'old', 'VIDEO', 0, 1000);
INSERT INTO samples VALUES(1, 2000, 50, 5, 1, NULL, NULL, NULL, 33.5);
INSERT INTO followers VALUES(2000, 99);
PRAGMA user_version = 1;
)";
        QCOMPARE(sqlite3_exec(raw, version1, nullptr, nullptr, nullptr), SQLITE_OK);
        // Closed so that the migration has the file to itself.
        sqlite3_close(raw);

        auto history = History::open(historyPath(), History::Access::write);
        QVERIFY(history);
        QCOMPARE(history->account(), QString("acct"));
        const QList<PostHistory> posts = history->posts();
        QCOMPARE(posts.size(), 1);
        QCOMPARE(posts.first().samples.first().views, std::optional<qint64>(50));
        QCOMPARE(posts.first().samples.first().skipRate, std::optional<double>(33.5));
        QCOMPARE(history->followers().size(), 1);
        // What version 2 added works on the old rows.
        QVERIFY(history->markAnnounced("old", 1.5));
        QCOMPARE(history->announced("old"), QList<double>{1.5});
        // Closes the writer, so the reopened reader meets a file already migrated and takes the
        // threshold from disk.
        history.reset();
        auto again = History::open(historyPath(), History::Access::read);
        QVERIFY(again);
        QCOMPARE(again->announced("old"), QList<double>{1.5});
    }

    void damagedFileIsMovedAside_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("not a database") << QByteArray(8192, 'x');
        // The lengths are given because the 16-byte signature ends in a NUL, at which a plain C
        // string would stop. The signature is right but what follows is no valid header, so a look
        // at the first bytes alone would take this for a database.
        QTest::newRow("a truncated header") << QByteArray("SQLite format 3\0", 16) + QByteArray(100, '\xff');
    }
    void damagedFileIsMovedAside()
    {
        QFETCH(QByteArray, content);
        QVERIFY(PrivateFileFolder());
        QFile file(historyPath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();

        // Opening for writing still succeeds: the damaged file is renamed and a new one takes its
        // place, which the record below then uses.
        auto history = History::open(historyPath(), History::Access::write);
        QVERIFY(history);
        QVERIFY(history->record("acct", kNow, {post("a", kNow.addDays(-1), 5)}, 1));
        const QStringList aside =
            QDir(Paths::dataFolder()).entryList({QStringLiteral("history.sqlite.damaged-*")}, QDir::Files);
        QCOMPARE(aside.size(), 1);
        QFile kept(Paths::dataFolder() + u'/' + aside.first());
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), content); // nothing of the old file is lost
        // Flushed first, so the message is in the log file by the time it is read.
        DiagnosticLog::flush();
        QFile log(DiagnosticLog::path());
        QVERIFY(log.open(QIODevice::ReadOnly));
        QVERIFY(log.readAll().contains("history file damaged"));
    }

    // A whole file that cannot be read this moment stays where it is, untouched; the refresh after
    // the obstacle has gone keeps its numbers in it again.
    void aWholeFileThatCannotBeReadStays_data()
    {
        // For the two link rows the value is also the suffix of the file name that the link
        // occupies.
        QTest::addColumn<QString>("obstacle");
        QTest::newRow("locked by another process") << QStringLiteral("lock");
        QTest::newRow("a full disk") << QStringLiteral("full");
        QTest::newRow("a link at the journal's name") << QStringLiteral("-wal");
        QTest::newRow("a link at the shared memory's name") << QStringLiteral("-shm");
    }
    void aWholeFileThatCannotBeReadStays()
    {
        QFETCH(QString, obstacle);
        const QString smallHome = qEnvironmentVariable("HOME") + QStringLiteral("/small-data");
        // Only the full-disk row fills these two. `data` is declared after `disk` and so is
        // destroyed first, which puts the old data folder back before the disk goes away.
        std::optional<TestSupport::SmallDisk> disk;
        std::optional<TestSupport::ScopedEnvironment> data;
        // Done before the first historyPath() of the test, since the path depends on XDG_DATA_HOME
        // and the file has to be created on the small disk.
        if (obstacle == u"full") {
            disk.emplace(smallHome);
            if (!disk->mounted())
                TALLYWICK_SKIP("a tmpfs cannot be mounted here (root only)");
            data.emplace("XDG_DATA_HOME", QFile::encodeName(smallHome));
        }
        const Post shown = post("a", kNow.addDays(-1), 5);
        // The temporary History closes at the end of the statement. That leaves one whole file
        // with no journal beside it, so its bytes can be compared later and the -wal and -shm
        // names are free for a link.
        QVERIFY(History::open(historyPath(), History::Access::write)->record("acct", kNow, {shown}, 10));
        // A file that cannot be read gives an empty array, hence the check that `before` is not
        // empty; otherwise two failed reads would compare as equal.
        const auto bytes = [] {
            QFile file(historyPath());
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        const QByteArray before = bytes();
        QVERIFY(!before.isEmpty());

        sqlite3* locker = nullptr;
        // Does not exist, so the link made below dangles. Opening it for writing would create this
        // file and give the write away.
        const QString elsewhere = qEnvironmentVariable("HOME") + QStringLiteral("/elsewhere");
        if (obstacle == u"lock") {
            // Another writer in exclusive mode holds the file until it closes.
            QCOMPARE(sqlite3_open(QFile::encodeName(historyPath()).constData(), &locker), SQLITE_OK);
            // The INSERT makes it a real write in progress and not just a lock. It is never
            // committed, so the later ROLLBACK leaves the contents as they were.
            QCOMPARE(sqlite3_exec(locker,
                                  "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; "
                                  "INSERT OR REPLACE INTO meta VALUES('held', 'yes');",
                                  nullptr, nullptr, nullptr),
                     SQLITE_OK);
        } else if (obstacle == u"full") {
            disk->fill();
        } else {
            QVERIFY(QFile::link(elsewhere, historyPath() + obstacle));
        }

        // Made once and used again after the obstacle is gone, so one failed refresh must not
        // leave it failing for good.
        Trends trends(historyPath());
        QString problem;
        QVERIFY(!trends.record("acct", kNow.addSecs(900), {shown}, 11, &problem));
        QVERIFY(!problem.isEmpty());
        // QDir::System makes the listing include dangling links, so a journal link that was moved
        // aside would show up as well.
        QVERIFY2(QDir(Paths::dataFolder())
                     .entryList({QStringLiteral("history.sqlite.damaged-*")}, QDir::AllEntries | QDir::System)
                     .isEmpty(),
                 qPrintable(problem));
        QVERIFY(!QFile::exists(elsewhere)); // nothing was written through a link

        // Each row removes its own obstacle: the lock is rolled back and released, the disk
        // emptied, or the link deleted.
        if (locker) {
            QCOMPARE(sqlite3_exec(locker, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
            sqlite3_close(locker);
        } else if (disk) {
            disk->empty();
        } else {
            QVERIFY(QFile::remove(historyPath() + obstacle));
        }
        // Compared before the next record, which changes the file.
        QCOMPARE(bytes(), before);
        QVERIFY2(trends.record("acct", kNow.addSecs(1800), {shown}, 12, &problem), qPrintable(problem));
        auto history = History::open(historyPath(), History::Access::read);
        QVERIFY(history);
        // The counts are 10 and 12: the 11 of the refused refresh is not caught up later, and the
        // 10 from before is still there.
        QCOMPARE(history->followers(), (QList<FollowerSample>{{kNow.toSecsSinceEpoch(), 10},
                                                              {kNow.addSecs(1800).toSecsSinceEpoch(), 12}}));
    }

    // A home reached through a link (/home → /data/home, a linked ~/.local) keeps its history.
    void aLinkedFolderOnThePathKeepsTheHistory()
    {
        const QString home = qEnvironmentVariable("HOME");
        QVERIFY(QDir().mkpath(home + QStringLiteral("/real/share")));
        // Takes away a link left by an earlier run, because QFile::link fails when the name
        // exists. Removing a link leaves its target alone.
        QFile::remove(home + QStringLiteral("/linked"));
        QVERIFY(QFile::link(home + QStringLiteral("/real"), home + QStringLiteral("/linked")));
        const TestSupport::ScopedEnvironment data("XDG_DATA_HOME",
                                                  QFile::encodeName(home + QStringLiteral("/linked/share")));
        Trends trends(historyPath());
        QString problem;
        QVERIFY2(trends.record("acct", kNow, {post("a", kNow.addDays(-1), 5)}, 10, &problem),
                 qPrintable(problem));
        // Looked up by the real path, which shows that the write went through the link and did not
        // replace it with a folder.
        QVERIFY(QFileInfo(home + QStringLiteral("/real/share/Tallywick/history.sqlite")).size() > 0);
        // The child inherits the linked data folder, so reading through the link is covered too:
        // one post row and one follower row.
        const Exported csv = runExport({"csv"});
        QCOMPARE(csv.status, 0);
        QCOMPARE(csvRows(csv.out).size(), 2);
    }

    // A file of a later version is left exactly as that version wrote it, and not read.
    void aNewerFileIsLeftAlone()
    {
        QVERIFY(PrivateFileFolder());
        {
            sqlite3* db = nullptr;
            QCOMPARE(sqlite3_open(QFile::encodeName(historyPath()).constData(), &db), SQLITE_OK);
            // Has a user_version above the 2 that History writes, and a table History does not
            // know. SQLite uses a rollback journal unless told otherwise, so the file starts out
            // of WAL mode.
            QCOMPARE(sqlite3_exec(db,
                                  "CREATE TABLE meta(key TEXT PRIMARY KEY, value TEXT NOT NULL);"
                                  "CREATE TABLE posts_v3(id INTEGER PRIMARY KEY, media_id TEXT);"
                                  "INSERT INTO posts_v3 VALUES(1, 'x'); PRAGMA user_version = 3;",
                                  nullptr, nullptr, nullptr),
                     SQLITE_OK);
            sqlite3_close(db);
        }
        QFile file(historyPath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray before = file.readAll();
        file.close();

        QString problem;
        // Even opening for writing gives nothing back, only a message. Unlike a damaged file, this
        // one is not moved aside.
        QVERIFY(!History::open(historyPath(), History::Access::write, &problem));
        QVERIFY2(problem.contains(QLatin1String("newer")), qPrintable(problem));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray after = file.readAll();
        // Bytes 18 and 19 of an SQLite header are the write and read format: 1 for a rollback
        // journal, 2 for WAL. Switching to WAL before looking at the version would already have
        // changed them.
        QCOMPARE(after.mid(18, 2), QByteArray("\x01\x01", 2)); // still a rollback journal, not WAL
        QCOMPARE(after, before);
        QVERIFY(!QFile::exists(historyPath() + QStringLiteral("-wal")));

        const Exported csv = runExport({"csv"});
        // 1 is for a history that cannot be read, while wrong arguments give 2. Standard output
        // stays empty, so a script does not take the failure for an export without rows.
        QCOMPARE(csv.status, 1);
        QVERIFY(csv.out.isEmpty());
        QCOMPARE(csv.err.count('\n'), 1);
        QVERIFY2(csv.err.contains("newer"), csv.err.constData());
    }

    // Counts leave the file as they are in it, up to the largest a column holds.
    void exportKeepsLargeCountsExact()
    {
        constexpr qint64 largest = std::numeric_limits<qint64>::max();
        // 2^53 + 1 = 9007199254740993 is the first whole number a double cannot hold; a detour
        // through one would give ...992.
        constexpr qint64 pastDoubles = (qint64(1) << 53) + 1;
        {
            auto history = History::open(historyPath(), History::Access::write);
            QVERIFY(history->record("acct", kNow, {post("a", kNow.addDays(-1), largest, pastDoubles)},
                                    pastDoubles));
        }
        const Exported csv = runExport({"csv"});
        QCOMPARE(csv.status, 0);
        const QList<QHash<QString, QString>> rows = csvRows(csv.out);
        // The post row comes first, the follower row of the same refresh second.
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0].value("views"), QString::number(largest));
        QCOMPARE(rows[0].value("likes"), QString::number(pastDoubles));
        QCOMPARE(rows[1].value("followers"), QString::number(pastDoubles));

        const Exported json = runExport({"json"});
        QCOMPARE(json.status, 0);
        // The text itself is searched, so that no rounding in the test's own JSON parsing can come
        // into it; the parse below only shows that the output is valid.
        QVERIFY2(json.out.contains("\"views\":9223372036854775807"), json.out.constData());
        QVERIFY(json.out.contains("\"likes\":9007199254740993"));
        QVERIFY(json.out.contains("\"followers\":9007199254740993"));
        QJsonParseError error{};
        QJsonDocument::fromJson(json.out, &error);
        QCOMPARE(error.error, QJsonParseError::NoError);
    }

    // A reader in another process while this one writes refresh after refresh: every export is
    // whole (a header and complete rows), and none waits for the writer.
    void exportWhileTheAppWrites()
    {
        auto history = History::open(historyPath(), History::Access::write);
        QList<Post> posts;
        for (int i = 0; i < 40; ++i)
            posts.append(post(QString::number(i), kNow.addDays(-i - 1), 1000 + i));
        // One full refresh is in the file before the reader starts, so even the earliest snapshot
        // has rows.
        QVERIFY(history->record("acct", kNow, posts, 100));
        QProcess reader;
        reader.start(QStringLiteral(TALLYWICK_BINARY), {QStringLiteral("--export"), QStringLiteral("csv")});
        QVERIFY(reader.waitForStarted());
        // Counts the refreshes so far and gives each its own time, 900 seconds apart, and its own
        // follower count.
        int written = 1;
        while (reader.state() != QProcess::NotRunning) {
            QVERIFY(history->record("acct", kNow.addSecs(written * 900), posts, 100 + written));
            ++written;
            // Besides pausing for up to a millisecond, this lets QProcess notice the exit. No
            // event loop runs here, so without it state() would not change and the loop would not
            // end.
            reader.waitForFinished(1);
        }
        QCOMPARE(reader.exitCode(), 0);
        const QList<QHash<QString, QString>> rows = csvRows(reader.readAllStandardOutput());
        // What one transaction left: 40 rows per refresh and one follower row each.
        qsizetype postRows = 0, followerRows = 0;
        // A line cut off in its first cells or mixed with another would have neither type.
        for (const auto& row : rows) {
            if (row.value("type") == u"post")
                ++postRows;
            else if (row.value("type") == u"followers")
                ++followerRows;
            else
                QFAIL("a torn row");
        }
        QVERIFY(followerRows >= 1);
        // Holds only for a snapshot between transactions: after three refreshes 120 post rows and
        // 3 follower rows. Part of a refresh would break the ratio.
        QCOMPARE(postRows, followerRows * 40);
    }

    void exportArguments_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        // There is no history file in these rows, so the 0 depends on the arguments alone; 2 marks
        // arguments that cannot be used.
        QTest::newRow("csv") << QStringList{"csv"} << 0;
        QTest::newRow("json since a date") << QStringList{"json", "--since", "2026-12-01"} << 0;
        QTest::newRow("unknown format") << QStringList{"xml"} << 2;
        QTest::newRow("no format") << QStringList{} << 2;
        QTest::newRow("a date that is none") << QStringList{"csv", "--since", "yesterday"} << 2;
    }
    void exportArguments()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        const Exported result = runExport(arguments);
        QCOMPARE(result.status, status);
    }

    void exportSinceAndJson()
    {
        {
            auto history = History::open(historyPath(), History::Access::write);
            // The comma in the id forces CSV quoting, and the media type starts with "=", which a
            // spreadsheet would run as a formula.
            Post first = post("p,1", kNow.addDays(-3), 10);
            first.mediaType = QStringLiteral("=HYPERLINK(\"x\")");
            QVERIFY(history->record("acct", kNow.addDays(-2), {first}, 5));
            QVERIFY(history->record("acct", kNow, {first}, 6));
        }
        // The limit lies between the two refreshes, two days ago and now, so only the later one is
        // exported. It is given with a time of day here, while the argument test passes a bare
        // date.
        const Exported csv = runExport({"csv", "--since", kNow.addDays(-1).toString(Qt::ISODate)});
        QCOMPARE(csv.status, 0);
        QVERIFY(csv.out.contains("\"p,1\""));
        // The leading apostrophe makes a spreadsheet treat the cell as text; the cell is then
        // quoted and its inner quotes doubled.
        QVERIFY(csv.out.contains("\"'=HYPERLINK(\"\"x\"\")\""));
        const QList<QByteArray> lines = csv.out.trimmed().split('\n');
        QCOMPARE(lines.size(), 3); // header, one post row, one follower row

        const Exported json = runExport({"json"});
        QCOMPARE(json.status, 0);
        const QJsonArray rows = QJsonDocument::fromJson(json.out).array();
        // Without --since both refreshes are there: two post rows and two follower rows, the
        // oldest post row first and the newest follower row last.
        QCOMPARE(rows.size(), 4);
        const QJsonObject first = rows.first().toObject();
        QCOMPARE(first.value("post_id").toString(), QString("p,1"));
        QCOMPARE(first.value("views").toInteger(), 10);
        QVERIFY(!first.contains("reach")); // absent, not 0
        QCOMPARE(rows.last().toObject().value("followers").toInteger(), 6);
    }

    void exportWithoutHistory()
    {
        const Exported json = runExport({"json"});
        QCOMPARE(json.status, 0);
        // No history is not an error: the exit status is 0 and the output is a valid, empty JSON
        // array.
        QCOMPARE(json.out.trimmed(), QByteArray("[]"));
        QVERIFY(!QFile::exists(historyPath())); // a reader makes nothing
    }

    // The whole way: the fake Graph API with growing numbers, three refreshes, then --export.
    void threeRefreshesExportThreeSamplesPerPost()
    {
        FakeGraph server(grownScenario(1.0));
        QVERIFY(TestSupport::serve(server));
        // Server and token are in place before the Store is made, so it can refresh as a signed-in
        // user.
        QVERIFY(await(Keychain::save(QStringLiteral("IGAAtest-token"))));
        Store store(false);
        for (int i = 0; i < 3; ++i) {
            // The factors are 1.0, 1.5 and 2.0, so the views of a post can only rise from one
            // refresh to the next.
            server.setScenario(grownScenario(1.0 + 0.5 * i));
            // Lives for one turn of the loop. The quarter-hour steps give each refresh its own
            // sample time; at one and the same time there would not be three samples.
            const TestSupport::FixedClock clock(kNow.addSecs(i * 900));
            await(store.refresh());
            QVERIFY(!store.errorMessage());
        }
        const Exported csv = runExport({"csv"});
        QCOMPARE(csv.status, 0);
        QHash<QString, QList<qint64>> views;
        int followerRows = 0;
        for (const auto& row : csvRows(csv.out)) {
            if (row.value("type") == u"followers")
                ++followerRows;
            else
                views[row.value("post_id")].append(row.value("views").toLongLong());
        }
        QCOMPARE(views.size(), 40);
        QCOMPARE(followerRows, 3);
        for (const auto& series : views) {
            QCOMPARE(series.size(), 3);
            QVERIFY(series[0] <= series[1] && series[1] <= series[2]);
        }
        // The curve is there for the hero once a post has three samples.
        const QString newest = store.posts().first().id;
        QCOMPARE(store.trends().curves.value(newest).size(), 3);
        // The three counts span only 30 minutes, so a change over a day is left empty and not
        // estimated.
        QCOMPARE(store.trends().followersDay, std::nullopt); // not a day of counts yet
    }

    // A post that crosses 1.5× is told to the desktop's notification server once.
    void breakoutReachesTheNotificationServer_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::newRow("on") << true;
        QTest::newRow("switched off") << false;
    }
    void breakoutReachesTheNotificationServer()
    {
        QFETCH(bool, enabled);
        // Set before the Store exists, so every refresh in the test runs under it.
        Settings::setNotifyBreakouts(enabled);
        TestSupport::NotificationServer fake;
        QVERIFY(fake.registered());

        SixHourReel reel;
        QVERIFY(reel.setUp());
        Store store(false);
        // Below its usual when first seen, then taking off.
        for (int i = 0; i < 2; ++i) {
            // At 0.45 the reel has 5343 views against a usual of 6000, about 0.9×. A minute later
            // 11875 is about 2.0× and passes 1.5, so just the second refresh has something to
            // tell.
            reel.server.setScenario(grownScenario(i == 0 ? 0.45 : 1.0));
            const TestSupport::FixedClock clock(reel.now.addSecs(i * 60));
            await(store.refresh());
        }
        const Post newest = store.posts().first();
        // Checked in both rows: the setting silences the notice but not the momentum itself.
        QVERIFY(store.trends().momentum.contains(newest.id));
        if (!enabled) {
            // A notice that was sent all the same would arrive through the event loop, so it gets
            // its chance before the list is found empty.
            QCoreApplication::processEvents();
            QVERIFY(fake.summaries.isEmpty());
            return;
        }
        // The notice crosses D-Bus and arrives some time after the refresh, so this waits for it
        // and runs the event loop meanwhile.
        QTRY_COMPARE(fake.summaries.size(), 1);
        QCOMPARE(fake.summaries.first(), QString("Your reel is at 2.0× your usual at 6h — 12K views"));
        // A restart does not tell it again, though the reel goes on growing.
        Store restarted(false);
        // 12112 views at 6h 5m are still about 2.0×, short of the next threshold at 3, so a second
        // notice could only be the old one repeated.
        reel.server.setScenario(grownScenario(1.02));
        const TestSupport::FixedClock clock(reel.now.addSecs(300));
        await(restarted.refresh());
        QCoreApplication::processEvents();
        QCOMPARE(fake.summaries.size(), 1);
    }

    // A signed-in panel after refreshes with enough history: the hero says "× usual at" and draws
    // its curve.
    void heroShowsMomentumAndCurve()
    {
        SixHourReel reel;
        QVERIFY(reel.setUp());
        Store store(false);
        for (int i = 0; i < 3; ++i) {
            // Rises from 0.8 to 1.0 while the clock runs from half an hour before `now` up to
            // `now`, so the last refresh sees 11875 views at exactly 6h.
            reel.server.setScenario(grownScenario(0.8 + 0.1 * i));
            const TestSupport::FixedClock clock(reel.now.addSecs((i - 2) * 900));
            await(store.refresh());
        }
        // The clocks of the loop are gone by now. The panel also works out ages when it is built
        // and painted, so it needs the same fixed time.
        const TestSupport::FixedClock clock(reel.now);
        PanelView panel(store);
        // The panel is never shown, so nothing else would give it its natural size before it is
        // drawn.
        panel.resize(panel.sizeHint());
        const Hero& hero = *panel.hero();
        // The two escapes are Unicode's first-strong isolate and its end mark, which keep the
        // phrase in one piece beside text of the other direction. They are part of the string and
        // have to match.
        QVERIFY2(hero.dateLineText().contains(QString("· \u2068"
                                                      "2.0× usual at 6h\u2069")),
                 qPrintable(hero.dateLineText()));
        QCOMPARE(hero.curve().size(), 3);

        // Drawn on every run, so painting the curve is exercised even when no picture folder is
        // set and the image is thrown away.
        const QImage image = renderWidget(panel, 2);
        if (const QString folder = qEnvironmentVariable("TALLYWICK_PICTURES"); !folder.isEmpty())
            image.save(folder + QStringLiteral("/hero-momentum.png"));
    }

private:
    // For tests that put a file in place before History has run. mkpath() also returns true when
    // the folder exists already.
    static bool PrivateFileFolder() { return QDir().mkpath(Paths::dataFolder()); }
};

// Supplies main() with an application object, which the widget test needs. The .moc include has to
// follow the class, because Q_OBJECT is used in a .cpp file and not in a header.
QTEST_MAIN(HistoryTest)
#include "tst_history.moc"

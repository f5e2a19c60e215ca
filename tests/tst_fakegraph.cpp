#include "FakeGraph.h"
#include "graph/Http.h"
#include "graph/InstagramAPI.h"
#include "support/Async.h"
#include "support/TestEnvironment.h"

#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

// The fakegraph tool as local demos start it.
class FakeGraphToolTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { TestSupport::requireIsolatedHome(); }

    void servesTheSampleAccount()
    {
        QProcess tool;
        tool.start(QStringLiteral(FAKEGRAPH_BINARY), {QStringLiteral("--port"), QStringLiteral("0")});
        QVERIFY(tool.waitForReadyRead(10'000));
        const QString first = QString::fromUtf8(tool.readLine()).trimmed();
        const auto match =
            QRegularExpression(QStringLiteral(R"(^listening on (http://127\.0\.0\.1:\d+)$)")).match(first);
        QVERIFY2(match.hasMatch(), qPrintable(first));
        const QString server = match.captured(1);

        qputenv("TALLYWICK_INSTAGRAM_GRAPH_URL", (server + QStringLiteral("/instagram/")).toUtf8());
        const IGAccount account = TestSupport::await(InstagramAPI::resolveAccount(QStringLiteral("IGany")));
        QCOMPARE(account.username, QStringLiteral("tallywick.demo"));
        const QList<Post> posts = TestSupport::await(InstagramAPI::recentPosts(account, 40));
        QCOMPARE(posts.size(), 40);

        QVERIFY(posts.first().thumbURL &&
                posts.first().thumbURL->toString().startsWith(server + QStringLiteral("/images/")));
        const Http::Response picture =
            TestSupport::await(Http::get(*posts.first().thumbURL, 16 * 1024 * 1024));
        QCOMPARE(picture.status, 200);
        QVERIFY(!QImage::fromData(picture.body, "JPG").isNull());

        tool.terminate();
        QVERIFY(tool.waitForFinished(10'000));
    }

    // The same seed gives the same faults in the same order, whatever the answers were.
    void faultModeIsSeeded()
    {
        const auto kindsFor = [](quint32 seed) {
            FakeGraph server(FakeGraph::loadScenario(QStringLiteral(FAKEGRAPH_SCENARIOS "/sample-40.json")));
            server.setFaults(seed, 1.0, 200);
            if (!server.listen())
                return QStringList();
            QStringList kinds;
            for (int i = 0; i < 12; ++i) {
                try {
                    TestSupport::await(Http::get(QUrl(server.instagramURL() +
                                                      QStringLiteral("/v24.0/me?fields=followers_count")),
                                                 1024 * 1024),
                                       10'000);
                } catch (const std::exception&) {
                }
                kinds.append(server.faulted().last().second);
            }
            return kinds;
        };
        const QStringList first = kindsFor(7);
        QCOMPARE(first.size(), 12);
        QCOMPARE(kindsFor(7), first);
        QVERIFY(kindsFor(8) != first);
        for (const QString& kind : first)
            QVERIFY2(Faults::graphKinds().contains(kind), qPrintable(kind));
    }

    // Held answers wait for release() and then go out in the order their requests came; what the
    // gate does not pick is answered at once.
    void gateHoldsWhatItPicks_data()
    {
        QTest::addColumn<QString>("gate");
        QTest::addColumn<bool>("mediaHeld");
        QTest::newRow("every answer") << QStringLiteral("all") << true;
        QTest::newRow("one path") << QStringLiteral("path") << false;
        QTest::newRow("chosen by the query") << QStringLiteral("query") << false;
    }
    void gateHoldsWhatItPicks()
    {
        QFETCH(QString, gate);
        QFETCH(bool, mediaHeld);
        using TestSupport::await;
        FakeGraph server(FakeGraph::loadScenario(QStringLiteral(FAKEGRAPH_SCENARIOS "/sample-40.json")));
        QVERIFY(server.listen());
        if (gate == QLatin1String("all"))
            server.hold();
        else if (gate == QLatin1String("path"))
            server.holdPath(QStringLiteral("/instagram/v24.0/me")); // not ".../me/media"
        else
            server.hold([](const FakeGraph::Request& request) {
                return request.value(QStringLiteral("fields")) == QLatin1String("followers_count");
            });
        QSignalSpy held(&server, &FakeGraph::held);
        const QUrl followersURL(server.instagramURL() + QStringLiteral("/v24.0/me?fields=followers_count"));
        const QUrl mediaURL(server.instagramURL() + QStringLiteral("/v24.0/me/media?fields=id"));
        QCoro::Task<Http::Response> followers = Http::get(followersURL, 1024 * 1024);
        QCoro::Task<Http::Response> media = Http::get(mediaURL, 1024 * 1024);

        QTRY_COMPARE(server.requests().size(), 2);
        if (!mediaHeld)
            QCOMPARE(await(std::move(media)).status, 200);
        QCOMPARE(server.heldCount(), mediaHeld ? 2 : 1);
        QCOMPARE(held.count(), mediaHeld ? 2 : 1);
        QVERIFY(!server.answered().contains(QStringLiteral("/instagram/v24.0/me")));

        server.release();
        QCOMPARE(server.heldCount(), 0);
        QCOMPARE(await(std::move(followers)).status, 200);
        if (mediaHeld)
            QCOMPARE(await(std::move(media)).status, 200);
        // What passed went at once, what was held at the release, each in the order it came.
        QStringList heldPaths, expected;
        for (const QList<QVariant>& signal : held)
            heldPaths.append(signal.first().toString());
        for (const FakeGraph::Request& request : server.requests()) {
            if (!heldPaths.contains(request.fullPath()))
                expected.append(request.fullPath());
        }
        QCOMPARE(server.answered(), expected + heldPaths);

        // Open again: the same request is answered without a release.
        QCOMPARE(await(Http::get(followersURL, 1024 * 1024)).status, 200);
        QCOMPARE(held.count(), mediaHeld ? 2 : 1);
    }

    void refusesABadFaultRate_data()
    {
        QTest::addColumn<QString>("rate");
        QTest::newRow("above one") << QStringLiteral("1.5");
        QTest::newRow("negative") << QStringLiteral("-0.1");
        QTest::newRow("not a number") << QStringLiteral("often");
    }

    void refusesABadFaultRate()
    {
        QFETCH(QString, rate);
        QProcess tool;
        tool.start(QStringLiteral(FAKEGRAPH_BINARY), {QStringLiteral("--fault-rate"), rate});
        QVERIFY(tool.waitForFinished(10'000));
        QCOMPARE(tool.exitCode(), 1);
        QVERIFY(tool.readAllStandardError().contains("fault rate"));
    }

    void refusesAMissingScenario()
    {
        QProcess tool;
        tool.start(QStringLiteral(FAKEGRAPH_BINARY),
                   {QStringLiteral("--scenario"), QStringLiteral("/nonexistent.json")});
        QVERIFY(tool.waitForFinished(10'000));
        QCOMPARE(tool.exitCode(), 1);
        QVERIFY(tool.readAllStandardError().contains("/nonexistent.json"));
    }
};

QTEST_MAIN(FakeGraphToolTest)
#include "tst_fakegraph.moc"

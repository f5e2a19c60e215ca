#include "FakeGraph.h"
#include "model/Http.h"
#include "model/InstagramAPI.h"
#include "support/Async.h"
#include "support/TestEnvironment.h"

#include <QImage>
#include <QProcess>
#include <QRegularExpression>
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

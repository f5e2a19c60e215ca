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

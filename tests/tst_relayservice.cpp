#include "FakeGraph.h"
#include "support/Async.h"
#include "support/Nginx.h"
#include "support/Processes.h"
#include "support/RelayFixture.h"
#include "support/TestEnvironment.h"

#include <QFile>
#include <QProcess>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

#include <memory>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using TestSupport::await;
using TestSupport::HttpReply;

namespace {

constexpr int kWaitMs = 60'000; // hang guard only

// Seconds of CPU `pid` has used, from /proc.
double cpuSeconds(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    // The fields after the command, which may hold spaces, in brackets.
    const QByteArray text = stat.readAll();
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    return double(fields.value(11).toLongLong() + fields.value(12).toLongLong()) /
           double(::sysconf(_SC_CLK_TCK));
}

QString appState(int number)
{
    return QStringLiteral("0123ABCD-4567-89EF-0123-%1").arg(number, 12, 16, QLatin1Char('0')).toUpper();
}

// The last server that nginx tried for an answer.
QByteArray upstreamOf(const HttpReply& reply)
{
    return reply.headers.value("x-relay-upstream").split(',').last().trimmed();
}

// What a browser does with a proxy's error page: loads the address once more.
QCoro::Task<HttpReply> fetchAsABrowser(QUrl url)
{
    HttpReply reply = co_await TestSupport::fetch(url);
    if (reply.status == 0 || reply.status == 502 || reply.status == 504)
        reply = co_await TestSupport::fetch(std::move(url));
    co_return reply;
}

} // namespace

// The relay as deployed: its own processes, from the environment and the descriptor limit it is
// given, and two of them behind a real nginx.
class TestRelayService : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<FakeGraph> m_graph;
    QTemporaryDir m_logs;
    QStringList m_logFiles;
    std::vector<std::unique_ptr<QProcess>> m_relays;
    std::unique_ptr<Nginx> m_nginx;

    // A relay process set up as `config`; its log is checked at the end.
    QProcess* startRelay(const RelayConfig& config)
    {
        m_logFiles.append(m_logs.filePath(QStringLiteral("relay-%1.log").arg(m_logFiles.size())));
        m_relays.push_back(std::make_unique<QProcess>());
        QProcess* relay = m_relays.back().get();
        if (!TestSupport::startRelayProcess(relay, config, m_logFiles.last()))
            return nullptr;
        return relay;
    }

    // nginx in front of two relays with the same settings, one public address.
    void startPair(RelayConfig* first, RelayConfig* second)
    {
        RelayConfig config = TestSupport::relayConfig(*m_graph);
        config.trustedProxies = {QHostAddress(QHostAddress::LocalHost)};
        // Capacity, not the flood limits, is what these tests are about.
        config.exchangesPerSecond = 1000;
        config.clientPerMinute = 0;
        *first = config;
        *second = config;
        second->port = TestSupport::freePort();
        m_nginx = std::make_unique<Nginx>();
        QString error;
        QVERIFY2(m_nginx->start({first->port, second->port}, &error), qPrintable(error));
        first->publicUrl = second->publicUrl = m_nginx->url();
        QVERIFY(startRelay(*first));
        QVERIFY(startRelay(*second));
    }

private Q_SLOTS:
    void initTestCase()
    {
        TestSupport::requireIsolatedHome();
        QVERIFY(m_logs.isValid());
        m_graph = std::make_unique<FakeGraph>(TestSupport::withOAuth({}));
        QVERIFY(m_graph->listen());
    }

    void cleanup()
    {
        m_nginx.reset();
        for (const auto& relay : m_relays)
            TestSupport::stopProcess(relay.get(), kWaitMs);
        m_relays.clear();
    }

    // No log line holds a code, a token, the secret, the key or a state.
    void cleanupTestCase()
    {
        for (const QString& path : std::as_const(m_logFiles)) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QByteArray log = file.readAll();
            for (const char* secret : {TestSupport::kRelaySecret, TestSupport::kLongLivedToken, "IGshort-",
                                       "AQcode-", TestSupport::kRelayStateKey, "0123ABCD-4567"})
                QVERIFY2(!log.contains(secret), log.constData());
        }
    }

    // A FIFO given as the settings file has no writer: the relay refuses it at once instead of
    // waiting for one.
    void fifoAsSettingsFile()
    {
        QTemporaryDir folder;
        const QString fifo = folder.filePath(QStringLiteral("relay.env"));
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        QProcess relay;
        relay.start(QStringLiteral(TALLYWICK_RELAY_BINARY), {QStringLiteral("--config"), fifo});
        QTRY_COMPARE_WITH_TIMEOUT(relay.state(), QProcess::NotRunning, kWaitMs);
        QCOMPARE(relay.exitStatus(), QProcess::NormalExit);
        QCOMPARE(relay.exitCode(), 1);
        const QList<QByteArray> lines = relay.readAllStandardError().trimmed().split('\n');
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines.first().contains("regular file"), lines.first().constData());
    }

    void runningOutOfDescriptors_data()
    {
        QTest::addColumn<bool>("fromTheStart"); // else the limit drops while it runs
        QTest::newRow("a low limit from the start") << true;
        QTest::newRow("the limit lowered while it runs") << false;
    }

    // 100 idle clients against a relay that may open 64 descriptors: it turns away or leaves
    // waiting what it cannot take, without spinning on accept(), and serves again once they go.
    void runningOutOfDescriptors()
    {
        QFETCH(bool, fromTheStart);
#if defined(__SANITIZE_ADDRESS__)
        // Out of descriptors, the sanitizers' own checks fail: they need a pipe to look at memory.
        if (!fromTheStart)
            QSKIP("a sanitizer build cannot run out of descriptors");
#endif
        constexpr rlim_t kDescriptors = 64;
        RelayConfig config = TestSupport::relayConfig(*m_graph);
        m_logFiles.append(m_logs.filePath(QStringLiteral("relay-%1.log").arg(m_logFiles.size())));
        m_relays.push_back(std::make_unique<QProcess>());
        QProcess* relay = m_relays.back().get();
        if (fromTheStart)
            relay->setChildProcessModifier([] {
                const rlimit limit{kDescriptors, kDescriptors};
                ::setrlimit(RLIMIT_NOFILE, &limit);
            });
        QVERIFY(TestSupport::startRelayProcess(relay, config, m_logFiles.last()));
        if (!fromTheStart) {
            const rlimit limit{kDescriptors, kDescriptors};
            QCOMPARE(::prlimit(pid_t(relay->processId()), RLIMIT_NOFILE, &limit, nullptr), 0);
        }

        std::vector<std::unique_ptr<QTcpSocket>> idle;
        for (int i = 0; i < 100; ++i) {
            idle.push_back(std::make_unique<QTcpSocket>());
            idle.back()->connectToHost(QHostAddress::LocalHost, config.port);
        }
        // A generous bound: a relay that retries accept() at once burns about a core all along.
        const double before = cpuSeconds(relay->processId());
        QTest::qWait(3000);
        const double used = cpuSeconds(relay->processId()) - before;
        QVERIFY2(before >= 0 && used < 0.5, qPrintable(QStringLiteral("%1 s of CPU in 3 s").arg(used)));

        idle.clear();
        QTRY_COMPARE_WITH_TIMEOUT(
            await(TestSupport::fetch(QUrl(config.publicUrl.toString() + "/health"), 5000)).status, 200,
            kWaitMs);
        QCOMPARE(relay->state(), QProcess::Running);
    }

    // Round robin over two relays: each sign-in begins on one and ends on the other.
    void signInsAcrossInstances()
    {
        RelayConfig first;
        RelayConfig second;
        startPair(&first, &second);
        const QUrl proxy = m_nginx->url();
        for (int i = 0; i < 200; ++i) {
            HttpReply login;
            const QUrl back = await(TestSupport::beginSignIn(proxy, appState(i), &login), kWaitMs);
            QVERIFY2(back.isValid() && back.toString().startsWith(proxy.toString() + "/callback?"),
                     qPrintable(back.toString()));
            const HttpReply done = await(TestSupport::fetch(back), kWaitMs);
            const QHash<QString, QString> items = TestSupport::linkItems(TestSupport::appLinkIn(done.body));
            QCOMPARE(items.value("state"), appState(i));
            QCOMPARE(items.value("token"), QLatin1String(TestSupport::kLongLivedToken));
            QVERIFY(!upstreamOf(login).isEmpty());
            QVERIFY2(upstreamOf(login) != upstreamOf(done), upstreamOf(done).constData());
        }
    }

    // One relay is killed while sign-ins it began wait at Instagram: they finish on the other.
    void instanceKilledMidRun()
    {
        RelayConfig first;
        RelayConfig second;
        startPair(&first, &second);
        const QUrl proxy = m_nginx->url();
        QList<QUrl> callbacks;
        QList<QByteArray> begunOn;
        for (int i = 0; i < 30; ++i) {
            HttpReply login;
            callbacks.append(await(TestSupport::beginSignIn(proxy, appState(i), &login), kWaitMs));
            QVERIFY(callbacks.last().isValid());
            begunOn.append(upstreamOf(login));
        }
        const auto finish = [&](qsizetype i) { return await(fetchAsABrowser(callbacks.at(i)), kWaitMs); };
        const auto tokenOf = [](const HttpReply& reply) {
            return TestSupport::linkItems(TestSupport::appLinkIn(reply.body)).value("token");
        };
        const QString token = QLatin1String(TestSupport::kLongLivedToken);
        for (qsizetype i = 0; i < 10; ++i)
            QCOMPARE(tokenOf(finish(i)), token);

        const QByteArray killed = "127.0.0.1:" + QByteArray::number(first.port);
        m_relays.front()->kill();
        QVERIFY(m_relays.front()->waitForFinished(kWaitMs));
        int heldByKilled = 0;
        for (qsizetype i = 10; i < callbacks.size(); ++i) {
            heldByKilled += begunOn.at(i) == killed ? 1 : 0;
            const HttpReply done = finish(i);
            QCOMPARE(tokenOf(done), token);
            QCOMPARE(upstreamOf(done), "127.0.0.1:" + QByteArray::number(second.port));
        }
        QVERIFY2(heldByKilled >= 5, "round robin gave the killed relay its share of the sign-ins");
    }
};

QTEST_GUILESS_MAIN(TestRelayService)
#include "tst_relayservice.moc"

// Many sign-ins at once through tallywick-relay, run as deployed (its own process, set up from
// the environment), against the in-process fake Instagram Login with every answer delayed. Each
// login walks a browser's way: /login, the authorisation, /callback. Per round it prints the
// logins that ended with a token, the wall time, and the relay's resident memory and peak.
// Usage: build/bin/bench_relay [logins per round] [rounds] [delay ms]   (defaults 200 3 50)
#include "FakeGraph.h"
#include "support/Async.h"
#include "support/RelayFixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <cstdio>
#include <vector>

namespace {

// VmRSS and VmHWM of a process, in KiB.
std::pair<qint64, qint64> memoryOf(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    qint64 rss = -1;
    qint64 peak = -1;
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            const QList<QByteArray> fields = line.simplified().split(' ');
            if (fields.size() >= 2 && fields.first() == "VmRSS:")
                rss = fields.at(1).toLongLong();
            if (fields.size() >= 2 && fields.first() == "VmHWM:")
                peak = fields.at(1).toLongLong();
        }
    }
    return {rss, peak};
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    const int logins = arguments.value(1, QStringLiteral("200")).toInt();
    const int rounds = arguments.value(2, QStringLiteral("3")).toInt();
    const int delay = arguments.value(3, QStringLiteral("50")).toInt();

    FakeGraph graph(TestSupport::withOAuth({}));
    graph.setDelay(delay);
    if (!graph.listen())
        qFatal("the fake cannot listen");

    const RelayConfig config = TestSupport::relayConfig(graph);
    QProcessEnvironment environment = TestSupport::relayEnvironment(config);
    // One log line per request would time the terminal.
    environment.insert("QT_LOGGING_RULES", "tallywick.relay.info=false");
    QProcess relay;
    relay.setProcessEnvironment(environment);
    relay.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    relay.start(QStringLiteral(TALLYWICK_RELAY_BINARY), {});
    if (!relay.waitForStarted())
        qFatal("tallywick-relay did not start");
    const QUrl health(config.publicUrl.toString() + "/health");
    for (int tries = 0; TestSupport::await(TestSupport::fetch(health)).status != 200; ++tries) {
        if (tries == 100)
            qFatal("tallywick-relay does not answer");
        QTest::qWait(100);
    }

    const auto [idle, idlePeak] = memoryOf(relay.processId());
    std::printf("relay idle: %lld KiB resident\n", idle);
    std::printf("%d logins at once per round, every fake answer %d ms late\n", logins, delay);
    std::printf("round  with token  errors  wall ms  relay KiB  relay peak KiB\n");
    int serial = 0;
    for (int round = 1; round <= rounds; ++round) {
        std::vector<QCoro::Task<TestSupport::HttpReply>> flows;
        QElapsedTimer clock;
        clock.start();
        for (int i = 0; i < logins; ++i) {
            const QString state = QStringLiteral("0123ABCD-4567-89EF-0123-%1")
                                      .arg(++serial, 12, 16, QLatin1Char('0'))
                                      .toUpper();
            flows.push_back(TestSupport::signInThrough(config.publicUrl, state));
        }
        int tokens = 0;
        for (auto& flow : flows) {
            const TestSupport::HttpReply reply = TestSupport::await(std::move(flow), 120'000);
            if (TestSupport::linkItems(TestSupport::appLinkIn(reply.body)).value("token") ==
                QLatin1String(TestSupport::kLongLivedToken))
                ++tokens;
        }
        const qint64 wall = clock.elapsed();
        const auto [rss, peak] = memoryOf(relay.processId());
        std::printf("%5d  %10d  %6d  %7lld  %9lld  %14lld\n", round, tokens, logins - tokens, wall, rss,
                    peak);
    }
    relay.terminate();
    relay.waitForFinished();
    return 0;
}

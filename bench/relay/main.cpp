// The sign-in relay as deployed (its own processes, set up from the environment, request log off)
// against the in-process fake Instagram Login.
//
// 1. Sign-ins per second through nginx, with one relay behind it and with two: per round, `logins`
//    sign-ins at once, each walking a browser's way (/login, the authorisation, /callback with its
//    two exchanges), every fake answer `delay` ms late. The exchange cap is raised out of the way:
//    this measures what the relays can do, not what they are allowed to.
// 2. A flood against one relay with the default limits: 10,000 anonymous /login from one address,
//    from 10,000 addresses (through its trusted proxy's X-Forwarded-For) and from 90,000 more, while
//    a real sign-in waits at Instagram, then 300 junk callbacks at once. It prints the relay's
//    memory, whether the real sign-in still finished, and how the junk exchanges reached Instagram.
// Usage: build/bin/bench_relay [logins per round] [rounds] [delay ms] [--tls] [--no-flood]
//        (defaults 200 3 50; --no-flood stops after the sign-ins per second)
// With --tls the relays reach the fake's token and Graph API addresses through nghttpx, over HTTPS
// with HTTP/2 offered by ALPN, as they reach Instagram.
#include "FakeGraph.h"
#include "support/Async.h"
#include "support/Nginx.h"
#include "support/Processes.h"
#include "support/RelayFixture.h"
#include "support/TlsFront.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrlQuery>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

using TestSupport::HttpReply;

namespace {

constexpr int kWaitMs = 120'000;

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

QString appState(int number)
{
    return QStringLiteral("0123ABCD-4567-89EF-0123-%1").arg(number, 12, 16, QLatin1Char('0')).toUpper();
}

QByteArray forwardedFor(int client)
{
    return "X-Forwarded-For: " +
           QStringLiteral("2001:db8:%1:%2::1")
               .arg(client / 65536, 0, 16)
               .arg(client % 65536, 0, 16)
               .toLatin1() +
           "\r\n";
}

bool hasToken(const HttpReply& reply)
{
    return TestSupport::linkItems(TestSupport::appLinkIn(reply.body)).value("token") ==
           QLatin1String(TestSupport::kLongLivedToken);
}

// Relays with the same settings on ports of their own; stopped when it goes.
struct Relays {
    QTemporaryDir logs;
    std::vector<std::unique_ptr<QProcess>> processes;

    bool start(const RelayConfig& config)
    {
        processes.push_back(std::make_unique<QProcess>());
        return TestSupport::startRelayProcess(processes.back().get(), config,
                                              logs.filePath(QString::number(processes.size())));
    }
    ~Relays()
    {
        for (const auto& process : processes)
            TestSupport::stopProcess(process.get(), 10'000);
    }
};

// Set by --tls: the fake's front, as Instagram is reached, over HTTPS with HTTP/2 offered.
TestSupport::TlsFront* g_front = nullptr;

RelayConfig quietConfig(const FakeGraph& graph)
{
    RelayConfig config = TestSupport::relayConfig(graph);
    config.trustedProxies = {QHostAddress(QHostAddress::LocalHost)};
    if (g_front) {
        const QString front = QStringLiteral("https://127.0.0.1:%1").arg(g_front->port());
        const auto throughFront = [&front](QUrl* url) {
            *url = QUrl(front + url->path() + (url->hasQuery() ? u'?' + url->query() : QString()));
        };
        throughFront(&config.tokenUrl);
        throughFront(&config.graphUrl);
        config.caFile = g_front->certificateFile();
    }
    return config;
}

void throughput(FakeGraph& graph, int instances, int logins, int rounds, int* serial)
{
    RelayConfig config = quietConfig(graph);
    config.exchangesPerSecond = 100'000;
    config.clientPerMinute = 0;
    QList<quint16> ports;
    for (int i = 0; i < instances; ++i)
        ports.append(i == 0 ? config.port : TestSupport::freePort());
    Nginx nginx;
    QString error;
    if (!nginx.start(ports, &error))
        qFatal("%s", qPrintable(error));
    config.publicUrl = nginx.url();
    Relays relays;
    for (const quint16 port : ports) {
        config.port = port;
        if (!relays.start(config))
            qFatal("tallywick-relay does not answer");
    }

    std::printf("\n%d relay%s behind nginx, %d sign-ins at once per round\n", instances,
                instances == 1 ? "" : "s", logins);
    std::printf("round  with token  errors  wall ms  sign-ins/s  relay KiB (each)\n");
    for (int round = 1; round <= rounds; ++round) {
        std::vector<QCoro::Task<HttpReply>> flows;
        QElapsedTimer clock;
        clock.start();
        for (int i = 0; i < logins; ++i)
            flows.push_back(TestSupport::signInThrough(nginx.url(), appState(++*serial)));
        int tokens = 0;
        for (auto& flow : flows)
            tokens += hasToken(TestSupport::await(std::move(flow), kWaitMs)) ? 1 : 0;
        const qint64 wall = clock.elapsed();
        QStringList memory;
        for (const auto& process : relays.processes)
            memory.append(QString::number(memoryOf(process->processId()).first));
        std::printf("%5d  %10d  %6d  %7lld  %10.1f  %s\n", round, tokens, logins - tokens, wall,
                    1000.0 * tokens / double(std::max<qint64>(1, wall)), qPrintable(memory.join(u' ')));
    }
}

// `count` anonymous /login, `atOnce` at a time, each from its own address or all from this one.
std::pair<int, int> loginFlood(const QUrl& relay, int count, bool ownAddresses, int* serial)
{
    constexpr int kAtOnce = 50;
    int redirected = 0;
    int limited = 0;
    for (int start = 0; start < count; start += kAtOnce) {
        std::vector<QCoro::Task<HttpReply>> batch;
        for (int i = start; i < std::min(count, start + kAtOnce); ++i) {
            const int number = ++*serial;
            batch.push_back(TestSupport::fetch(QUrl(relay.toString() + "/login?state=" + appState(number)),
                                               kWaitMs, ownAddresses ? forwardedFor(number) : QByteArray()));
        }
        for (auto& request : batch) {
            const int status = TestSupport::await(std::move(request), kWaitMs).status;
            redirected += status == 302 ? 1 : 0;
            limited += status == 429 ? 1 : 0;
        }
    }
    return {redirected, limited};
}

void flood(FakeGraph& graph, int* serial)
{
    RelayConfig config = quietConfig(graph);
    Relays relays;
    if (!relays.start(config))
        qFatal("tallywick-relay does not answer");
    const qint64 pid = relays.processes.front()->processId();
    const QUrl relay = config.publicUrl;
    std::printf("\nFlood against one relay with the default limits (%d exchanges a second, a bucket of %d "
                "and %d a minute per client)\n",
                config.exchangesPerSecond, config.clientBurst, config.clientPerMinute);
    std::printf("relay idle: %lld KiB resident\n", memoryOf(pid).first);

    const QUrl waiting = TestSupport::await(TestSupport::beginSignIn(relay, appState(++*serial)), kWaitMs);
    QElapsedTimer clock;
    clock.start();
    const auto [fromOne, limitedOne] = loginFlood(relay, 10'000, false, serial);
    std::printf("10000 /login from one address: %d redirected, %d refused (429), %lld ms\n", fromOne,
                limitedOne, clock.restart());
    const auto [fromMany, limitedMany] = loginFlood(relay, 10'000, true, serial);
    const auto [rss, peak] = memoryOf(pid);
    std::printf("10000 /login from 10000 addresses: %d redirected, %d refused (429), %lld ms; relay %lld KiB "
                "resident, peak %lld KiB\n",
                fromMany, limitedMany, clock.restart(), rss, peak);
    // The table of client addresses holds 100,000 at most: a flood from more fills it, no further.
    const auto [more, moreLimited] = loginFlood(relay, 90'000, true, serial);
    const auto [full, fullPeak] = memoryOf(pid);
    std::printf(
        "90000 more from as many addresses (the client table full): %d redirected, %d refused, %lld ms; "
        "relay %lld KiB resident, peak %lld KiB\n",
        more, moreLimited, clock.restart(), full, fullPeak);
    const bool finished = hasToken(TestSupport::await(TestSupport::fetch(waiting), kWaitMs));
    std::printf("the sign-in that waited through both floods: %s\n",
                finished ? "finished with its token" : "LOST");

    // 300 junk callbacks, each with a state from /login, at once from as many addresses.
    constexpr int kJunk = 300;
    QStringList callbacks;
    for (int i = 0; i < kJunk; ++i) {
        const int number = ++*serial;
        const HttpReply login =
            TestSupport::await(TestSupport::fetch(QUrl(relay.toString() + "/login?state=" + appState(number)),
                                                  kWaitMs, forwardedFor(number)),
                               kWaitMs);
        callbacks.append(relay.toString() + "/callback?code=junk&state=" +
                         QUrlQuery(login.location()).queryItemValue("state", QUrl::FullyEncoded));
    }
    QList<qint64> exchanges;
    QObject::connect(&graph, &FakeGraph::requested, &graph, [&](const QString& path) {
        if (path == u"/oauth/access_token")
            exchanges.append(clock.elapsed());
    });
    clock.restart();
    std::vector<QCoro::Task<HttpReply>> burst;
    for (int i = 0; i < kJunk; ++i)
        burst.push_back(TestSupport::fetch(QUrl(callbacks.at(i)), kWaitMs, forwardedFor(++*serial)));
    int tooMany = 0;
    for (auto& callback : burst) {
        const QString error =
            TestSupport::linkItems(
                TestSupport::appLinkIn(TestSupport::await(std::move(callback), kWaitMs).body))
                .value("error");
        tooMany += error.startsWith(QLatin1String("Too many sign-ins")) ? 1 : 0;
    }
    const qint64 wall = clock.elapsed();
    QObject::disconnect(&graph, &FakeGraph::requested, &graph, nullptr);
    qsizetype busiest = 0;
    for (qsizetype i = 0; i < exchanges.size(); ++i)
        busiest = std::max(busiest,
                           std::lower_bound(exchanges.begin() + i, exchanges.end(), exchanges.at(i) + 1000) -
                               (exchanges.begin() + i));
    const auto [after, afterPeak] = memoryOf(pid);
    std::printf(
        "%d junk callbacks at once: %lld exchanges reached Instagram over %.1f s, at most %lld in any "
        "second; %d told \"Too many sign-ins\"; relay %lld KiB resident, peak %lld KiB\n",
        kJunk, qint64(exchanges.size()),
        exchanges.isEmpty() ? 0.0 : double(exchanges.last() - exchanges.first()) / 1000.0, qint64(busiest),
        tooMany, after, afterPeak);
    std::printf("(all %d answered in %lld ms)\n", kJunk, wall);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList arguments = app.arguments();
    const bool tls = arguments.removeAll(QStringLiteral("--tls")) > 0;
    const bool throughputOnly = arguments.removeAll(QStringLiteral("--no-flood")) > 0;
    const int logins = arguments.value(1, QStringLiteral("200")).toInt();
    const int rounds = arguments.value(2, QStringLiteral("3")).toInt();
    const int delay = arguments.value(3, QStringLiteral("50")).toInt();
    // One log line per request would time the terminal.
    qputenv("QT_LOGGING_RULES", "tallywick.relay.info=false");
    if (Nginx::binary().isEmpty())
        qFatal("nginx is needed (scripts/install-deps.sh test)");

    FakeGraph graph(TestSupport::withOAuth({}));
    graph.setDelay(delay);
    if (!graph.listen())
        qFatal("the fake cannot listen");
    // The fake's own port stays plain for the authorisation page, which the browser opens.
    std::optional<TestSupport::TlsFront> front;
    if (tls) {
        front.emplace(graph.port(), QStringList{QStringLiteral("IP:127.0.0.1")},
                      QStringList{QStringLiteral("--backend-connections-per-host=1000")});
        if (!front->started())
            qFatal("nghttpx did not start (Debian's nghttp2-proxy)");
        g_front = &*front;
    }
    std::printf("every fake answer %d ms late; the exchanges %s\n", delay,
                tls ? "over HTTPS through nghttpx (HTTP/2 offered)" : "over plain HTTP/1.1");
    int serial = 0;
    throughput(graph, 1, logins, rounds, &serial);
    throughput(graph, 2, logins, rounds, &serial);
    if (throughputOnly)
        return 0;
    graph.setDelay(0);
    flood(graph, &serial);
    return 0;
}

// Times Store::refresh() on the 40-post sample account of the in-process fake Graph API, every answer
// delayed by 50 ms, against the least time its requests need: the answers on its critical path
// times 50 ms. The pictures come from a second fake on its own port, as they come from a CDN host
// of their own. Cold rounds start with an empty thumbnail cache, warm rounds with a full one.
// Usage, always inside a throwaway tree with its own bus and keyring:
//   tests/support/run-isolated.sh build/bin/bench_refresh [cold rounds] [warm rounds] [delay ms] [--http2]
// With --http2 each fake sits behind a TLS front (nghttpx) that speaks HTTP/2 to the client.
// A delay of 0 shows the refresh's own cost without waiting.
#include "FakeGraph.h"
#include "base/Paths.h"
#include "desktop/Keychain.h"
#include "store/Store.h"
#include "store/StoredToken.h"
#include "support/Async.h"
#include "support/TestEnvironment.h"
#include "thumbnails/Thumbnails.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QThreadPool>
#include <QUrlQuery>

#include "graph/Http.h"

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <map>
#include <optional>
#include <vector>

using TestSupport::await;

namespace {

int kDelayMs = 50; // the answers' delay; the command line may change it
// QNetworkAccessManager's HTTP/1.1 connections per host and port (Qt 6.4): the Graph API fake and the
// picture fake get six each. Over HTTP/2 one connection carries every request at once.
int kConnections = 6;
constexpr int kMultiplexed = 1000;
const QString kToken = QStringLiteral("IGAAbench-token");

// The requests of a refresh by the step that sends them, in the order the steps run.
enum class Step { renewal, resolution, media, insights, thumbnails, followers, other };
constexpr Step kSteps[] = {Step::renewal,  Step::resolution, Step::media,
                           Step::insights, Step::thumbnails, Step::followers};

const char* stepName(Step step)
{
    switch (step) {
    case Step::renewal:
        return "token renewal";
    case Step::resolution:
        return "account resolution";
    case Step::media:
        return "media list";
    case Step::insights:
        return "insights";
    case Step::thumbnails:
        return "thumbnails";
    case Step::followers:
        return "followers";
    case Step::other:
        return "other";
    }
    return "?";
}

Step classify(const QString& host, const QString& path, const QString& fields)
{
    if (host == QLatin1String("images"))
        return Step::thumbnails;
    if (host != QLatin1String("instagram") && host != QLatin1String("facebook"))
        return Step::other;
    if (path.endsWith(QLatin1String("/insights")))
        return Step::insights;
    if (path.endsWith(QLatin1String("/media")))
        return Step::media;
    if (path == QLatin1String("/refresh_access_token"))
        return Step::renewal;
    if (fields == QLatin1String("followers_count"))
        return Step::followers;
    return Step::resolution;
}

Step classify(const FakeGraph::Request& request)
{
    return classify(request.host, request.path, request.value(QStringLiteral("fields")));
}

// A reply as the client saw it: "/instagram/v24.0/me?..." on the fake's one port.
Step classify(const QUrl& url)
{
    const QString path = url.path(QUrl::FullyEncoded);
    const qsizetype slash = path.indexOf(u'/', 1);
    if (slash < 0)
        return Step::other;
    return classify(path.mid(1, slash - 1), path.mid(slash),
                    QUrlQuery(url).queryItemValue(QStringLiteral("fields"), QUrl::FullyDecoded));
}

// Chains of requests (each one sent when the one before it in its chain has answered), started
// together in list order on `connections` connections that serve a queue first come, first served.
// With equal answer times everything moves in lockstep: the number of waves until the last answer.
int waves(const std::vector<int>& chains, int connections)
{
    std::deque<size_t> queue;
    std::vector<int> left = chains;
    for (size_t i = 0; i < chains.size(); ++i) {
        if (chains[i] > 0)
            queue.push_back(i);
    }
    int count = 0;
    while (!queue.empty()) {
        std::vector<size_t> running;
        while (!queue.empty() && int(running.size()) < connections) {
            running.push_back(queue.front());
            queue.pop_front();
        }
        ++count;
        for (size_t chain : running) {
            if (--left[chain] > 0)
                queue.push_back(chain); // the next request of the chain joins the end of the queue
        }
    }
    return count;
}

// What the requests of one refresh need at the least, in answer times: renewal, resolution and the
// media list one after another, then the Graph API requests (the follower count and one insights
// chain per post) beside the picture downloads.
struct CriticalPath {
    std::map<Step, int> requests;
    int renewal = 0, resolution = 0, media = 0, insightsWaves = 0, thumbnailWaves = 0, followers = 0;
    int insightsChains = 0, longestChain = 0;

    int serial() const { return renewal + resolution + media; }
    int units() const { return serial() + std::max(insightsWaves, thumbnailWaves); }
    int total() const
    {
        int sum = 0;
        for (const auto& [step, count] : requests)
            sum += count;
        return sum;
    }
    int unitsUpTo(Step last) const
    {
        switch (last) {
        case Step::renewal:
            return renewal;
        case Step::resolution:
            return renewal + resolution;
        case Step::media:
            return serial();
        case Step::insights:
        case Step::followers:
            return serial() + insightsWaves;
        case Step::thumbnails:
            return serial() + thumbnailWaves;
        case Step::other:
            break;
        }
        return units();
    }
};

// From the requests the fakes recorded: renewal, probes and the media list go one after another; then
// the follower count, and the insights as one chain per post (a smaller metric list after a failed
// one), share the Graph API's connections, while the thumbnails download one per post beside them.
CriticalPath criticalPath(const QList<FakeGraph::Request>& requests)
{
    CriticalPath path;
    std::map<QString, int> chainIndex;
    std::vector<int> chains;
    int images = 0;
    for (const FakeGraph::Request& request : requests) {
        const Step step = classify(request);
        ++path.requests[step];
        switch (step) {
        case Step::renewal:
            ++path.renewal;
            break;
        case Step::resolution:
            ++path.resolution;
            break;
        case Step::media:
            ++path.media;
            break;
        case Step::followers:
            ++path.followers;
            break;
        case Step::thumbnails:
            ++images;
            break;
        case Step::insights: {
            const auto [it, added] = chainIndex.try_emplace(request.path, int(chains.size()));
            if (added)
                chains.push_back(0);
            ++chains[size_t(it->second)];
            break;
        }
        case Step::other:
            break;
        }
    }
    path.insightsChains = int(chains.size());
    path.longestChain = chains.empty() ? 0 : *std::max_element(chains.begin(), chains.end());
    // The follower count is asked for first, then the insights.
    std::vector<int> graphChains(size_t(path.followers), 1);
    graphChains.insert(graphChains.end(), chains.begin(), chains.end());
    path.insightsWaves = waves(graphChains, kConnections);
    path.thumbnailWaves = waves(std::vector<int>(size_t(images), 1), kConnections);
    return path;
}

int g_answers = 0;
int g_http2Answers = 0;
int g_handshakes = 0;

double cpuMs()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e6 +
            double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec)) /
           1e3;
}

QByteArray loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed() : QByteArray("unknown");
}

struct Round {
    bool cold = true;
    double ms = 0;       // refresh() called to isLoading false
    double cpu = 0;      // CPU time of the whole process (client, fake server and pool) meanwhile
    double thumbsMs = 0; // the last pictures published
    double postsMs = 0;  // the posts with their numbers published: the first number the panel can paint
    std::map<Step, double> ends; // when the last answer of each step reached the client
    CriticalPath path;

    double ideal() const { return path.units() * kDelayMs; }
    double ratio() const { return ideal() > 0 ? ms / ideal() : 0; }
};

void clearThumbnails()
{
    QDir folder(Paths::cacheFolder());
    for (const QString& name : folder.entryList({QStringLiteral("*.jpg")}, QDir::Files))
        folder.remove(name);
}

Round measure(FakeGraph& server, FakeGraph& pictures, bool cold)
{
    if (cold)
        clearThumbnails();
    server.clearRequests();
    pictures.clearRequests();

    Round round;
    round.cold = cold;
    Store store(/*autoload=*/false);
    QElapsedTimer timer;
    bool loading = false;
    bool done = false;
    QObject::connect(&store, &Store::isLoadingChanged, &store, [&] {
        if (store.isLoading()) {
            loading = true;
        } else if (loading && !done) {
            round.ms = double(timer.nsecsElapsed()) / 1e6;
            done = true;
        }
    });
    QObject::connect(&store, &Store::thumbsChanged, &store,
                     [&] { round.thumbsMs = double(timer.nsecsElapsed()) / 1e6; });
    QObject::connect(&store, &Store::postsChanged, &store, [&] {
        if (round.postsMs == 0 && !store.posts().isEmpty())
            round.postsMs = double(timer.nsecsElapsed()) / 1e6;
    });
    const QMetaObject::Connection replies = QObject::connect(
        &Http::network(), &QNetworkAccessManager::finished, &store, [&](QNetworkReply* reply) {
            double& end = round.ends[classify(reply->url())];
            end = std::max(end, double(timer.nsecsElapsed()) / 1e6);
            ++g_answers;
            g_http2Answers += reply->attribute(QNetworkRequest::Http2WasUsedAttribute).toBool() ? 1 : 0;
        });

    const double cpuBefore = cpuMs();
    timer.start();
    await(store.refresh(), 60'000);
    round.cpu = cpuMs() - cpuBefore;
    QObject::disconnect(replies);

    if (!done || store.errorMessage() || store.posts().size() != Store::postCount ||
        store.thumbs().size() != Store::postCount)
        qFatal("the refresh did not load the sample account: %s, %lld posts, %lld thumbnails",
               qPrintable(store.errorMessage().value_or(QStringLiteral("no error"))),
               qlonglong(store.posts().size()), qlonglong(store.thumbs().size()));
    round.path = criticalPath(server.requests() + pictures.requests());
    return round;
}

// A TLS front that speaks HTTP/2 to the client and HTTP/1.1 to one fake, on 127.0.0.1 only.
class Http2Front {
public:
    explicit Http2Front(quint16 backend)
    {
        QTcpServer probe; // a free port for the front
        probe.listen(QHostAddress::LocalHost);
        m_port = probe.serverPort();
        probe.close();
        const QString folder = certificateFolder();
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QStringLiteral("nghttpx"),
                        {QStringLiteral("--conf=/dev/null"),
                         QStringLiteral("--frontend=127.0.0.1,%1").arg(m_port),
                         QStringLiteral("--backend=127.0.0.1,%1").arg(backend), QStringLiteral("--workers=1"),
                         QStringLiteral("--backend-connections-per-host=100"), QStringLiteral("--no-ocsp"),
                         QStringLiteral("--log-level=WARN"), QStringLiteral("--accesslog-file=/dev/null"),
                         QStringLiteral("--errorlog-file=") + folder + QStringLiteral("/nghttpx.log"),
                         QStringLiteral("--no-via"), folder + QStringLiteral("/key.pem"),
                         folder + QStringLiteral("/cert.pem")});
        m_started = m_process.waitForStarted(10'000) && waitForPort();
    }
    ~Http2Front()
    {
        m_process.terminate();
        if (!m_process.waitForFinished(5'000))
            m_process.kill();
        m_process.waitForFinished(5'000);
    }
    bool started() const { return m_started; }
    QString url() const { return QStringLiteral("https://127.0.0.1:%1").arg(m_port); }

    static QString certificateFolder() { return qEnvironmentVariable("HOME") + QStringLiteral("/tls"); }

private:
    bool waitForPort()
    {
        for (int i = 0; i < 100; ++i) {
            QTcpSocket socket;
            socket.connectToHost(QHostAddress::LocalHost, m_port);
            if (socket.waitForConnected(100))
                return true;
            QThread::msleep(50);
        }
        return false;
    }

    QProcess m_process;
    quint16 m_port = 0;
    bool m_started = false;
};

// A self-signed certificate for 127.0.0.1 that only this process trusts; the product's own
// certificate checks are left as they are.
bool trustThrowawayCertificate()
{
    const QString folder = Http2Front::certificateFolder();
    QDir().mkpath(folder);
    QProcess openssl;
    openssl.start(
        QStringLiteral("openssl"),
        {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
         QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
         QStringLiteral("-days"), QStringLiteral("1"), QStringLiteral("-subj"),
         QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-addext"),
         QStringLiteral("subjectAltName=IP:127.0.0.1"), QStringLiteral("-keyout"),
         folder + QStringLiteral("/key.pem"), QStringLiteral("-out"), folder + QStringLiteral("/cert.pem")});
    if (!openssl.waitForFinished(30'000) || openssl.exitCode() != 0)
        return false;
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.addCaCertificates(QSslCertificate::fromPath(folder + QStringLiteral("/cert.pem")));
    QSslConfiguration::setDefaultConfiguration(configuration);
    return true;
}

const Round& medianRound(std::vector<Round>& rounds)
{
    std::sort(rounds.begin(), rounds.end(), [](const Round& a, const Round& b) { return a.ms < b.ms; });
    return rounds[rounds.size() / 2];
}

void printPath(const CriticalPath& path, bool cold)
{
    std::printf("critical path (%s cache), in answers of %d ms:\n", cold ? "cold" : "warm", kDelayMs);
    std::printf("  %d token renewal + %d account resolution + %d media list (one after another)\n",
                path.renewal, path.resolution, path.media);
    std::printf("  + the longer of\n");
    std::printf("    %d Graph API waves: %d follower count, then %d insights requests in %d chains (one per\n"
                "    post, the longest %d deep), at most %d at a time, a chain's next request queued\n"
                "    behind the ones waiting\n",
                path.insightsWaves, path.followers,
                path.requests.count(Step::insights) ? path.requests.at(Step::insights) : 0,
                path.insightsChains, path.longestChain, kConnections);
    std::printf("    and %d thumbnail waves: %d downloads, at most %d at a time\n", path.thumbnailWaves,
                path.requests.count(Step::thumbnails) ? path.requests.at(Step::thumbnails) : 0, kConnections);
    std::printf("  = %d answers x %d ms = %d ms (%d requests in all)\n", path.units(), kDelayMs,
                path.units() * kDelayMs, path.total());
}

// Where the time of one round went: each step's last answer against where it would be on the path.
void printTimeline(const Round& round)
{
    std::printf("timeline of the median %s round (ms after refresh() started):\n",
                round.cold ? "cold" : "warm");
    std::printf("  %-20s %8s %8s %8s\n", "last answer of", "ideal", "measured", "behind");
    for (Step step : kSteps) {
        if (!round.ends.count(step))
            continue;
        const double ideal = round.path.unitsUpTo(step) * kDelayMs;
        std::printf("  %-20s %8.0f %8.1f %+8.1f\n", stepName(step), ideal, round.ends.at(step),
                    round.ends.at(step) - ideal);
    }
    std::printf("  %-20s %8s %8.1f\n", "thumbs published", "", round.thumbsMs);
    std::printf("  %-20s %8.0f %8.1f %+8.1f\n", "isLoading false", round.ideal(), round.ms,
                round.ms - round.ideal());
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Never against the real home or keyring.
    TestSupport::requireIsolatedHome();
    QStringList arguments = app.arguments().mid(1);
    const bool http2 = arguments.removeAll(QStringLiteral("--http2")) > 0;
    const int coldRounds = arguments.size() > 0 ? std::max(1, arguments[0].toInt()) : 5;
    const int warmRounds = arguments.size() > 1 ? std::max(1, arguments[1].toInt()) : 3;
    if (arguments.size() > 2)
        kDelayMs = std::max(0, arguments[2].toInt());

    const QJsonObject sample = FakeGraph::loadScenario(QStringLiteral(FAKEGRAPH_SCENARIOS "/sample-40.json"));
    FakeGraph pictures(sample);
    FakeGraph server;
    if (!pictures.listen() || !server.listen())
        qFatal("the fake Graph API could not listen");
    // Over HTTP/2 each fake sits behind its own TLS front.
    std::optional<Http2Front> graphFront, picturesFront;
    if (http2) {
        if (!trustThrowawayCertificate())
            qFatal("could not make a throwaway certificate with openssl");
        graphFront.emplace(server.port());
        picturesFront.emplace(pictures.port());
        if (!graphFront->started() || !picturesFront->started())
            qFatal("nghttpx did not start (Debian's nghttp2-proxy)");
        kConnections = kMultiplexed;
    }
    QObject::connect(&Http::network(), &QNetworkAccessManager::encrypted,
                     [](QNetworkReply*) { ++g_handshakes; });
    const QString graphURL = http2 ? graphFront->url() : server.url();
    const QString picturesURL = http2 ? picturesFront->url() : pictures.url();
    // The media list points at the picture fake.
    QByteArray text = QJsonDocument(sample).toJson(QJsonDocument::Compact);
    text.replace("{server}/images/", (picturesURL + QStringLiteral("/images/")).toUtf8());
    server.setScenario(QJsonDocument::fromJson(text).object());
    qputenv("TALLYWICK_INSTAGRAM_GRAPH_URL", (graphURL + QStringLiteral("/instagram")).toUtf8());
    qputenv("TALLYWICK_FACEBOOK_GRAPH_URL", (graphURL + QStringLiteral("/facebook")).toUtf8());
    server.setDelay(kDelayMs);
    pictures.setDelay(kDelayMs);
    // Recorded as just renewed, so the refresh does not renew it.
    if (!await(StoredToken::replace(kToken)))
        qFatal("the keyring would not store the token");

    std::printf("bench_refresh: sample account (40 posts), every answer %d ms late, %d pool threads, %s\n",
                kDelayMs, QThreadPool::globalInstance()->maxThreadCount(),
                http2 ? "HTTP/2 over TLS through nghttpx" : "HTTP/1.1");
    std::printf("load average before: %s\n", loadAverage().constData());

    // Untimed: the fake makes its pictures on first request, the keyring opens its session.
    measure(server, pictures, /*cold=*/true);

    std::vector<Round> cold;
    std::vector<Round> warm;
    std::printf("%-6s %-5s %10s %10s %9s %9s %9s %6s\n", "round", "cache", "numbers", "measured", "CPU",
                "requests", "ideal", "ratio");
    for (int i = 0; i < coldRounds + warmRounds; ++i) {
        const bool isCold = i < coldRounds;
        const Round round = measure(server, pictures, isCold);
        (isCold ? cold : warm).push_back(round);
        std::printf("%-6d %-5s %7.1f ms %7.1f ms %6.1f ms %9d %6.0f ms %6.2f\n", i + 1,
                    isCold ? "cold" : "warm", round.postsMs, round.ms, round.cpu, round.path.total(),
                    round.ideal(), round.ratio());
        std::fflush(stdout);
    }

    const Round coldMedian = medianRound(cold);
    const Round warmMedian = medianRound(warm);
    std::printf("\n");
    printPath(coldMedian.path, true);
    printPath(warmMedian.path, false);
    std::printf("\n");
    printTimeline(coldMedian);
    printTimeline(warmMedian);

    // The keyring round trip, twice per refresh (the token at the start, and again before publishing).
    std::vector<double> keyring;
    for (int i = 0; i < 10; ++i) {
        QElapsedTimer timer;
        timer.start();
        if (await(Keychain::load()) != kToken)
            qFatal("the keyring lost the token");
        keyring.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(keyring.begin(), keyring.end());
    std::printf("\nKeychain::load: median %.1f ms (of 10)\n", keyring[keyring.size() / 2]);

    std::printf("\nmedian cold: %.1f ms against %.0f ms, ratio %.2f\n", coldMedian.ms, coldMedian.ideal(),
                coldMedian.ratio());
    std::printf("median warm: %.1f ms against %.0f ms, ratio %.2f\n", warmMedian.ms, warmMedian.ideal(),
                warmMedian.ratio());
    const auto medianPosts = [](const std::vector<Round>& rounds) {
        std::vector<double> times;
        for (const Round& round : rounds)
            times.push_back(round.postsMs);
        std::sort(times.begin(), times.end());
        return times[times.size() / 2];
    };
    std::printf("numbers shown, median: cold %.1f ms, warm %.1f ms\n", medianPosts(cold), medianPosts(warm));
    std::printf("answers over HTTP/2: %d of %d; TLS handshakes: %d\n", g_http2Answers, g_answers,
                g_handshakes);
    std::printf("load average after: %s\n", loadAverage().constData());
    return 0;
}

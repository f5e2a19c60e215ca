// The refresh cycle against the fake Graph API in fault mode, N times in one process with the real
// keyring, checking after every refresh what a creator would see and what is left on disk; at the
// end, memory, descriptors and network replies against a leak.
// Usage, always inside a throwaway tree with its own bus and keyring:
//   tests/support/run-isolated.sh build/bin/soak [refreshes] [seed] [fault rate]
// Exit status 0 when every check held.
#include "FakeGraph.h"
#include "base/Clock.h"
#include "base/DiagnosticLog.h"
#include "base/Paths.h"
#include "base/Settings.h"
#include "desktop/Keychain.h"
#include "graph/Http.h"
#include "history/History.h"
#include "store/Store.h"
#include "store/StoredToken.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QtMath>

#include <malloc.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <string_view>

namespace {

const QString kToken = QStringLiteral("IGAAsoak-secret-token-5e1f0c");
const QString kRenewedToken = QStringLiteral("IGAAdemo-refreshed-token");
constexpr int kClientTimeoutMs = 400;
constexpr int kRefreshLimitMs = 60'000;
constexpr int kRenewEvery = 7;   // every so many refreshes the token is due for renewal
constexpr int kRefetchEvery = 4; // every so many cached pictures are deleted before a refresh
constexpr int kSampleEvery = 5;  // refreshes between two heap samples after the warm-up

struct Expected {
    QStringList ids;
    QHash<QString, qint64> likes, comments;
    QHash<QString, QHash<QString, double>> metrics; // per id: metric name -> value
};

int failures = 0;

void fail(int refresh, const QString& what)
{
    ++failures;
    std::fprintf(stderr, "refresh %d: %s\n", refresh, qPrintable(what));
}

// The sample account with every count moved by `shift`, so that numbers of two refreshes differ.
QJsonObject shifted(QJsonObject scenario, int shift, Expected& expected)
{
    expected = {};
    QJsonObject media = scenario.value(QLatin1String("media")).toObject();
    QJsonArray items = media.value(QLatin1String("items")).toArray();
    for (qsizetype i = 0; i < items.size(); ++i) {
        QJsonObject item = items.at(i).toObject();
        const QString id = item.value(QLatin1String("id")).toString();
        item.insert(QStringLiteral("like_count"), item.value(QLatin1String("like_count")).toInt() + shift);
        item.insert(QStringLiteral("comments_count"),
                    item.value(QLatin1String("comments_count")).toInt() + shift);
        expected.ids.append(id);
        expected.likes.insert(id, item.value(QLatin1String("like_count")).toInteger());
        expected.comments.insert(id, item.value(QLatin1String("comments_count")).toInteger());
        items[i] = item;
    }
    media.insert(QStringLiteral("items"), items);
    scenario.insert(QStringLiteral("media"), media);

    QJsonObject insights = scenario.value(QLatin1String("insights")).toObject();
    for (auto it = insights.begin(); it != insights.end(); ++it) {
        QJsonObject entry = it.value().toObject();
        QJsonObject metrics = entry.value(QLatin1String("metrics")).toObject();
        for (auto m = metrics.begin(); m != metrics.end(); ++m) {
            // A skip rate stays a fraction.
            if (m.key() != QLatin1String("reels_skip_rate"))
                m.value() = m.value().toDouble() + shift;
            expected.metrics[it.key()].insert(m.key(), m.value().toDouble());
        }
        entry.insert(QStringLiteral("metrics"), metrics);
        it.value() = entry;
    }
    scenario.insert(QStringLiteral("insights"), insights);
    return scenario;
}

QCoro::Task<void> runRefresh(Store* store, std::shared_ptr<bool> done)
{
    co_await store->refresh();
    *done = true;
}

template <typename T> std::optional<T> awaitValue(QCoro::Task<T> task)
{
    auto result = std::make_shared<std::optional<T>>();
    [](QCoro::Task<T> t, std::shared_ptr<std::optional<T>> r) -> QCoro::Task<void> {
        r->emplace(co_await std::move(t));
    }(std::move(task), result);
    QElapsedTimer timer;
    timer.start();
    while (!*result && timer.elapsed() < 10'000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    return *result;
}

void settle(int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

qint64 residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields.at(1).toLongLong() * sysconf(_SC_PAGESIZE) : 0;
}

// Bytes held on the heap. With one arena (set at the start) this counts every thread's blocks, and
// unlike the resident size it does not move when the allocator keeps or returns free pages.
qint64 heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return qint64(info.uordblks + info.hblkhd);
}

// Heap bytes that are not kept by design. SQLite's page cache is bounded by its own cache size, and
// the history holds every sample of the last week in memory on purpose: neither is a leak, but
// together they add about 1.5 KiB a refresh here. Each post's samples sit in a list that doubles
// its block as it grows, all posts' lists about together: counted by their size alone, that step
// would read as a trend.
qint64 unexplainedHeap()
{
    qint64 kept = 0;
    if (const auto history = History::open(History::defaultPath(), History::Access::read)) {
        for (const PostHistory& post : history->contents().posts) {
            const auto samples = quint64(post.samples.size());
            if (samples > 0)
                kept += qint64(qNextPowerOfTwo(samples * sizeof(HistorySample)));
            // Each sample is also a point of its post's curve.
            kept += qint64(samples * sizeof(std::pair<qint64, qint64>));
        }
    }
    return heapInUse() - sqlite3_memory_used() - kept;
}

// Median of the slopes between every two samples (Theil-Sen): a refresh still in flight at one
// sample cannot make a trend.
double bytesPerRefresh(const QList<QPair<int, qint64>>& samples)
{
    QList<double> slopes;
    for (qsizetype i = 0; i < samples.size(); ++i) {
        for (qsizetype j = i + 1; j < samples.size(); ++j) {
            if (samples[j].first != samples[i].first)
                slopes.append(double(samples[j].second - samples[i].second) /
                              (samples[j].first - samples[i].first));
        }
    }
    if (slopes.isEmpty())
        return 0;
    const auto middle = slopes.begin() + slopes.size() / 2;
    std::nth_element(slopes.begin(), middle, slopes.end());
    return *middle;
}

qsizetype openDescriptors()
{
    return QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size();
}

// Where Http::get draws the line: no status, or a transfer that broke off (time-out, closed
// connection, refused redirect, a body over the cap) fails; an HTTP error status is an answer.
bool failedOnTheClient(const QNetworkReply& reply)
{
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QNetworkReply::NetworkError error = reply.error();
    return !status.isValid() || (error != QNetworkReply::NoError &&
                                 (error <= QNetworkReply::UnknownNetworkError || status.toInt() < 400));
}

bool faultedOn(const QList<QPair<QString, QString>>& faults, const QString& suffix, const QString& kind = {})
{
    return std::any_of(faults.begin(), faults.end(), [&](const QPair<QString, QString>& fault) {
        return fault.first.endsWith(suffix) && (kind.isEmpty() || fault.second == kind);
    });
}

// Each shown number is the one the server sent for this refresh, or, where the answer it came in
// was spoiled, what the client makes of a spoiled member; insights are missing only where they failed.
void checkPost(int refresh, const Post& post, const Expected& expected,
               const QList<QPair<QString, QString>>& faults)
{
    const bool mediaSpoiled = faultedOn(faults, QStringLiteral("/media"), QStringLiteral("wrongTypes"));
    const auto countOK = [&](qint64 shown, qint64 sent) {
        return shown == sent || (mediaSpoiled && (shown == 0 || shown == Faults::negativeNumber));
    };
    if (!countOK(post.likes, expected.likes.value(post.id)))
        fail(refresh, QStringLiteral("post %1 shows %2 likes, the server sent %3")
                          .arg(post.id)
                          .arg(post.likes)
                          .arg(expected.likes.value(post.id)));
    if (!countOK(post.comments, expected.comments.value(post.id)))
        fail(refresh, QStringLiteral("post %1 shows %2 comments").arg(post.id).arg(post.comments));

    const QString insightsPath = QLatin1Char('/') + post.id + QStringLiteral("/insights");
    const bool insightsFaulted = faultedOn(faults, insightsPath);
    const bool insightsSpoiled = faultedOn(faults, insightsPath, QStringLiteral("wrongTypes"));
    const QHash<QString, double> sent = expected.metrics.value(post.id);
    const auto check = [&](const char* name, const std::optional<double>& shown,
                           std::optional<double> value) {
        if (!shown) {
            if (value && !insightsFaulted)
                fail(refresh, QStringLiteral("post %1 lost %2 without a failed request").arg(post.id, name));
            return;
        }
        // A negative count is shown as sent; a skip rate is only ever 0 to 100 percent.
        const bool spoiledValue =
            insightsSpoiled && *shown == Faults::negativeNumber && std::string_view(name) != "skip rate";
        if ((!value || !qFuzzyCompare(*shown, *value)) && !spoiledValue)
            fail(refresh, QStringLiteral("post %1 shows %2 = %3, the server sent %4")
                              .arg(post.id, name)
                              .arg(*shown)
                              .arg(value ? QString::number(*value) : QStringLiteral("none")));
    };
    const auto metric = [&sent](const char* name) -> std::optional<double> {
        const auto it = sent.constFind(QLatin1String(name));
        return it == sent.cend() ? std::nullopt : std::optional(*it);
    };
    const auto asDouble = [](const std::optional<qint64>& v) {
        return v ? std::optional(double(*v)) : std::nullopt;
    };
    const bool reel = post.mediaType == QLatin1String("VIDEO");
    // Videos ask for views first; other media fall back to lists without it after a failure.
    check("views", asDouble(post.views), metric("views"));
    check("reach", asDouble(post.reach), metric("reach"));
    check("saves", asDouble(post.saves), metric("saved"));
    check("shares", asDouble(post.shares), metric("shares"));
    std::optional<double> skip = reel ? metric("reels_skip_rate") : std::nullopt;
    if (skip && *skip <= 1)
        *skip *= 100;
    check("skip rate", post.skipRate, skip);
}

void checkSnapshot(int refresh, const Store& store)
{
    QFile file(Paths::cacheFolder() + QStringLiteral("/snapshot.json"));
    if (!file.open(QIODevice::ReadOnly)) {
        fail(refresh, QStringLiteral("snapshot.json is missing after a successful refresh"));
        return;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (!document.isObject()) {
        fail(refresh, QStringLiteral("snapshot.json does not parse: ") + error.errorString());
        return;
    }
    QJsonArray shown;
    for (const Post& post : store.posts())
        shown.append(post.toJson());
    if (document.object().value(QLatin1String("posts")).toArray() != shown)
        fail(refresh, QStringLiteral("snapshot.json holds other posts than the ones shown"));
    if (document.object().value(QLatin1String("username")).toString() != store.username())
        fail(refresh, QStringLiteral("snapshot.json holds another user name"));
}

void checkCache(int refresh)
{
    const QDir folder(Paths::cacheFolder());
    const QFileInfoList entries =
        folder.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        if (entry.fileName() == QLatin1String("snapshot.json"))
            continue;
        if (!entry.fileName().endsWith(QLatin1String(".jpg")) || !entry.isFile()) {
            fail(refresh, QStringLiteral("the cache holds a stray file: ") + entry.fileName());
            continue;
        }
        QFile file(entry.filePath());
        const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        QImageReader reader(entry.filePath(), "jpeg");
        reader.setDecideFormatFromContent(false);
        if (!bytes.startsWith("\xFF\xD8") || !bytes.endsWith("\xFF\xD9") || reader.read().isNull())
            fail(refresh, QStringLiteral("the cache holds a broken picture: ") + entry.fileName());
    }
}

} // namespace

int main(int argc, char** argv)
{
    mallopt(M_ARENA_MAX, 1); // before any thread starts, so that heapInUse() sees them all
    QCoreApplication app(argc, argv);
    TestSupport::requireIsolatedHome();
    const int refreshes = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 300;
    const quint32 seed = argc > 2 ? QByteArray(argv[2]).toUInt() : 1;
    const double rate = argc > 3 ? QByteArray(argv[3]).toDouble() : 0.03;
    // Growth is measured after the warm-up, when caches have filled.
    const int warmUp = std::min(50, refreshes / 4);
    QList<QPair<int, qint64>> heapSamples;

    const QJsonObject sample = FakeGraph::loadScenario(QStringLiteral(FAKEGRAPH_SCENARIOS "/sample-40.json"));
    FakeGraph server(sample);
    if (!server.listen())
        qFatal("the fake Graph API could not listen");
    server.exportEnvironment();
    server.setDelay(0);
    server.setFaults(seed, rate, kClientTimeoutMs);
    Http::network().setTransferTimeout(kClientTimeoutMs);
    // Requests that failed on this side, by full path, with the reason: a busy machine makes some
    // answers late, and the client's time-out fails them as surely as an injected fault.
    QList<QPair<QString, QString>> clientFailures;
    int unprovokedFailures = 0; // of those, on paths the server did not fault
    QObject::connect(&Http::network(), &QNetworkAccessManager::finished, &app,
                     [&clientFailures](QNetworkReply* reply) {
                         if (failedOnTheClient(*reply))
                             clientFailures.append({reply->request().url().path(QUrl::FullyEncoded),
                                                    QStringLiteral("client: ") + reply->errorString()});
                     });
    if (const auto stored = awaitValue(StoredToken::replace(kToken)); !stored || !*stored)
        qFatal("the keyring would not store the token");

    std::printf("soak: %d refreshes, seed %u, fault rate %.3f, client timeout %d ms\n", refreshes, seed, rate,
                kClientTimeoutMs);
    Store store(/*autoload=*/false);
    int succeeded = 0, failed = 0, renewals = 0;
    bool anySuccess = false;
    qint64 rssWarm = 0;
    qint64 heapWarm = 0;
    qsizetype fdsWarm = 0;
    const qsizetype fdsStart = openDescriptors();
    QElapsedTimer clock;
    clock.start();

    for (int refresh = 1; refresh <= refreshes; ++refresh) {
        Expected expected;
        server.setScenario(shifted(sample, refresh, expected));
        server.clearRequests();
        clientFailures.clear();
        if (refresh % kRenewEvery == 0) {
            Settings::setTokenRefreshedAt(Clock::now().addDays(-60));
            ++renewals;
        }
        // Some pictures are fetched again every time, so that picture answers meet faults too.
        QDir cache(Paths::cacheFolder());
        const QStringList cached = cache.entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name);
        for (qsizetype i = refresh % kRefetchEvery; i < cached.size(); i += kRefetchEvery)
            cache.remove(cached.at(i));
        const QList<Post> before = store.posts();
        const auto thumbsBefore = store.thumbs().keys();
        const std::optional<QDateTime> updatedBefore = store.lastUpdated();

        auto done = std::make_shared<bool>(false);
        runRefresh(&store, done);
        QElapsedTimer timer;
        timer.start();
        while (!*done && timer.elapsed() < kRefreshLimitMs)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);

        const QList<QPair<QString, QString>>& injected = server.faulted();
        for (const auto& failure : std::as_const(clientFailures)) {
            if (!faultedOn(injected, failure.first))
                ++unprovokedFailures;
        }
        const QList<QPair<QString, QString>> faults = injected + clientFailures;
        if (!*done)
            fail(refresh, QStringLiteral("the refresh did not end"));
        if (store.isLoading())
            fail(refresh, QStringLiteral("isLoading stayed true"));
        const bool success = store.lastUpdated() != updatedBefore;
        (success ? succeeded : failed)++;
        if (success) {
            anySuccess = true;
            if (store.errorMessage())
                fail(refresh,
                     QStringLiteral("a successful refresh shows an error: ") + *store.errorMessage());
            const QList<Post>& posts = store.posts();
            QStringList ids;
            for (const Post& post : posts)
                ids.append(post.id);
            if (ids != expected.ids)
                fail(refresh,
                     QStringLiteral("the shown list is not the server's: %1 posts").arg(posts.size()));
            for (const Post& post : posts)
                checkPost(refresh, post, expected, faults);
            for (const QString& id : store.thumbs().keys()) {
                if (!ids.contains(id))
                    fail(refresh, QStringLiteral("a thumbnail of another refresh is shown: ") + id);
            }
        } else {
            if (!store.errorMessage())
                fail(refresh, QStringLiteral("a failed refresh shows no error"));
            if (store.posts() != before || store.thumbs().keys() != thumbsBefore)
                fail(refresh, QStringLiteral("a failed refresh changed what is shown"));
            const bool causeFailed = std::any_of(faults.begin(), faults.end(), [](const auto& fault) {
                return !fault.first.startsWith(QLatin1String("/images/")) &&
                       !fault.first.endsWith(QLatin1String("/insights"));
            });
            if (!causeFailed)
                fail(refresh, QStringLiteral("failed without a failed account or media request: ") +
                                  store.errorMessage().value_or(QString()));
        }
        if (faults.isEmpty() && !success)
            fail(refresh, QStringLiteral("failed without any failed request"));
        if (const auto message = store.errorMessage();
            message && (message->contains(kToken) || message->contains(kRenewedToken)))
            fail(refresh, QStringLiteral("the error message shows the token"));
        if (anySuccess)
            checkSnapshot(refresh, store);
        checkCache(refresh);
        const std::optional<QString> stored = awaitValue(Keychain::load()).value_or(std::nullopt);
        if (!stored || (*stored != kToken && *stored != kRenewedToken))
            fail(refresh, QStringLiteral("the keyring lost the token"));

        if (refresh == warmUp) {
            settle(200);
            rssWarm = residentBytes();
            heapWarm = heapInUse();
            fdsWarm = openDescriptors();
        }
        if (refresh >= warmUp && (refresh - warmUp) % kSampleEvery == 0) {
            settle(100);
            heapSamples.append({refresh, unexplainedHeap()});
        }
        if (refresh % 50 == 0) {
            std::printf("  %d refreshes, %d failed, %.0f s, %.1f MiB resident, %.1f MiB heap\n", refresh,
                        failed, double(clock.elapsed()) / 1e3, double(residentBytes()) / 1048576,
                        double(heapInUse()) / 1048576);
            std::fflush(stdout);
        }
    }

    settle(kClientTimeoutMs * 3);
    const qint64 rssEnd = residentBytes();
    const qsizetype fdsEnd = openDescriptors();
    const qsizetype repliesAlive = Http::network().findChildren<QNetworkReply*>().size();

    DiagnosticLog::flush();
    QFile log(DiagnosticLog::path());
    const QByteArray logText = log.open(QIODevice::ReadOnly) ? log.readAll() : QByteArray();
    if (logText.contains(kToken.toUtf8()) || logText.contains(kRenewedToken.toUtf8()))
        fail(refreshes, QStringLiteral("the diagnostic log holds the token"));

    std::printf("\nfaults injected by kind:\n");
    int total = 0;
    const QMap<QString, int> counts = server.faultCounts();
    for (auto it = counts.begin(); it != counts.end(); ++it) {
        std::printf("  %-16s %6d\n", qPrintable(it.key()), it.value());
        total += it.value();
    }
    std::printf("  %-16s %6d\n", "all", total);
    std::printf("requests failed on the client without a fault: %d\n", unprovokedFailures);
    const double growth = bytesPerRefresh(heapSamples);
    std::printf("refreshes: %d succeeded, %d failed (%d with the token due for renewal)\n", succeeded, failed,
                renewals);
    std::printf("resident memory: %.1f MiB after %d warm-up refreshes, %.1f MiB at the end\n",
                double(rssWarm) / 1048576, warmUp, double(rssEnd) / 1048576);
    if (!heapSamples.isEmpty())
        std::printf("heap in use: %.1f MiB after the warm-up, %.1f MiB at the end; beyond the history and "
                    "SQLite's cache: %+.1f KiB per refresh over %lld samples\n",
                    double(heapWarm) / 1048576, double(heapInUse()) / 1048576, growth / 1024,
                    qlonglong(heapSamples.size()));
    std::printf("open descriptors: %lld at start, %lld after warm-up, %lld at the end\n", qlonglong(fdsStart),
                qlonglong(fdsWarm), qlonglong(fdsEnd));
    std::printf("QNetworkReply objects alive: %lld\n", qlonglong(repliesAlive));
    std::printf("time: %.1f s\n", double(clock.elapsed()) / 1e3);

    // Growth, not speed: what is shown changes size from one refresh to the next, a leak adds up.
    // A leaked post list costs about 40 KiB a refresh, a leaked thumbnail set about 20 MiB; what a
    // keyring call left on a pooled thread's main context came to 4 KiB.
    if (heapSamples.size() >= 10 && growth > 3 * 1024)
        fail(refreshes, QStringLiteral("the heap grows with every refresh"));
    if (fdsEnd > fdsWarm + 4)
        fail(refreshes, QStringLiteral("open descriptors grew from %1 to %2").arg(fdsWarm).arg(fdsEnd));
    if (repliesAlive > 0)
        fail(refreshes, QStringLiteral("%1 network replies are still alive").arg(repliesAlive));
    std::printf("%s: %d failed checks\n", failures ? "FAIL" : "PASS", failures);
    return failures ? 1 : 0;
}

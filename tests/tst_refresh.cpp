#include "FakeGraph.h"
#include "base/DiagnosticLog.h"
#include "base/Paths.h"
#include "base/WriterThread.h"
#include "desktop/Keychain.h"
#include "graph/Demo.h"
#include "graph/InstagramAPI.h"
#include "store/Snapshot.h"
#include "store/Store.h"
#include "store/StoredToken.h"
#include "support/Async.h"
#include "support/FixedClock.h"
#include "support/GraphFixture.h"
#include "support/Keyring.h"
#include "support/TestEnvironment.h"
#include "thumbnails/Thumbnails.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

#include <sys/stat.h>

#include <tuple>

using TestSupport::await;

namespace {

const QString kToken = QStringLiteral("IGAAtest-token");

QJsonObject sampleScenario()
{
    return FakeGraph::loadScenario(
        QStringLiteral(TALLYWICK_SOURCE_DIR "/tools/fakegraph/scenarios/sample-40.json"));
}

// The sample account, but with every media request failing with `message`.
QJsonObject failingMediaScenario(const QString& message)
{
    QJsonObject scenario = sampleScenario();
    QJsonObject media = scenario.value("media").toObject();
    const QJsonObject failure{{"status", 400},
                              {"body", QJsonObject{{"error", QJsonObject{{"message", message}}}}}};
    media.insert("placementFieldsAnswer", failure);
    media.insert("basicFieldsAnswer", failure);
    scenario.insert("media", media);
    return scenario;
}

// The sample account cut to its newest `count` posts.
QJsonObject newestPostsScenario(qsizetype count)
{
    QJsonObject scenario = sampleScenario();
    QJsonObject media = scenario.value("media").toObject();
    QJsonArray items = media.value("items").toArray();
    while (items.size() > count)
        items.removeLast();
    media.insert("items", items);
    scenario.insert("media", media);
    return scenario;
}

// The sample account, with every media request failing with this Graph API error.
QJsonObject failingMediaScenario(int status, const QJsonObject& error)
{
    QJsonObject scenario = sampleScenario();
    QJsonObject media = scenario.value("media").toObject();
    const QJsonObject failure{{"status", status}, {"body", QJsonObject{{"error", error}}}};
    media.insert("placementFieldsAnswer", failure);
    media.insert("basicFieldsAnswer", failure);
    scenario.insert("media", media);
    return scenario;
}

const QString kUnreachable =
    QStringLiteral("Can't reach Instagram. Check your connection; Tallywick tries again in 15 "
                   "minutes.");

// Every Graph API request goes to a closed port on this machine: no answer at all.
void pointAtClosedPort()
{
    qputenv("TALLYWICK_INSTAGRAM_GRAPH_URL", "http://127.0.0.1:9/instagram");
    qputenv("TALLYWICK_FACEBOOK_GRAPH_URL", "http://127.0.0.1:9/facebook");
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QSettings settings()
{
    return QSettings(QStringLiteral("Tallywick"), QStringLiteral("Tallywick"));
}

} // namespace

class RefreshTest : public QObject {
    Q_OBJECT

    FakeGraph* m_server = nullptr;

private Q_SLOTS:
    void initTestCase()
    {
        TestSupport::requireIsolatedHome();
        m_server = new FakeGraph(sampleScenario(), this);
        QVERIFY(TestSupport::serve(*m_server));
    }

    void init()
    {
        m_server->exportEnvironment();
        m_server->setScenario(sampleScenario());
        m_server->setDelay(-1);
        m_server->release();
        TestSupport::resetGraph(*m_server);
        await(Keychain::remove());
        QSettings s = settings();
        s.clear();
        s.sync();
        // The cache folder is made once per process: empty it, keep it.
        QDir cache(Paths::cacheFolder());
        for (const QString& name : cache.entryList(QDir::Files | QDir::Hidden))
            cache.remove(name);
    }

    void noTokenShowsDemoWithoutAnyRequest_data()
    {
        QTest::addColumn<std::optional<QString>>("stored");
        QTest::newRow("no token") << std::optional<QString>();
        QTest::newRow("empty token") << std::optional<QString>(QString());
    }
    void noTokenShowsDemoWithoutAnyRequest()
    {
        QFETCH(std::optional<QString>, stored);
        if (stored) // planted: Keychain::save never stores an empty token
            QVERIFY(TestSupport::plantKeyringItem(stored->toUtf8(), QStringLiteral("plaintext")));
        Store store(false);
        QSignalSpy loading(&store, &Store::isLoadingChanged);
        await(store.refresh());
        QVERIFY(store.isDemo());
        QCOMPARE(store.username(), QString("demo"));
        QCOMPARE(store.posts().size(), 12);
        QCOMPARE(store.posts().first().id, QString("demo0"));
        QVERIFY(store.lastUpdated());
        QVERIFY(!store.errorMessage());
        QCOMPARE(loading.count(), 0);
        QVERIFY(m_server->requests().isEmpty());
        DiagnosticLog::flush();
        QVERIFY(!QFile::exists(DiagnosticLog::path()));
        QVERIFY(!QFile::exists(snapshotPath()));
    }

    void successPublishesEverything()
    {
        QVERIFY(await(Keychain::save(kToken)));
        Store store(false);
        QSignalSpy loading(&store, &Store::isLoadingChanged);
        QList<QString> order;
        connect(&store, &Store::thumbsChanged, this, [&] { order.append("thumbs"); });
        connect(&store, &Store::postsChanged, this, [&] { order.append("posts"); });
        connect(&store, &Store::usernameChanged, this, [&] { order.append("username"); });
        // Status bars are told once the file is there.
        connect(&store, &Store::snapshotSaved, this, [&] {
            order.append(QFile::exists(snapshotPath()) ? "snapshot saved" : "told without a file");
        });

        // The views redraw on changed(): the posts show with their numbers and name in one update,
        // then the pictures as they land.
        QList<std::tuple<qsizetype, qsizetype, QString>> updates;
        connect(&store, &Store::changed, this, [&] {
            updates.append({store.posts().size(), store.thumbs().size(), store.username()});
        });

        const TestSupport::FixedClock clock;
        await(store.refresh());

        QVERIFY(!store.isDemo());
        QVERIFY(!store.isLoading());
        QCOMPARE(loading.count(), 2); // true, then false at the very end
        order.removeDuplicates();     // the pictures come in several updates
        QCOMPARE(order, (QList<QString>{"thumbs", "posts", "username", "snapshot saved"}));
        QVERIFY(updates.size() >= 3);
        QCOMPARE(updates.first(), std::tuple(qsizetype(0), qsizetype(0), QString()));
        QCOMPARE(updates.last(), std::tuple(qsizetype(40), qsizetype(40), QString("tallywick.demo")));
        qsizetype pictures = 0;
        for (qsizetype i = 1; i < updates.size(); ++i) {
            const auto& [posts, thumbs, name] = updates[i];
            QCOMPARE(posts, qsizetype(40));
            QCOMPARE(name, QString("tallywick.demo"));
            QVERIFY(thumbs >= pictures); // pictures only ever join
            pictures = thumbs;
        }
        QCOMPARE(store.username(), QString("tallywick.demo"));
        QCOMPARE(store.posts().size(), 40);
        QCOMPARE(std::count_if(store.posts().cbegin(), store.posts().cend(),
                               [](const Post& post) { return post.isTrial; }),
                 3);
        QCOMPARE(store.thumbs().size(), 40);
        QVERIFY(store.posts().first().views);
        QVERIFY(!store.errorMessage());
        QCOMPARE(store.lastUpdated(), std::optional(clock.time()));

        const QStringList log = TestSupport::logEntries();
        QStringList milestones;
        for (const QString& line : log) {
            for (const char* prefix : {"--- resolving account", "OK   instagram /me", "fetched ",
                                       "skip rate available on ", "thumbnails ready: "})
                if (line.startsWith(QLatin1String(prefix)))
                    milestones.append(QLatin1String(prefix));
        }
        QCOMPARE(milestones, (QStringList{"--- resolving account", "OK   instagram /me", "fetched ",
                                          "skip rate available on ", "thumbnails ready: "}));
        QVERIFY(log.contains("thumbnails ready: 40 of 40"));

        QFile file(snapshotPath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QJsonObject snapshot = QJsonDocument::fromJson(file.readAll()).object();
        QCOMPARE(snapshot.value("username").toString(), QString("tallywick.demo"));
        QCOMPARE(snapshot.value("posts").toArray().size(), 40);
        QVERIFY(snapshot.value("followers").isDouble());
        QVERIFY(!log.join('\n').contains(kToken));
    }

    // The thumbnails and the follower count are asked for alongside the insights; what the user
    // sees is what one step after another would show.
    void overlappedRefreshPublishesWhatASerialOneWould()
    {
        QVERIFY(await(Keychain::save("EAAfacebook-token"))); // no renewal
        const IGAccount account = await(InstagramAPI::resolveAccount("EAAfacebook-token"));
        const QList<Post> posts = await(InstagramAPI::recentPosts(account, Store::postCount));
        const Store::Thumbs thumbs = await(Thumbnails::load(posts));
        WriterThread::waitForQueued(); // the cache files, before init() empties the cache
        const std::optional<qint64> followers = await(InstagramAPI::followers(account));
        const QStringList serialLog =
            TestSupport::logEntries()
            << QStringLiteral("thumbnails ready: %1 of %2").arg(thumbs.size()).arg(posts.size());
        init(); // an empty cache and log again
        QVERIFY(await(Keychain::save("EAAfacebook-token")));

        Store store(false);
        await(store.refresh());
        QCOMPARE(store.posts(), posts);
        QCOMPARE(store.thumbs().keys().size(), thumbs.size());
        for (auto it = thumbs.begin(); it != thumbs.end(); ++it)
            QCOMPARE(store.thumbs().value(it.key()), it.value());
        QCOMPARE(TestSupport::logEntries(), serialLog);
        QFile file(snapshotPath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QJsonObject snapshot = QJsonDocument::fromJson(file.readAll()).object();
        QCOMPARE(snapshot.value("posts").toArray().size(), posts.size());
        QCOMPARE(snapshot.value("posts").toArray().first().toObject(), posts.first().toJson());
        QCOMPARE(snapshot.value("followers").toInteger(-1), followers.value_or(-2));
    }

    // Thumbnails that arrive for a refresh that was given up are never shown.
    void abandonedRefreshPublishesNoThumbnail()
    {
        QVERIFY(await(Keychain::save(kToken)));
        m_server->hold([](const FakeGraph::Request& request) { return request.host == "images"; });
        Store store(false);
        QSignalSpy thumbs(&store, &Store::thumbsChanged);
        QCoro::Task<void> slow = store.refresh();
        QTRY_VERIFY(m_server->heldCount() > 0); // thumbnails on their way, insights too

        QVERIFY(await(store.setToken("")));
        m_server->release(); // the pictures arrive after the sign-out
        await(std::move(slow));
        QVERIFY(store.isDemo());
        QVERIFY(store.thumbs().isEmpty());
        QCOMPARE(thumbs.count(), 0);
        QVERIFY(!QFile::exists(snapshotPath()));
    }

    void renewalOnlyForDueIGTokens_data()
    {
        QTest::addColumn<QString>("token");
        QTest::addColumn<bool>("renewed");
        QTest::newRow("IG, never renewed") << kToken << true;
        QTest::newRow("lower-case ig") << "igAAtest-token" << false;
        QTest::newRow("Facebook token") << "EAAtest-token" << false;
    }
    void renewalOnlyForDueIGTokens()
    {
        QFETCH(QString, token);
        QFETCH(bool, renewed);
        QVERIFY(await(Keychain::save(token)));
        Store store(false);
        await(store.refresh());
        QCOMPARE(m_server->requestsEndingWith("/refresh_access_token").size(), renewed ? 1 : 0);
        const std::optional<QString> stored = await(Keychain::load());
        QVERIFY(stored);
        QCOMPARE(*stored != token, renewed);
        QCOMPARE(settings().contains("tokenRefreshedAt"), renewed);
        QCOMPARE(store.posts().size(), 40); // the refresh went on either way
    }

    void failuresBecomeMessages_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("shown");
        const QString expired = "Your Instagram sign-in has expired. Log in again from Settings.";
        const QString again = " Make sure you copied the whole token, then paste it again in Settings.";
        QTest::newRow("EXPIRED in capitals") << "Session has EXPIRED on Monday" << expired;
        QTest::newRow("validating access token") << "Error Validating Access Token: bad" << expired;
        QTest::newRow("parse alone") << "Cannot Parse access token"
                                     << QString("Cannot Parse access token" + again);
        QTest::newRow("expired and parse") << "could not parse: token expired" << expired;
        QTest::newRow("anything else") << "Something broke"
                                       << "Something broke";
    }
    void failuresBecomeMessages()
    {
        QFETCH(QString, failure);
        QFETCH(QString, shown);
        QVERIFY(await(Keychain::save(kToken)));
        Store store(false);
        await(store.refresh()); // a good refresh first: its posts must survive the failure
        QCOMPARE(store.posts().size(), 40);
        QVERIFY(QFile::exists(snapshotPath()));
        const QByteArray snapshotBefore = [] {
            QFile f(snapshotPath());
            f.open(QIODevice::ReadOnly);
            return f.readAll();
        }();

        m_server->setScenario(failingMediaScenario(failure));
        QSignalSpy posts(&store, &Store::postsChanged);
        QSignalSpy saved(&store, &Store::snapshotSaved);
        await(store.refresh());
        QCOMPARE(store.errorMessage(), std::optional(shown));
        QVERIFY(!store.isLoading());
        QCOMPARE(posts.count(), 0);
        QCOMPARE(saved.count(), 0);
        QCOMPARE(store.posts().size(), 40);
        QCOMPARE(store.username(), QString("tallywick.demo"));
        QFile after(snapshotPath());
        QVERIFY(after.open(QIODevice::ReadOnly));
        QCOMPARE(after.readAll(), snapshotBefore);

        // The next good refresh clears the message.
        m_server->setScenario(sampleScenario());
        await(store.refresh());
        QVERIFY(!store.errorMessage());
    }

    // The demo's numbers never pass for the new account's: until its own arrive there are none.
    void demoToFailingTokenShowsNoDemoNumbers()
    {
        Store store(false);
        await(store.refresh());
        QVERIFY(store.isDemo());
        QVERIFY(store.lastUpdated());

        m_server->setScenario(failingMediaScenario("Something broke"));
        QVERIFY(await(Keychain::save("EAAbroken")));
        await(store.refresh());
        QVERIFY(!store.isDemo());
        QCOMPARE(store.username(), QString());
        QVERIFY(store.posts().isEmpty());
        QVERIFY(store.thumbs().isEmpty());
        QVERIFY(!store.lastUpdated());
        QCOMPARE(store.errorMessage(), std::optional<QString>("Something broke"));
    }

    void signOutDuringRefreshWins()
    {
        QVERIFY(await(Keychain::save(kToken)));
        m_server->hold(); // the refresh waits at its first request until the sign-out is done
        Store store(false);
        QCoro::Task<void> slow = store.refresh();
        QTRY_VERIFY(m_server->heldCount() > 0);
        QVERIFY(store.isLoading());

        QVERIFY(await(store.setToken("  \n")));
        m_server->release();
        QTRY_VERIFY(store.isDemo()); // the sign-out's own refresh shows the demo posts
        await(std::move(slow));

        QVERIFY(store.isDemo());
        QCOMPARE(store.username(), QString("demo"));
        QCOMPARE(store.posts().first().id, QString("demo0"));
        QVERIFY(store.thumbs().isEmpty());
        QVERIFY(!store.isLoading());
        QVERIFY(!QFile::exists(snapshotPath()));
    }

    // The numbers show once they are in, and each picture as it lands: a slow one holds up no other.
    void postsShowBeforeTheirPictures()
    {
        const QString firstId = sampleScenario().value("media")["items"][0]["id"].toString();
        m_server->hold([picture = "/images/" + firstId + ".jpg"](const FakeGraph::Request& request) {
            return request.fullPath() == picture;
        });
        QVERIFY(await(Keychain::save(kToken)));
        Store store(false);
        QCoro::Task<void> refreshing = store.refresh();
        QTRY_COMPARE(m_server->heldCount(), 1);

        QTRY_COMPARE(store.posts().size(), 40);
        QCOMPARE(store.username(), QString("tallywick.demo"));
        QVERIFY(store.lastUpdated());
        QTRY_COMPARE(store.thumbs().size(), 39); // all but the one held back
        QVERIFY(!store.thumbs().contains(firstId));
        QVERIFY(store.isLoading());

        m_server->release();
        await(std::move(refreshing));
        QCOMPARE(store.thumbs().size(), 40);
        WriterThread::waitForQueued();
        QVERIFY(QFile::exists(Paths::cacheFolder() + u'/' + firstId + QStringLiteral(".jpg")));
    }

    // Later steps too: the old account must not come back after its images or follower count.
    void signOutLateInRefreshWins_data()
    {
        QTest::addColumn<QString>("slowStep");
        QTest::newRow("while thumbnails download") << "thumbnails";
        QTest::newRow("while followers are read") << "followers";
    }
    void signOutLateInRefreshWins()
    {
        QFETCH(QString, slowStep);
        const QString firstPicture =
            "/images/" + sampleScenario().value("media")["items"][0]["id"].toString() + ".jpg";
        m_server->hold([slowStep, firstPicture](const FakeGraph::Request& request) {
            return slowStep == "thumbnails" ? request.fullPath() == firstPicture
                                            : request.value("fields") == "followers_count";
        });
        QVERIFY(await(Keychain::save(kToken)));
        Store store(false);
        QCoro::Task<void> slow = store.refresh();
        QTRY_COMPARE(m_server->heldCount(), 1);

        QVERIFY(await(store.setToken("")));
        m_server->release(); // the slow step ends after the sign-out
        QTRY_VERIFY(store.isDemo());
        await(std::move(slow));

        QCOMPARE(store.username(), QString("demo"));
        QCOMPARE(store.posts().first().id, QString("demo0"));
        QVERIFY(!store.isLoading());
        QVERIFY(!QFile::exists(snapshotPath()));
    }

    // Not an object with a data array: a failed request, never an account without posts.
    void garbledMediaKeepsPostsAndCache_data()
    {
        QTest::addColumn<QJsonObject>("answer");
        QTest::newRow("HTML page") << QJsonObject{{"text", "<html>Temporarily unavailable</html>"},
                                                  {"contentType", "text/html"}};
        QTest::newRow("empty object") << QJsonObject{{"body", QJsonObject()}};
        QTest::newRow("cut off") << QJsonObject{{"text", R"({"data":[{"id":"1"},{"id")"}, {"cutAfter", 20}};
    }
    void garbledMediaKeepsPostsAndCache()
    {
        QFETCH(QJsonObject, answer);
        QVERIFY(await(Keychain::save(kToken)));
        Store store(false);
        await(store.refresh());
        QCOMPARE(store.posts().size(), 40);
        const QStringList cached = QDir(Paths::cacheFolder()).entryList(QDir::Files);
        QFile before(snapshotPath());
        QVERIFY(before.open(QIODevice::ReadOnly));
        const QByteArray snapshotBefore = before.readAll();

        QJsonObject scenario = sampleScenario();
        QJsonObject media = scenario.value("media").toObject();
        media.insert("placementFieldsAnswer", answer);
        media.insert("basicFieldsAnswer", answer);
        scenario.insert("media", media);
        m_server->setScenario(scenario);
        await(store.refresh());

        QCOMPARE(store.posts().size(), 40);
        QCOMPARE(store.thumbs().size(), 40);
        QVERIFY(store.errorMessage());
        QVERIFY(!store.isLoading());
        QCOMPARE(QDir(Paths::cacheFolder()).entryList(QDir::Files), cached);
        QFile after(snapshotPath());
        QVERIFY(after.open(QIODevice::ReadOnly));
        QCOMPARE(after.readAll(), snapshotBefore);
    }

    // A renewal answered with no usable token keeps the old one and tries again next time.
    void blankRenewalKeepsTheToken_data()
    {
        QTest::addColumn<QJsonObject>("body");
        QTest::newRow("empty") << QJsonObject{{"access_token", ""}};
        QTest::newRow("blank") << QJsonObject{{"access_token", "  "}};
        QTest::newRow("not text") << QJsonObject{{"access_token", QJsonValue()}};
    }
    void blankRenewalKeepsTheToken()
    {
        QFETCH(QJsonObject, body);
        QJsonObject scenario = sampleScenario();
        QJsonArray routes = scenario.value("routes").toArray();
        routes.prepend(QJsonObject{{"path", "/refresh_access_token"}, {"body", body}});
        scenario.insert("routes", routes);
        m_server->setScenario(scenario);
        QVERIFY(await(Keychain::save(kToken)));

        Store store(false);
        await(store.refresh());
        QCOMPARE(m_server->requestsEndingWith("/refresh_access_token").size(), 1);
        QCOMPARE(await(Keychain::load()), std::optional(kToken));
        QVERIFY(!settings().contains("tokenRefreshedAt"));
        QCOMPARE(store.posts().size(), 40);
        for (const FakeGraph::Request& request : m_server->requests()) {
            if (request.host != "images")
                QCOMPARE(request.value("access_token"), kToken);
        }
    }

    // A refresh overtaken by a later one that has published drops its own, older result: posts,
    // thumbnails and snapshot all stay the later one's.
    void olderRefreshNeverOverwritesANewerOne()
    {
        const QString firstId = sampleScenario().value("media")["items"][0]["id"].toString();
        m_server->holdPath("/images/" + firstId + ".jpg");
        QVERIFY(await(Keychain::save(kToken)));
        Store store(false);
        QCoro::Task<void> older = store.refresh();
        QTRY_COMPARE(m_server->heldCount(), 1);

        m_server->setScenario(newestPostsScenario(10));
        QCoro::Task<void> newer = store.refresh();
        m_server->release(); // the older run's last picture comes after the newer run was asked for
        await(std::move(newer));
        QCOMPARE(store.posts().size(), 10);
        QSignalSpy posts(&store, &Store::postsChanged);
        QSignalSpy thumbs(&store, &Store::thumbsChanged);
        QSignalSpy updated(&store, &Store::lastUpdatedChanged);

        await(std::move(older));
        QCOMPARE(posts.count(), 0);
        QCOMPARE(thumbs.count(), 0);
        QCOMPARE(updated.count(), 0);
        QCOMPARE(store.posts().size(), 10);
        QVERIFY(!store.isLoading());
        QFile file(snapshotPath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(QJsonDocument::fromJson(file.readAll())["posts"].toArray().size(), 10);
    }

    // Refresh now, the tray's middle click and the timer may all ask while a run is on its way:
    // they join one run queued behind it, which fetches what is current when it starts.
    void requestsDuringARefreshJoinOneQueuedRun()
    {
        const QString firstId = sampleScenario().value("media")["items"][0]["id"].toString();
        m_server->holdPath("/images/" + firstId + ".jpg");
        QVERIFY(await(Keychain::save("EAAfacebook-token"))); // no renewal
        Store store(false);
        QCoro::Task<void> running = store.refresh();
        QTRY_COMPARE(m_server->heldCount(), 1);

        m_server->setScenario(newestPostsScenario(10));
        std::vector<QCoro::Task<void>> joined;
        for (int i = 0; i < 50; ++i)
            joined.push_back(store.refresh());
        m_server->release();

        for (QCoro::Task<void>& request : joined) {
            await(std::move(request));
            QCOMPARE(store.posts().size(), 10); // none ends before the run it joined
        }
        await(std::move(running));
        QCOMPARE(TestSupport::logEntries().filter(QRegularExpression("^--- resolving account")).size(), 2);
        QVERIFY(!store.isLoading());

        // Once nothing runs, a request starts a run of its own.
        await(store.refresh());
        QCOMPARE(TestSupport::logEntries().filter(QRegularExpression("^--- resolving account")).size(), 3);
    }

    // The store may go (the app quits) at any suspension of a refresh; the run then touches nothing
    // of it. AddressSanitizer tells when it does.
    void storeDeletedWhileRefreshing_data()
    {
        QTest::addColumn<QString>("when"); // the request that is in flight, or "start"
        QTest::newRow("reading the keyring") << "start";
        QTest::newRow("resolving the account") << "/instagram/v24.0/me";
        QTest::newRow("reading the media list") << "/instagram/v24.0/me/media";
        QTest::newRow("reading insights") << "/insights";
        QTest::newRow("loading thumbnails") << ".jpg";
        QTest::newRow("reading followers") << "followers_count";
    }
    void storeDeletedWhileRefreshing()
    {
        QFETCH(QString, when);
        QVERIFY(await(Keychain::save("EAAfacebook-token"))); // no renewal
        QPointer<Store> store = new Store(false);
        connect(m_server, &FakeGraph::requested, store, [this, &store, when](const QString& path) {
            const QString fields = m_server->requests().last().value("fields");
            if (store && (path.endsWith(when) || fields == when))
                delete store;
        });
        QCoro::Task<void> refresh = store->refresh();
        if (when == "start")
            delete store;
        await(std::move(refresh));
        QVERIFY(!store);
    }

    void setTokenTrimsAndRestartsTheClock()
    {
        const TestSupport::FixedClock clock;
        Store store(false);
        QVERIFY(await(store.setToken("  EAAtrimmed\r\n")));
        QCOMPARE(await(Keychain::load()), std::optional<QString>("EAAtrimmed"));
        const QDateTime recorded = settings().value("tokenRefreshedAt").toDateTime();
        QCOMPARE(recorded, clock.time());
        QTRY_COMPARE(store.posts().size(), 40); // the refresh it started

        QVERIFY(await(store.setToken("")));
        QCOMPARE(await(Keychain::load()), std::nullopt);
        QTRY_VERIFY(store.isDemo());
    }

    // One /me request on the token's own API before it is stored: only an answer about the token
    // itself keeps it out; the API busy or out of reach is no verdict on it.
    void setTokenAsksWhoseTokenItIs_data()
    {
        QTest::addColumn<QString>("token");
        QTest::addColumn<QJsonObject>("route"); // the answer to the check; none: the scenario's
        QTest::addColumn<bool>("stored");
        QTest::addColumn<QString>("checked"); // where the check went
        const auto error = [](int code, const char* message) {
            return QJsonObject{{"status", 400},
                               {"body", QJsonObject{{"error", QJsonObject{{"message", message},
                                                                          {"type", "OAuthException"},
                                                                          {"code", code}}}}}};
        };
        QTest::newRow("accepted") << "IGAAaccepted" << QJsonObject() << true << "/instagram/v24.0/me";
        QTest::newRow("invalid Instagram token")
            << "IGAAunknown" << error(190, "Invalid OAuth access token - Cannot parse access token") << false
            << "/instagram/v24.0/me";
        QTest::newRow("expired Facebook token")
            << "EAAexpired" << error(190, "Error validating access token: Session has expired") << false
            << "/facebook/v24.0/me";
        QTest::newRow("refusal that echoes the token")
            << "IGAAechoed-secret" << error(190, "Cannot parse access token IGAAechoed-secret") << false
            << "/instagram/v24.0/me";
        QTest::newRow("no user token") << "EAAapp" << error(2500, "An active access token must be used")
                                       << false << "/facebook/v24.0/me";
        QTest::newRow("rate limit") << "IGAAbusy" << error(4, "Application request limit reached") << true
                                    << "/instagram/v24.0/me";
        QTest::newRow("outage") << "IGAAoutage" << QJsonObject{{"status", 500}, {"text", "<html>"}} << true
                                << "/instagram/v24.0/me";
    }
    void setTokenAsksWhoseTokenItIs()
    {
        QFETCH(QString, token);
        QFETCH(QJsonObject, route);
        QFETCH(bool, stored);
        QFETCH(QString, checked);
        QVERIFY(await(Keychain::save("IGAAprevious")));
        if (!route.isEmpty()) {
            QJsonObject scenario = sampleScenario();
            QJsonArray routes = scenario.value("routes").toArray();
            route.insert("host", checked.section(u'/', 1, 1));
            route.insert("path", "/v24.0/me");
            route.insert("query", QJsonObject{{"fields", "id"}});
            routes.prepend(route);
            scenario.insert("routes", routes);
            m_server->setScenario(scenario);
        }
        Store store(false);
        const bool saved = await(store.setToken(" " + token + "\n"));
        QCOMPARE(saved, stored);
        QCOMPARE(await(Keychain::load()), std::optional<QString>(stored ? token : "IGAAprevious"));
        const FakeGraph::Request first = m_server->requests().value(0);
        QCOMPARE(first.fullPath(), checked);
        QCOMPARE(first.value("access_token"), token);
        if (stored) {
            QTRY_VERIFY(!store.isLoading()); // the refresh it started
            return;
        }
        QCOMPARE(m_server->requests().size(), 1);
        QVERIFY(store.errorMessage());
        QVERIFY2(store.errorMessage()->startsWith("Instagram didn't accept that token"),
                 qPrintable(*store.errorMessage()));
        QVERIFY(!store.errorMessage()->contains(token));
    }

    // Nothing listens at the Graph API's address: the token is stored, and the refresh tells.
    void setTokenOfflineStoresIt()
    {
        const TestSupport::ScopedEnvironment offline("TALLYWICK_INSTAGRAM_GRAPH_URL",
                                                     "http://127.0.0.1:9/instagram");
        Store store(false);
        QVERIFY(await(store.setToken("IGAAoffline")));
        QCOMPARE(await(Keychain::load()), std::optional<QString>("IGAAoffline"));
        QTRY_VERIFY(store.errorMessage());
    }

    void withTokenCommand_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<bool>("keyring");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<std::optional<QString>>("stored");
        QTest::newRow("stores") << QByteArray("  IGAAfrom-stdin\n") << true << 0
                                << std::optional<QString>("IGAAfrom-stdin");
        QTest::newRow("byte order mark dropped") << QByteArray("\xEF\xBB\xBFIGAAfrom-stdin\r\n") << true << 0
                                                 << std::optional<QString>("IGAAfrom-stdin");
        QTest::newRow("empty signs out") << QByteArray("\n") << true << 0 << std::optional<QString>();
        QTest::newRow("no keyring") << QByteArray("IGAAfrom-stdin") << false << 1
                                    << std::optional<QString>("IGAAold");
        QTest::newRow("sign out without keyring")
            << QByteArray("\n") << false << 1 << std::optional<QString>("IGAAold");
        // Refused before the keyring is touched: the stored token stays.
        QTest::newRow("over 64 KiB") << QByteArray(64 * 1024 + 1, 'x') << true << 1
                                     << std::optional<QString>("IGAAold");
        QTest::newRow("many megabytes")
            << QByteArray(8 * 1024 * 1024, 'x') << true << 1 << std::optional<QString>("IGAAold");
        QTest::newRow("NUL byte") << QByteArray("IGAA\0from-stdin", 15) << true << 1
                                  << std::optional<QString>("IGAAold");
        QTest::newRow("not UTF-8") << QByteArray("IGAA\xff") << true << 1
                                   << std::optional<QString>("IGAAold");
        QTest::newRow("two lines") << QByteArray("IGAAfrom-stdin\nsecond\n") << true << 1
                                   << std::optional<QString>("IGAAold");
        QTest::newRow("blank lines around") << QByteArray("\n  \nIGAAfrom-stdin\n\n") << true << 0
                                            << std::optional<QString>("IGAAfrom-stdin");
    }
    void withTokenCommand()
    {
        QFETCH(QByteArray, input);
        QFETCH(bool, keyring);
        QFETCH(int, exitCode);
        QFETCH(std::optional<QString>, stored);
        QVERIFY(await(Keychain::save("IGAAold")));
        settings().setValue("igUserID", "1789");

        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        if (!keyring)
            environment.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + QDir::tempPath() + "/no-such-bus");
        // A server: no display and no platform chosen for it.
        environment.remove("QT_QPA_PLATFORM");
        environment.remove("DISPLAY");
        environment.remove("WAYLAND_DISPLAY");
        process.setProcessEnvironment(environment);
        process.start(TALLYWICK_BINARY, {"--with-token"});
        process.write(input);
        process.closeWriteChannel();
        QVERIFY(process.waitForFinished(20'000));
        QCOMPARE(process.exitCode(), exitCode);
        const QByteArray said = process.readAllStandardOutput() + process.readAllStandardError();
        QVERIFY(!said.contains("from-stdin"));
        QVERIFY(!said.trimmed().isEmpty());
        QCOMPARE(await(Keychain::load()), stored);
        if (exitCode == 1)
            QVERIFY2(said.contains(keyring ? "Nothing was stored" : "keyring"), said.constData());
    }

    // Why a refresh found nothing, told apart: no answer at all, the token refused everywhere, a
    // request limit, or an account the token does not reach. The log keeps each probe's answer.
    void failureCausesAreToldApart_data()
    {
        QTest::addColumn<QJsonObject>("scenario");
        QTest::addColumn<bool>("unreachable");
        QTest::addColumn<QString>("shown");
        QJsonObject otherToken = sampleScenario();
        otherToken.insert("tokens", QJsonArray{"IGAAsomeone-else"});
        QJsonObject limited = sampleScenario();
        limited.insert("routes",
                       QJsonArray{TestSupport::route(
                           "instagram", "/v24.0/me",
                           QJsonObject{{"error", QJsonObject{{"message", "Application request limit reached"},
                                                             {"type", "OAuthException"},
                                                             {"code", 4}}}},
                           400)});
        const QJsonObject noAccount{
            {"routes", QJsonArray{TestSupport::route("instagram", "/v24.0/me", QJsonObject{{"id", "1"}})}}};
        QTest::newRow("no answer") << sampleScenario() << true << kUnreachable;
        QTest::newRow("token refused")
            << otherToken << false << "Instagram no longer accepts your sign-in. Log in again from Settings.";
        QTest::newRow("rate limit")
            << limited << false << "Instagram asked Tallywick to slow down. It tries again in 15 minutes.";
        QTest::newRow("no account")
            << noAccount << false
            << "Couldn't find your Instagram account with this token. Details are in " +
                   DiagnosticLog::pathForUser() + ".";
    }
    void failureCausesAreToldApart()
    {
        QFETCH(QJsonObject, scenario);
        QFETCH(bool, unreachable);
        QFETCH(QString, shown);
        QVERIFY(await(Keychain::save(kToken)));
        Store store(false);
        await(store.refresh());
        QCOMPARE(store.posts().size(), 40);

        m_server->setScenario(scenario);
        if (unreachable)
            pointAtClosedPort();
        await(store.refresh());
        QCOMPARE(store.errorMessage(), std::optional(shown));
        QCOMPARE(store.posts().size(), 40);
        QVERIFY(!store.isLoading());
        const QStringList log = TestSupport::logEntries();
        QVERIFY(!log.filter(QRegularExpression("^(OK  |FAIL) instagram /me: ")).isEmpty());
        QVERIFY2(log.last().startsWith("refresh failed: "), qPrintable(log.last()));
    }

    // The same kinds when the account was found and the media list fails.
    void graphErrorsSayWhatHappened_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QJsonObject>("error");
        QTest::addColumn<QString>("shown");
        const QString refused = "Instagram no longer accepts your sign-in. Log in again from Settings.";
        const QString expired = "Your Instagram sign-in has expired. Log in again from Settings.";
        const QString slowDown = "Instagram asked Tallywick to slow down. It tries again in 15 minutes.";
        const auto graphError = [](const QString& message, int code, std::optional<int> subcode = {}) {
            QJsonObject error{{"message", message}, {"type", "OAuthException"}, {"code", code}};
            if (subcode)
                error.insert("error_subcode", *subcode);
            return error;
        };
        QTest::newRow("invalid token") << 400 << graphError("Invalid OAuth access token", 190) << refused;
        QTest::newRow("expired by subcode")
            << 400 << graphError("Error validating access token: the session is invalid", 190, 463)
            << expired;
        QTest::newRow("session expired")
            << 400 << graphError("Session has expired on Friday", 190) << expired;
        QTest::newRow("password changed")
            << 400 << graphError("Error validating access token: password changed", 190, 460) << refused;
        QTest::newRow("app limit") << 400 << graphError("(#4) Application request limit reached", 4)
                                   << slowDown;
        QTest::newRow("user limit") << 400 << graphError("(#17) User request limit reached", 17) << slowDown;
        QTest::newRow("business limit") << 400 << graphError("Too many calls", 80002) << slowDown;
        QTest::newRow("429 alone") << 429 << QJsonObject{{"message", "Slow down"}} << slowDown;
        QTest::newRow("permission is no sign-in")
            << 400 << graphError("(#10) Permission denied", 10) << "(#10) Permission denied";
    }
    void graphErrorsSayWhatHappened()
    {
        QFETCH(int, status);
        QFETCH(QJsonObject, error);
        QFETCH(QString, shown);
        QVERIFY(await(Keychain::save(kToken)));
        Store store(false);
        m_server->setScenario(failingMediaScenario(status, error));
        await(store.refresh());
        QCOMPARE(store.errorMessage(), std::optional(shown));
        // The message is the kind; the log has the server's own words.
        QVERIFY(TestSupport::logEntries().contains("refresh failed: " + error.value("message").toString()));
    }

    // Put away, the error stays put away until the next failure, even one with the same text.
    void aDismissedErrorComesBackWithTheNextFailure()
    {
        QVERIFY(await(Keychain::save(kToken)));
        Store store(false);
        pointAtClosedPort();
        await(store.refresh());
        QCOMPARE(store.errorMessage(), std::optional(kUnreachable));
        QVERIFY(!store.errorDismissed());
        store.dismissError();
        QVERIFY(store.errorDismissed());
        QCOMPARE(store.errorMessage(), std::optional(kUnreachable)); // settings still show it

        QSignalSpy dismissed(&store, &Store::errorDismissedChanged);
        await(store.refresh());
        QCOMPARE(store.errorMessage(), std::optional(kUnreachable));
        QVERIFY(!store.errorDismissed());
        QCOMPARE(dismissed.count(), 1);

        // Nothing to put away once a refresh succeeded.
        m_server->exportEnvironment();
        await(store.refresh());
        QVERIFY(!store.errorMessage());
        store.dismissError();
        QVERIFY(!store.errorDismissed());
    }

    // At start the last refresh is on show (posts, pictures from the cache, its time) before the
    // Graph API has answered anything; the refresh replaces it.
    void startShowsTheLastSnapshotAtOnce_data()
    {
        QTest::addColumn<bool>("unreachable");
        QTest::newRow("slow network") << false;
        QTest::newRow("no network") << true;
    }
    void startShowsTheLastSnapshotAtOnce()
    {
        QFETCH(bool, unreachable);
        QVERIFY(await(Keychain::save(kToken)));
        Store::Thumbs pictures;
        {
            Store earlier(false);
            await(earlier.refresh());
            QCOMPARE(earlier.posts().size(), 40);
            pictures = earlier.thumbs();
        }
        QVERIFY(!pictures.isEmpty());
        const std::optional<SnapshotContent> saved = readSnapshot(fileBytes(snapshotPath()));
        QVERIFY(saved);
        m_server->clearRequests();

        if (unreachable)
            pointAtClosedPort();
        else
            m_server->hold();
        Store store(true);
        QTRY_COMPARE(store.posts().size(), 40);
        QCOMPARE(store.posts(), saved->posts);
        QCOMPARE(store.username(), QString("tallywick.demo"));
        QCOMPARE(store.lastUpdated(), std::optional(saved->updated));
        QCOMPARE(QSet<QString>(store.thumbs().keyBegin(), store.thumbs().keyEnd()),
                 QSet<QString>(pictures.keyBegin(), pictures.keyEnd()));
        QVERIFY(!store.isDemo());
        // Held answers leave the refresh running; a closed port may have failed it already.
        if (!unreachable)
            QVERIFY(!store.errorMessage());
        // Not one request for a picture: those come from the cache.
        for (const FakeGraph::Request& request : m_server->requests())
            QVERIFY2(request.host != "images", qPrintable(request.path));

        if (unreachable) {
            QTRY_COMPARE(store.errorMessage(), std::optional(kUnreachable));
            QCOMPARE(store.posts(), saved->posts);
            QCOMPARE(store.lastUpdated(), std::optional(saved->updated));
        } else {
            QTRY_VERIFY(m_server->heldCount() > 0); // every answer waits at the gate till now
            m_server->release();
            QTRY_VERIFY(!store.isLoading());
            QVERIFY(!store.errorMessage());
            QVERIFY(store.lastUpdated() > saved->updated);
        }
    }

    // Signed out, the start shows the demo, never the account that was signed in last.
    void startWithoutATokenShowsNoSnapshot()
    {
        QVERIFY(await(Keychain::save(kToken)));
        {
            Store earlier(false);
            await(earlier.refresh());
        }
        QVERIFY(QFile::exists(snapshotPath()));
        QVERIFY(await(Keychain::remove()));
        Store store(true);
        QStringList names;
        connect(&store, &Store::usernameChanged, this, [&] { names.append(store.username()); });
        QTRY_VERIFY(store.lastUpdated());
        QCOMPARE(names, QStringList{"demo"});
        QVERIFY(store.isDemo());
    }

    // What is not a snapshot as the app writes it shows nothing and holds nothing up.
    void startIgnoresAForeignSnapshot_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("fifo");
        QTest::newRow("not JSON") << QByteArray("{\"username\":\"x\",") << false;
        QTest::newRow("a post without its date")
            << QByteArray(R"({"username":"x","updated":1,"posts":[{"id":"1","isTrial":false,"likes":3}]})")
            << false;
        QTest::newRow("a caption that is no text")
            << QByteArray(R"({"username":"x","updated":1,"posts":[{"id":"1","isTrial":false,"likes":3,)"
                          R"("timestamp":1,"caption":7}]})")
            << false;
        QTest::newRow("a pipe") << QByteArray() << true;
    }
    void startIgnoresAForeignSnapshot()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, fifo);
        QVERIFY(await(Keychain::save(kToken)));
        QFile::remove(snapshotPath());
        // A pipe is no file to the cache folder's cleaning between tests.
        const auto removeAfter = qScopeGuard([] { QFile::remove(snapshotPath()); });
        if (fifo) {
            QCOMPARE(::mkfifo(QFile::encodeName(snapshotPath()).constData(), 0600), 0);
        } else {
            QFile file(snapshotPath());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
        m_server->hold();
        Store store(true);
        QSignalSpy posts(&store, &Store::postsChanged);
        QTRY_VERIFY(m_server->heldCount() > 0); // on to the network: the snapshot step is over
        QCOMPARE(posts.count(), 0);
        QVERIFY(store.username().isEmpty());
        m_server->release();
        QTRY_COMPARE(store.posts().size(), 40);
    }

    // At start only a snapshot fetched with the stored token is shown: a token stored since may be
    // another account's (Save token, --with-token, a sign-in), and a snapshot that does not say
    // which token it was fetched with cannot tell. The refresh shows the account.
    void startShowsNoSnapshotOfAnotherToken_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("another token stored since") << "another token";
        QTest::newRow("a snapshot of an older version") << "older snapshot";
        QTest::newRow("settings that forgot the token's time") << "settings lost";
    }
    void startShowsNoSnapshotOfAnotherToken()
    {
        QFETCH(QString, change);
        QVERIFY(await(Keychain::save(kToken)));
        {
            Store earlier(false);
            await(earlier.refresh());
            QCOMPARE(earlier.posts().size(), 40);
        }
        std::optional<SnapshotContent> saved = readSnapshot(fileBytes(snapshotPath()));
        QVERIFY(saved && saved->tokenRefreshedAt);
        if (change == "another token") {
            QVERIFY(await(StoredToken::replace(QStringLiteral("IGAAanother-account"))));
        } else if (change == "older snapshot") {
            QJsonObject older = QJsonDocument::fromJson(fileBytes(snapshotPath())).object();
            QVERIFY(older.contains("tokenRefreshedAt"));
            older.remove("tokenRefreshedAt");
            QFile file(snapshotPath());
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(QJsonDocument(older).toJson(QJsonDocument::Compact));
        } else {
            QSettings s = settings();
            s.remove("tokenRefreshedAt");
        }

        m_server->hold();
        Store store(true);
        QSignalSpy posts(&store, &Store::postsChanged);
        QTRY_VERIFY(m_server->heldCount() > 0); // on to the network: the snapshot step is over
        QCOMPARE(posts.count(), 0);
        QVERIFY(store.username().isEmpty());
        m_server->release();
        QTRY_COMPARE(store.posts().size(), 40);
    }

    // A keyring that does not answer (a stopped daemon) is no sign-out either; the message says
    // which trouble it is, and the refresh gives up within a few seconds.
    void stoppedKeyringKeepsThePosts()
    {
        QVERIFY(await(Keychain::save(kToken)));
        Store store(false);
        await(store.refresh());
        QCOMPARE(store.posts().size(), 40);
        m_server->clearRequests();
        {
            const TestSupport::StoppedKeyring stopped;
            QVERIFY(stopped.isStopped());
            await(store.refresh(), 20'000); // a hang guard below one D-Bus time-out of 25 s
        }
        QVERIFY(!store.isDemo());
        QCOMPARE(store.posts().size(), 40);
        QVERIFY2(store.errorMessage() && store.errorMessage()->contains("not answering"),
                 qPrintable(store.errorMessage().value_or("none")));
        QVERIFY(!store.isLoading());
        QVERIFY(m_server->requests().isEmpty());
    }

    // Last: the keyring stays locked for the rest of the run. A locked keyring is no sign-out:
    // the posts on show stay, and the message says why nothing new comes.
    void lockedKeyringKeepsThePosts()
    {
        QVERIFY(await(Keychain::save(kToken)));
        Store store(false);
        await(store.refresh());
        QCOMPARE(store.posts().size(), 40);

        QVERIFY(TestSupport::lockKeyring());
        m_server->clearRequests();
        await(store.refresh());
        QVERIFY(!store.isDemo());
        QCOMPARE(store.posts().size(), 40);
        QCOMPARE(store.username(), QString("tallywick.demo"));
        QVERIFY(store.errorMessage() && store.errorMessage()->contains("locked"));
        QVERIFY(!store.isLoading());
        QVERIFY(m_server->requests().isEmpty());
    }
};

QTEST_MAIN(RefreshTest)
#include "tst_refresh.moc"

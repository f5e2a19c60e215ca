#include "FakeGraph.h"
#include "base/Clock.h"
#include "graph/Http.h"
#include "relay/ClientLimiter.h"
#include "relay/Relay.h"
#include "relay/SignedState.h"
#include "support/Async.h"
#include "support/RelayFixture.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

#include <algorithm>
#include <memory>
#include <vector>

using namespace std::chrono_literals;
using TestSupport::await;
using TestSupport::HttpReply;

namespace {

constexpr int kWaitMs = 30'000; // hang guard only
const QString kState = QStringLiteral("0123ABCD-4567-89EF-0123-456789ABCDEF");
const QString kTryAgain = QStringLiteral("Instagram didn't accept the sign-in. Please try again.");
const QString kTooMany = QStringLiteral("Too many sign-ins right now, try again in a minute");
const QByteArray kOldKey = "old-state-key-41d8cd98f00b204e9800998ecf8427e0";
const QByteArray kOtherKey = "someone-elses-key-9e107d9d372bb6826bd81d3542a419d6";

// Everything the process logs, to look for what must never be in it.
QStringList g_log;
QtMessageHandler g_previous = nullptr;

void keepLog(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    g_log.append(message);
    g_previous(type, context, message);
}

QJsonObject answer(int status, const QJsonValue& body)
{
    return {{QStringLiteral("status"), status}, {QStringLiteral("body"), body}};
}

// A header that says the request came through a proxy from `client`.
QByteArray forwardedFor(const QString& client)
{
    return "X-Forwarded-For: " + client.toLatin1() + "\r\n";
}

// A client of its own for each number, from the documentation range.
QString clientAddress(int number)
{
    return QStringLiteral("2001:db8:%1:%2::1").arg(number / 65536, 0, 16).arg(number % 65536, 0, 16);
}

} // namespace

class TestRelay : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<FakeGraph> m_graph;
    std::unique_ptr<Relay> m_relay;

    QUrl relayUrl() const { return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_relay->port())); }

    void startRelay(Relay::Limits limits = {}, std::chrono::milliseconds timeout = 10s)
    {
        RelayConfig config = TestSupport::relayConfig(*m_graph);
        config.exchangeTimeout = timeout;
        startRelay(config, limits);
    }

    void startRelay(const RelayConfig& config, Relay::Limits limits = {})
    {
        m_relay = std::make_unique<Relay>(config, limits);
        QVERIFY(m_relay->listen());
    }

    QUrl loginUrl(const QString& state = kState) const
    {
        return QUrl(relayUrl().toString() + "/login?state=" + state);
    }

private Q_SLOTS:
    void initTestCase()
    {
        TestSupport::requireIsolatedHome();
        g_previous = qInstallMessageHandler(keepLog);
        m_graph = std::make_unique<FakeGraph>();
        QVERIFY(m_graph->listen());
    }

    void init()
    {
        m_graph->setScenario(TestSupport::withOAuth({}));
        m_graph->clearRequests();
        g_log.clear();
    }

    // Whatever a test did, the secret, the codes and the tokens stay out of the log.
    void cleanup()
    {
        m_relay.reset();
        Clock::setFixed(std::nullopt);
        const QString log = g_log.join(u'\n');
        for (const char* secret : {TestSupport::kRelaySecret, TestSupport::kLongLivedToken, "IGshort-",
                                   "AQcode-", TestSupport::kRelayStateKey, "0123ABCD-4567"})
            QVERIFY2(!log.contains(QLatin1String(secret)), qPrintable(log));
    }

    void cleanupTestCase() { qInstallMessageHandler(g_previous); }

    void routes_data()
    {
        QTest::addColumn<QJsonObject>("oauth");  // the fake Instagram Login's part of the scenario
        QTest::addColumn<QString>("loginState"); // sent to /login
        QTest::addColumn<int>("status");         // of the last page the browser gets
        QTest::addColumn<QString>("token");      // in the tallywick: link; empty: none
        QTest::addColumn<QString>("error");      // in the tallywick: link; empty: none

        const QString none;
        const QString token = QLatin1String(TestSupport::kLongLivedToken);
        QTest::newRow("good flow") << QJsonObject() << kState << 200 << token << none;
        QTest::newRow("malformed state: lower case")
            << QJsonObject() << kState.toLower() << 400 << none << none;
        QTest::newRow("malformed state: braces")
            << QJsonObject() << "{" + kState.left(34) + "}" << 400 << none << none;
        QTest::newRow("malformed state: markup")
            << QJsonObject() << "<b>0123ABCD-4567-89EF-0123-4567890</b>" << 400 << none << none;
        QTest::newRow("Instagram error: denied")
            << QJsonObject{{"deny", true}} << kState << 200 << none << "Sign-in was cancelled on Instagram.";
        QTest::newRow("failed code exchange")
            << QJsonObject{{"exchange", answer(400, QJsonObject{{"error_type", "OAuthException"},
                                                                {"error_message", "Invalid code"}})}}
            << kState << 200 << none << kTryAgain;
        QTest::newRow("code exchange echoing the secret")
            << QJsonObject{{"exchange",
                            answer(500, QJsonObject{{"error_message",
                                                     "bad client_secret=" +
                                                         QLatin1String(TestSupport::kRelaySecret)}})}}
            << kState << 200 << none << kTryAgain;
        QTest::newRow("code exchange without a token")
            << QJsonObject{{"exchange", answer(200, QJsonObject{{"access_token", "two words"}})}} << kState
            << 200 << none << kTryAgain;
        QTest::newRow("code exchange as a list")
            << QJsonObject{{"exchange", answer(200, QJsonArray{1, 2})}} << kState << 200 << none << kTryAgain;
        QTest::newRow("failed long-lived exchange")
            << QJsonObject{{"longLived", QJsonObject{{"status", 500}, {"text", "down"}}}} << kState << 200
            << none << kTryAgain;
        QTest::newRow("slow exchange")
            << QJsonObject{{"exchange", QJsonObject{{"hang", true}}}} << kState << 200 << none
            << "Instagram took too long to answer. Please try again.";
        QTest::newRow("trickling long-lived exchange")
            << QJsonObject{{"longLived", QJsonObject{{"endless", true}}}} << kState << 200 << none
            << kTryAgain;
    }

    void routes()
    {
        QFETCH(QJsonObject, oauth);
        QFETCH(QString, loginState);
        QFETCH(int, status);
        QFETCH(QString, token);
        QFETCH(QString, error);
        m_graph->setScenario(TestSupport::withOAuth({}, oauth));
        startRelay({}, 500ms);

        const HttpReply reply = await(TestSupport::signInThrough(relayUrl(), loginState), kWaitMs);
        QCOMPARE(reply.status, status);
        QCOMPARE(reply.headers.value("cache-control"), QByteArray("no-store"));
        QCOMPARE(reply.headers.value("referrer-policy"), QByteArray("no-referrer"));
        const QUrl link = TestSupport::appLinkIn(reply.body);
        if (token.isEmpty() && error.isEmpty()) {
            QVERIFY2(link.isEmpty(), reply.body.constData());
            // Nothing went to Instagram for a state the app could not have made.
            QCOMPARE(m_graph->requests().size(), 0);
            return;
        }
        QCOMPARE(link.scheme(), QStringLiteral("tallywick"));
        const QHash<QString, QString> items = TestSupport::linkItems(link);
        QCOMPARE(items.value("state"), kState);
        QCOMPARE(items.value("token"), token);
        QCOMPARE(items.value("error"), error);
        QCOMPARE(items.value("ig_user_id"),
                 token.isEmpty() ? QString() : QLatin1String(TestSupport::kRelayUserID));
        // The page sends the browser there itself too.
        QVERIFY(reply.body.contains("http-equiv=\"refresh\""));
    }

    // Each page speaks the language its browser asks for first, marked as such for the browser and
    // for screen readers; the app's link keeps its own texts.
    void pagesSpeakTheBrowsersLanguage_data()
    {
        QTest::addColumn<QByteArray>("acceptLanguage");
        QTest::addColumn<QByteArray>("html");
        QTest::addColumn<bool>("english");
        QTest::newRow("none") << QByteArray() << QByteArray("lang=\"en\" dir=\"ltr\"") << true;
        QTest::newRow("German") << QByteArray("de-DE,de;q=0.9,en;q=0.5")
                                << QByteArray("lang=\"de\" dir=\"ltr\"") << false;
        QTest::newRow("Arabic") << QByteArray("ar-EG") << QByteArray("lang=\"ar\" dir=\"rtl\"") << false;
        QTest::newRow("Hebrew") << QByteArray("he") << QByteArray("lang=\"he\" dir=\"rtl\"") << false;
        QTest::newRow("unshipped") << QByteArray("pl") << QByteArray("lang=\"en\" dir=\"ltr\"") << true;
        QTest::newRow("markup in the header")
            << QByteArray("<script>,de\"><b") << QByteArray("lang=\"en\" dir=\"ltr\"") << true;
    }

    void pagesSpeakTheBrowsersLanguage()
    {
        QFETCH(QByteArray, acceptLanguage);
        QFETCH(QByteArray, html);
        QFETCH(bool, english);
        startRelay();
        QUrl url = relayUrl();
        url.setPath(QStringLiteral("/nowhere"));
        const QByteArray headers =
            acceptLanguage.isEmpty() ? QByteArray() : "Accept-Language: " + acceptLanguage + "\r\n";
        const HttpReply reply = await(TestSupport::fetch(url, kWaitMs, headers), kWaitMs);
        QCOMPARE(reply.status, 404);
        QVERIFY2(reply.body.contains(html), reply.body.constData());
        QCOMPARE(reply.body.contains("Not found."), english);
        QVERIFY(!reply.body.contains("<script>"));
    }

    // The secret travels server to server only: in the body of the code exchange and in the query
    // of the long-lived one, never in an address the browser is sent to.
    void secretStaysServerSide()
    {
        startRelay();
        const HttpReply login =
            await(TestSupport::fetch(QUrl(relayUrl().toString() + "/login?state=" + kState)));
        QCOMPARE(login.status, 302);
        const QUrl authorize = login.location();
        QCOMPARE(authorize.toString(QUrl::RemoveQuery), m_graph->authorizeURL());
        const QUrlQuery query(authorize);
        QCOMPARE(query.queryItemValue("client_id"), QStringLiteral("1234567890"));
        QCOMPARE(query.queryItemValue("response_type"), QStringLiteral("code"));
        QCOMPARE(query.queryItemValue("scope"),
                 QStringLiteral("instagram_business_basic,instagram_business_manage_insights"));
        QCOMPARE(query.queryItemValue("redirect_uri", QUrl::FullyDecoded),
                 relayUrl().toString() + "/callback");
        // The app's state goes on signed, and neither the secret nor the key goes with it.
        const QString sent = query.queryItemValue("state", QUrl::FullyDecoded);
        QVERIFY2(sent.startsWith(kState + "."), qPrintable(sent));
        QCOMPARE(SignedState::open(sent, Clock::now(), {TestSupport::kRelayStateKey}), kState);
        QVERIFY(!login.headers.value("location").contains(TestSupport::kRelaySecret));
        QVERIFY(!login.headers.value("location").contains(TestSupport::kRelayStateKey));

        const HttpReply page = await(TestSupport::signInThrough(relayUrl(), kState));
        QCOMPARE(TestSupport::linkItems(TestSupport::appLinkIn(page.body)).value("token"),
                 QLatin1String(TestSupport::kLongLivedToken));
        const QList<FakeGraph::Request> exchanges = m_graph->requestsEndingWith("/access_token");
        QCOMPARE(exchanges.size(), 2);
        QCOMPARE(exchanges.at(0).host, QStringLiteral("oauth"));
        QCOMPARE(exchanges.at(0).form.queryItemValue("client_secret"),
                 QLatin1String(TestSupport::kRelaySecret));
        QVERIFY(exchanges.at(0).query.isEmpty());
        QCOMPARE(exchanges.at(1).value("client_secret"), QLatin1String(TestSupport::kRelaySecret));
    }

    void callbackStates_data()
    {
        QTest::addColumn<QByteArray>("signingKey");
        QTest::addColumn<int>("age");           // seconds between /login and the callback
        QTest::addColumn<QString>("change");    // made to the state on its way back
        QTest::addColumn<QByteArray>("oldKey"); // the relay's old key; empty: none
        QTest::addColumn<bool>("accepted");

        const QByteArray key = TestSupport::kRelayStateKey;
        const QByteArray none;
        QTest::newRow("fresh") << key << 0 << "" << none << true;
        QTest::newRow("nine minutes old") << key << 540 << "" << none << true;
        QTest::newRow("eleven minutes old") << key << 660 << "" << none << false;
        QTest::newRow("from a clock 30 s ahead") << key << -30 << "" << none << true;
        QTest::newRow("future-dated by an hour") << key << -3600 << "" << none << false;
        QTest::newRow("tampered: app state") << key << 0 << "app state" << none << false;
        QTest::newRow("tampered: an old state made fresh") << key << 3600 << "time" << none << false;
        QTest::newRow("tampered: signature") << key << 0 << "signature" << none << false;
        QTest::newRow("tampered: time with a leading zero") << key << 0 << "leading zero" << none << false;
        QTest::newRow("truncated: last character") << key << 0 << "chop 1" << none << false;
        QTest::newRow("truncated: no signature") << key << 0 << "no signature" << none << false;
        QTest::newRow("truncated: the app's state alone") << key << 0 << "app state alone" << none << false;
        QTest::newRow("an extra part") << key << 0 << "extra part" << none << false;
        QTest::newRow("overlong") << key << 0 << "overlong" << none << false;
        QTest::newRow("wrong key") << kOtherKey << 0 << "" << none << false;
        QTest::newRow("old key, during the rotation") << kOldKey << 300 << "" << kOldKey << true;
        QTest::newRow("old key, after the rotation") << kOldKey << 300 << "" << none << false;
        QTest::newRow("old key, expired during the rotation") << kOldKey << 660 << "" << kOldKey << false;
    }

    // Whatever comes back to /callback as the state: only one signed here, within its lifetime, is
    // taken, and only then does anything go to Instagram.
    void callbackStates()
    {
        QFETCH(QByteArray, signingKey);
        QFETCH(int, age);
        QFETCH(QString, change);
        QFETCH(QByteArray, oldKey);
        QFETCH(bool, accepted);
        RelayConfig config = TestSupport::relayConfig(*m_graph);
        config.oldStateKey = oldKey;
        startRelay(config);
        const QDateTime now = QDateTime::currentDateTimeUtc();
        Clock::setFixed(now);

        QString state = SignedState::sign(kState, now.addSecs(-age), signingKey);
        const QStringList parts = state.split(u'.');
        if (change == u"app state")
            state.replace(0, 1, QStringLiteral("1"));
        else if (change == u"time")
            state = SignedState::sign(kState, now.addSecs(-age), signingKey)
                        .replace(parts.at(1), QString::number(now.toSecsSinceEpoch()));
        else if (change == u"signature")
            state[state.size() - 2] = state.at(state.size() - 2) == u'A' ? u'B' : u'A';
        else if (change == u"leading zero")
            state = parts.at(0) + ".0" + parts.at(1) + "." + parts.at(2);
        else if (change == u"chop 1")
            state.chop(1);
        else if (change == u"no signature")
            state = parts.at(0) + "." + parts.at(1) + ".";
        else if (change == u"app state alone")
            state = kState;
        else if (change == u"extra part")
            state += QStringLiteral(".AAAA");
        else if (change == u"overlong")
            state += QString(300, u'A');

        // The browser's way, with the state changed between Instagram and the relay.
        const QUrl back = await(TestSupport::beginSignIn(relayUrl(), kState));
        QVERIFY(back.isValid());
        QUrlQuery query(back);
        query.removeQueryItem(QStringLiteral("state"));
        query.addQueryItem(QStringLiteral("state"), QString::fromLatin1(QUrl::toPercentEncoding(state)));
        QUrl callback = back;
        callback.setQuery(query);
        m_graph->clearRequests();
        const HttpReply reply = await(TestSupport::fetch(callback));

        const QHash<QString, QString> items = TestSupport::linkItems(TestSupport::appLinkIn(reply.body));
        if (accepted) {
            QCOMPARE(reply.status, 200);
            QCOMPARE(items.value("state"), kState);
            QCOMPARE(items.value("token"), QLatin1String(TestSupport::kLongLivedToken));
            return;
        }
        QCOMPARE(reply.status, 400);
        QVERIFY(items.isEmpty());
        QVERIFY(reply.body.contains("Start the sign-in again from Tallywick"));
        QCOMPARE(m_graph->requests().size(), 0);
    }

    // Nothing about a sign-in lives in the relay: one begun before a restart, or on another
    // instance with the same key, finishes on the one that answers the callback.
    void signInFinishesOnAnotherInstance()
    {
        RelayConfig config = TestSupport::relayConfig(*m_graph);
        startRelay(config);
        const QUrl back = await(TestSupport::beginSignIn(relayUrl(), kState));
        QVERIFY(back.isValid());
        m_relay.reset();

        // The same settings, as behind one public address, on another port.
        config.port = TestSupport::freePort();
        startRelay(config);
        QUrl callback = back;
        callback.setPort(m_relay->port());
        const HttpReply reply = await(TestSupport::fetch(callback));
        const QHash<QString, QString> items = TestSupport::linkItems(TestSupport::appLinkIn(reply.body));
        QCOMPARE(items.value("state"), kState);
        QCOMPARE(items.value("token"), QLatin1String(TestSupport::kLongLivedToken));
    }

    // A callback sent again finds its code spent at Instagram: no second token.
    void replayedCallbackGetsNoToken()
    {
        startRelay();
        const QUrl back = await(TestSupport::beginSignIn(relayUrl(), kState));
        const HttpReply first = await(TestSupport::fetch(back));
        QCOMPARE(TestSupport::linkItems(TestSupport::appLinkIn(first.body)).value("token"),
                 QLatin1String(TestSupport::kLongLivedToken));
        const HttpReply again = await(TestSupport::fetch(back));
        const QHash<QString, QString> items = TestSupport::linkItems(TestSupport::appLinkIn(again.body));
        QCOMPARE(items.value("token"), QString());
        QCOMPARE(items.value("error"), kTryAgain);
    }

    // Ten thousand anonymous sign-ins, each from an address of its own, while a real one waits at
    // Instagram: there is no table for them to push it out of.
    void loginFloodLosesNoSignIn()
    {
        RelayConfig config = TestSupport::relayConfig(*m_graph);
        config.trustedProxies = {QHostAddress(QHostAddress::LocalHost)};
        startRelay(config);
        const QUrl back = await(TestSupport::beginSignIn(relayUrl(), kState));
        QVERIFY(back.isValid());

        constexpr int kFlood = 10'000;
        constexpr int kAtOnce = 50;
        int redirected = 0;
        for (int start = 0; start < kFlood; start += kAtOnce) {
            std::vector<QCoro::Task<HttpReply>> batch;
            for (int i = start; i < start + kAtOnce; ++i) {
                const QString state = QStringLiteral("%1-4567-89EF-0123-456789ABCDEF")
                                          .arg(i, 8, 16, QLatin1Char('0'))
                                          .toUpper();
                batch.push_back(TestSupport::fetch(loginUrl(state), 30'000, forwardedFor(clientAddress(i))));
            }
            for (auto& request : batch)
                redirected += await(std::move(request)).status == 302 ? 1 : 0;
        }
        QCOMPARE(redirected, kFlood);

        const HttpReply reply = await(TestSupport::fetch(back));
        const QHash<QString, QString> items = TestSupport::linkItems(TestSupport::appLinkIn(reply.body));
        QCOMPARE(items.value("state"), kState);
        QCOMPARE(items.value("token"), QLatin1String(TestSupport::kLongLivedToken));
    }

    // 300 callbacks with junk codes at once, from as many addresses, each with a state fetched
    // from /login: Instagram sees no more exchanges in any second than the cap, and the ones
    // that cannot have a turn in time are told so.
    void junkCallbackBurstHoldsTheCap()
    {
        constexpr int kBurst = 300;
        constexpr int kCap = 10;
        RelayConfig config = TestSupport::relayConfig(*m_graph);
        config.trustedProxies = {QHostAddress(QHostAddress::LocalHost)};
        config.exchangesPerSecond = kCap;
        Relay::Limits limits;
        limits.queueTimeout = 2s;
        startRelay(config, limits);

        QStringList callbacks;
        for (int i = 0; i < kBurst; ++i) {
            const HttpReply login =
                await(TestSupport::fetch(loginUrl(), 30'000, forwardedFor(clientAddress(i))));
            const QString state = QUrlQuery(login.location()).queryItemValue("state", QUrl::FullyEncoded);
            QVERIFY(!state.isEmpty());
            callbacks.append(relayUrl().toString() + "/callback?code=junk" + QString::number(i) +
                             "&state=" + state);
        }
        QElapsedTimer clock;
        clock.start();
        QList<qint64> exchanges; // when each reached Instagram, in ms
        connect(m_graph.get(), &FakeGraph::requested, this, [&](const QString& path) {
            if (path == u"/oauth/access_token")
                exchanges.append(clock.elapsed());
        });
        std::vector<QCoro::Task<HttpReply>> burst;
        for (int i = 0; i < kBurst; ++i)
            burst.push_back(
                TestSupport::fetch(QUrl(callbacks.at(i)), 30'000, forwardedFor(clientAddress(i))));
        int refused = 0;
        int failed = 0;
        for (auto& callback : burst) {
            const QString error =
                TestSupport::linkItems(TestSupport::appLinkIn(await(std::move(callback)).body))
                    .value("error");
            refused += error == kTooMany ? 1 : 0;
            failed += error == kTryAgain ? 1 : 0;
        }
        disconnect(m_graph.get(), &FakeGraph::requested, this, nullptr);

        QCOMPARE(refused + failed, kBurst);
        QCOMPARE(qsizetype(failed), exchanges.size());
        QVERIFY2(refused > 0, "the burst is larger than the cap lets through in the queue's time");
        // A start and its arrival at Instagram are a few milliseconds apart, unevenly: the window
        // looked at is a little shorter than a second.
        std::sort(exchanges.begin(), exchanges.end());
        for (qsizetype i = 0; i < exchanges.size(); ++i) {
            const auto windowEnd =
                std::lower_bound(exchanges.begin() + i, exchanges.end(), exchanges.at(i) + 900);
            QVERIFY2(windowEnd - (exchanges.begin() + i) <= kCap,
                     qPrintable(QStringLiteral("more than %1 exchanges within 900 ms from %2 ms")
                                    .arg(kCap)
                                    .arg(exchanges.at(i))));
        }
        QVERIFY(exchanges.size() <= kCap * (exchanges.last() - exchanges.first()) / 1000 + 1);
    }

    void clientRate_data()
    {
        QTest::addColumn<QString>("trusted");   // the relay's trusted proxy; empty: none
        QTest::addColumn<QString>("forwarded"); // X-Forwarded-For, %1 the request's number; empty: none
        QTest::addColumn<bool>("limited");      // the fourth request is refused

        QTest::newRow("one client, no proxy") << ""
                                              << "" << true;
        QTest::newRow("an untrusted peer's forwarded-for") << "127.0.0.2"
                                                           << "203.0.113.%1" << true;
        QTest::newRow("trusted proxy, a new client each time") << "127.0.0.1"
                                                               << "203.0.113.%1" << false;
        QTest::newRow("trusted proxy, one client") << "127.0.0.1"
                                                   << "203.0.113.7" << true;
        QTest::newRow("trusted proxy, the client's own entries before it")
            << "127.0.0.1"
            << "198.51.100.%1, 203.0.113.7" << true;
        QTest::newRow("trusted proxy, one IPv6 /64") << "127.0.0.1"
                                                     << "2001:db8:1:2::%1" << true;
        QTest::newRow("trusted proxy, IPv6 clients in other /64s") << "127.0.0.1"
                                                                   << "2001:db8:1:%1::1" << false;
        QTest::newRow("trusted proxy, no address in it") << "127.0.0.1"
                                                         << "unknown-%1" << true;
    }

    // Each client gets a small bucket of sign-in requests; the one that decides who the client is
    // is the proxy the relay was told to trust, and nobody else.
    void clientRate()
    {
        QFETCH(QString, trusted);
        QFETCH(QString, forwarded);
        QFETCH(bool, limited);
        RelayConfig config = TestSupport::relayConfig(*m_graph);
        if (!trusted.isEmpty())
            config.trustedProxies = {QHostAddress(trusted)};
        config.clientBurst = 3;
        config.clientPerMinute = 1;
        startRelay(config);

        QList<int> statuses;
        HttpReply last;
        for (int i = 1; i <= 4; ++i) {
            const QByteArray header = forwarded.isEmpty() ? QByteArray() : forwardedFor(forwarded.arg(i));
            last = await(TestSupport::fetch(loginUrl(), 30'000, header));
            statuses.append(last.status);
        }
        QCOMPARE(statuses.mid(0, 3), QList<int>({302, 302, 302}));
        QCOMPARE(statuses.at(3), limited ? 429 : 302);
        if (limited) {
            bool isNumber = false;
            const int retryAfter = last.headers.value("retry-after").toInt(&isNumber);
            QVERIFY2(isNumber && retryAfter >= 1 && retryAfter <= 60, last.headers.value("retry-after"));
            QVERIFY(last.body.contains(kTooMany.toUtf8()));
            // The callback shares the bucket; the health check does not.
            QCOMPARE(
                await(TestSupport::fetch(QUrl(relayUrl().toString() + "/callback?code=x&state=y"), 30'000,
                                         forwarded.isEmpty() ? QByteArray() : forwardedFor(forwarded.arg(5))))
                    .status,
                429);
            QCOMPARE(await(TestSupport::fetch(QUrl(relayUrl().toString() + "/health"))).status, 200);
        }
    }

    // However many addresses call, the table of clients stays within its bound, forgetting the
    // ones heard from least recently.
    void clientTableIsBounded()
    {
        ClientLimiter limiter(1, 1, 3);
        const auto now = ClientLimiter::Clock::now();
        for (int i = 0; i < 10; ++i)
            QCOMPARE(limiter.take(QHostAddress(QStringLiteral("203.0.113.%1").arg(i)), now).count(), 0);
        QCOMPARE(limiter.size(), 3);
        QVERIFY(limiter.take(QHostAddress(QStringLiteral("203.0.113.9")), now).count() > 0);
        QCOMPARE(limiter.take(QHostAddress(QStringLiteral("203.0.113.0")), now).count(), 0);
        QCOMPARE(limiter.size(), 3);
    }

    // An error text on the callback is the browser's to make up: shown, but as text only.
    void instagramErrorTextIsCleaned()
    {
        startRelay();
        const HttpReply login = await(TestSupport::fetch(loginUrl()));
        QCOMPARE(login.status, 302);
        QUrl url = relayUrl();
        url.setPath("/callback");
        url.setQuery("error=server_error&error_description=%3Cscript%3Ex%3C%2Fscript%3E+line%0Abreak" +
                     QString(500, 'y') +
                     "&state=" + QUrlQuery(login.location()).queryItemValue("state", QUrl::FullyEncoded));
        const HttpReply reply = await(TestSupport::fetch(url));
        QCOMPARE(reply.status, 200);
        QVERIFY(!reply.body.contains("<script>"));
        const QString error = TestSupport::linkItems(TestSupport::appLinkIn(reply.body)).value("error");
        QVERIFY2(error.startsWith("Instagram refused the sign-in: <script>x</script> line break"),
                 qPrintable(error));
        QVERIFY(error.size() < 250);
        QVERIFY(!error.contains(u'\n'));
    }

    // With every exchange slot taken and no room to wait, a callback is told to try again later.
    void busyWhenExchangesAreFull()
    {
        Relay::Limits limits;
        limits.exchanges = 1;
        limits.waiting = 0;
        startRelay(limits);
        const QString second = QStringLiteral("ABCDEF01-4567-89EF-0123-456789ABCDEF");
        m_graph->holdPath("/oauth/access_token");
        auto first = TestSupport::signInThrough(relayUrl(), kState);
        QTRY_COMPARE_WITH_TIMEOUT(m_graph->heldCount(), 1, kWaitMs);
        const HttpReply busy = await(TestSupport::signInThrough(relayUrl(), second));
        QCOMPARE(TestSupport::linkItems(TestSupport::appLinkIn(busy.body)).value("error"), kTooMany);
        m_graph->release();
        const HttpReply done = await(std::move(first));
        QCOMPARE(TestSupport::linkItems(TestSupport::appLinkIn(done.body)).value("token"),
                 QLatin1String(TestSupport::kLongLivedToken));
        QCOMPARE(m_relay->exchangesRunning(), 0);
    }

    // Waiting callbacks get their exchange in turn once one ends.
    void queuedExchangesAllFinish()
    {
        Relay::Limits limits;
        limits.exchanges = 2;
        startRelay(limits);
        std::vector<QCoro::Task<HttpReply>> flows;
        QStringList states;
        for (int i = 0; i < 8; ++i) {
            states.append(
                QStringLiteral("0123ABCD-4567-89EF-0123-4567890000%1").arg(i, 2, 10, QLatin1Char('0')));
            flows.push_back(TestSupport::signInThrough(relayUrl(), states.last()));
        }
        for (size_t i = 0; i < flows.size(); ++i) {
            const HttpReply reply = await(std::move(flows[i]));
            const QHash<QString, QString> items = TestSupport::linkItems(TestSupport::appLinkIn(reply.body));
            QCOMPARE(items.value("state"), states.at(qsizetype(i)));
            QCOMPARE(items.value("token"), QLatin1String(TestSupport::kLongLivedToken));
        }
    }

    void hostileRequests_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<int>("status");
        const QByteArray get = "GET /health HTTP/1.1\r\nHost: x\r\n";
        QTest::newRow("oversize head") << get + "X-Pad: " + QByteArray(9000, 'a') + "\r\n\r\n" << 431;
        QByteArray many = get;
        for (int i = 0; i < 60; ++i)
            many += "X-" + QByteArray::number(i) + ": 1\r\n";
        QTest::newRow("too many headers") << many + "\r\n" << 431;
        QTest::newRow("a body") << get + "Content-Length: 5\r\n\r\nhello" << 413;
        QTest::newRow("chunked body") << get + "Transfer-Encoding: chunked\r\n\r\n0\r\n\r\n" << 413;
        QTest::newRow("POST") << QByteArray("POST /callback HTTP/1.1\r\nHost: x\r\n\r\n") << 405;
        QTest::newRow("absolute target") << QByteArray("GET http://evil/login HTTP/1.1\r\n\r\n") << 400;
        QTest::newRow("not HTTP") << QByteArrayLiteral("\x16\x03\x01\x02\x00\x01\x00\x01\xfc\x03\x03\r\n\r\n")
                                  << 400;
        QTest::newRow("header without a colon") << get + "nonsense\r\n\r\n" << 400;
        QTest::newRow("unknown path") << QByteArray("GET /../etc/passwd HTTP/1.1\r\n\r\n") << 404;
        QTest::newRow("head never ends") << get << 408;
        QTest::newRow("health") << get + "\r\n" << 200;
    }

    void hostileRequests()
    {
        QFETCH(QByteArray, request);
        QFETCH(int, status);
        Relay::Limits limits;
        limits.http.headTimeout = 300ms;
        startRelay(limits);
        const HttpReply reply = await(TestSupport::exchangeRaw(m_relay->port(), request));
        QCOMPARE(reply.status, status);
        QCOMPARE(reply.headers.value("connection"), QByteArray("close"));
    }

    // More clients than the relay takes at once: the extra ones are turned away, the others served.
    void connectionsAreBounded()
    {
        Relay::Limits limits;
        limits.http.maxConnections = 3;
        startRelay(limits);
        std::vector<std::unique_ptr<QTcpSocket>> idle;
        for (int i = 0; i < 3; ++i) {
            idle.push_back(std::make_unique<QTcpSocket>());
            idle.back()->connectToHost(QHostAddress::LocalHost, m_relay->port());
            QVERIFY(idle.back()->waitForConnected(kWaitMs));
        }
        const HttpReply refused = await(TestSupport::fetch(QUrl(relayUrl().toString() + "/health")));
        QCOMPARE(refused.status, 503);
        idle.clear();
        QTRY_COMPARE_WITH_TIMEOUT(await(TestSupport::fetch(QUrl(relayUrl().toString() + "/health"))).status,
                                  200, kWaitMs);
    }

    void stateForm_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("wellFormed");
        QTest::newRow("the app's form") << kState << true;
        QTest::newRow("lower case") << kState.toLower() << false;
        QTest::newRow("one short") << kState.left(35) << false;
        QTest::newRow("hyphen moved") << "0123ABCD4-567-89EF-0123-456789ABCDEF" << false;
        QTest::newRow("not hex") << "0123ABCG-4567-89EF-0123-456789ABCDEF" << false;
        QTest::newRow("full-width digits")
            << QString::fromUtf8("０123ABCD-4567-89EF-0123-456789ABCDEF") << false;
        QTest::newRow("empty") << QString() << false;
    }

    void stateForm()
    {
        QFETCH(QString, state);
        QFETCH(bool, wellFormed);
        QCOMPARE(SignedState::isAppState(state), wellFormed);
    }

    void settingsFile_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("link");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("owner only") << 0600 << false << true;
        QTest::newRow("read-only, owner only") << 0400 << false << true;
        QTest::newRow("group may read") << 0640 << false << false;
        QTest::newRow("anyone may read") << 0644 << false << false;
        QTest::newRow("a link to a private file") << 0600 << true << false;
    }

    void settingsFile()
    {
        QFETCH(int, mode);
        QFETCH(bool, link);
        QFETCH(bool, accepted);
        QTemporaryDir folder;
        const QString path = folder.filePath("relay.conf");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("# comment\nTALLYWICK_RELAY_APP_ID=42\nTALLYWICK_RELAY_APP_SECRET=") +
                   TestSupport::kRelaySecret + "\nTALLYWICK_RELAY_PUBLIC_URL=https://relay.example.org/tw\n" +
                   "TALLYWICK_RELAY_STATE_KEY=" + TestSupport::kRelayStateKey + "\n");
        file.close();
        QVERIFY(QFile::setPermissions(
            path, QFileDevice::Permissions(QString::number(mode, 8).toUInt(nullptr, 16))));
        const QString used = link ? folder.filePath("link.conf") : path;
        if (link)
            QVERIFY(QFile::link(path, used));
        TestSupport::ScopedEnvironment port("TALLYWICK_RELAY_PORT", "9001");

        QString error;
        const std::optional<RelayConfig> config = RelayConfig::load(used, &error);
        QCOMPARE(config.has_value(), accepted);
        QVERIFY(!error.contains(TestSupport::kRelaySecret));
        if (!accepted)
            return;
        QCOMPARE(config->appId, QStringLiteral("42"));
        QCOMPARE(config->appSecret, QLatin1String(TestSupport::kRelaySecret));
        QCOMPARE(config->port, 9001); // the environment wins
        QCOMPARE(config->redirectUri(), QUrl("https://relay.example.org/tw/callback"));
        QCOMPARE(config->stateKeys(), QList<QByteArray>{TestSupport::kRelayStateKey});
    }

    void settings_data()
    {
        QTest::addColumn<QString>("name"); // set to `value` over a working set of settings
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("accepted");
        const QString key = QStringLiteral("TALLYWICK_RELAY_STATE_KEY");
        const QString old = QStringLiteral("TALLYWICK_RELAY_STATE_KEY_OLD");
        QTest::newRow("no state key") << key << "" << false;
        QTest::newRow("a state key one short") << key << QString(31, u'k') << false;
        QTest::newRow("a state key just long enough") << key << QString(32, u'k') << true;
        QTest::newRow("a state key with a space")
            << key << QString(20, u'k') + " " + QString(20, u'k') << false;
        QTest::newRow("an old key") << old << QString::fromLatin1(kOldKey) << true;
        QTest::newRow("an old key too short") << old << "short" << false;
        QTest::newRow("two trusted proxies") << "TALLYWICK_RELAY_TRUSTED_PROXY"
                                             << "127.0.0.1, ::1" << true;
        QTest::newRow("a trusted proxy by name") << "TALLYWICK_RELAY_TRUSTED_PROXY"
                                                 << "localhost" << false;
        QTest::newRow("no exchanges a second") << "TALLYWICK_RELAY_EXCHANGES_PER_SECOND"
                                               << "0" << false;
        QTest::newRow("no client limit") << "TALLYWICK_RELAY_CLIENT_PER_MINUTE"
                                         << "0" << true;
        QTest::newRow("an empty bucket") << "TALLYWICK_RELAY_CLIENT_BURST"
                                         << "0" << false;
        QTest::newRow("metrics on IPv4") << "TALLYWICK_RELAY_METRICS_LISTEN"
                                         << "127.0.0.1:9787" << true;
        QTest::newRow("metrics on IPv6") << "TALLYWICK_RELAY_METRICS_LISTEN"
                                         << "[::1]:9787" << true;
        QTest::newRow("metrics without an address") << "TALLYWICK_RELAY_METRICS_LISTEN"
                                                    << "9787" << false;
        QTest::newRow("metrics on port 0") << "TALLYWICK_RELAY_METRICS_LISTEN"
                                           << "127.0.0.1:0" << false;
        // Certificates to trust besides the system's: a file that holds none is refused, not ignored.
        const QString ca = QStringLiteral("TALLYWICK_RELAY_CA_FILE");
        QTest::newRow("certificates from a missing file") << ca << "/nonexistent/ca.pem" << false;
        QTest::newRow("certificates from a file of none")
            << ca << QStringLiteral(TALLYWICK_SOURCE_DIR "/README.md") << false;
    }

    // The relay starts only with a key of its own to sign states with; the reason it gives for
    // refusing never holds a key or the secret.
    void settings()
    {
        QFETCH(QString, name);
        QFETCH(QString, value);
        QFETCH(bool, accepted);
        QHash<QString, QString> values{
            {QStringLiteral("TALLYWICK_RELAY_APP_ID"), QStringLiteral("42")},
            {QStringLiteral("TALLYWICK_RELAY_APP_SECRET"), QLatin1String(TestSupport::kRelaySecret)},
            {QStringLiteral("TALLYWICK_RELAY_PUBLIC_URL"), QStringLiteral("https://relay.example.org")},
            {QStringLiteral("TALLYWICK_RELAY_STATE_KEY"), QLatin1String(TestSupport::kRelayStateKey)}};
        values.insert(name, value);
        QString error;
        const std::optional<RelayConfig> config = RelayConfig::fromValues(values, &error);
        QCOMPARE(config.has_value(), accepted);
        QCOMPARE(error.isEmpty(), accepted);
        if (name.contains("KEY") && !value.isEmpty())
            QVERIFY2(!error.contains(value), qPrintable(error));
        QVERIFY(!error.contains(TestSupport::kRelayStateKey) && !error.contains(TestSupport::kRelaySecret));
    }

    void stateKeyIsNotTheSecret()
    {
        QString error;
        QVERIFY(!RelayConfig::fromValues(
            {{QStringLiteral("TALLYWICK_RELAY_APP_ID"), QStringLiteral("42")},
             {QStringLiteral("TALLYWICK_RELAY_APP_SECRET"), QString(40, u's')},
             {QStringLiteral("TALLYWICK_RELAY_PUBLIC_URL"), QStringLiteral("https://relay.example.org")},
             {QStringLiteral("TALLYWICK_RELAY_STATE_KEY"), QString(40, u's')}},
            &error));
        QVERIFY(error.contains("TALLYWICK_RELAY_STATE_KEY"));
    }

    // The metrics answer on their own address only, and count what happened.
    void metrics()
    {
        RelayConfig config = TestSupport::relayConfig(*m_graph);
        config.metricsAddress = QHostAddress(QHostAddress::LocalHost);
        config.metricsPort = TestSupport::freePort();
        config.clientBurst = 2;
        config.clientPerMinute = 1;
        Relay::Limits limits;
        limits.http.headTimeout = 300ms;
        startRelay(config, limits);
        QCOMPARE(m_relay->metricsPort(), config.metricsPort);

        QVERIFY(!TestSupport::linkItems(
                     TestSupport::appLinkIn(await(TestSupport::signInThrough(relayUrl(), kState)).body))
                     .value("token")
                     .isEmpty());
        QCOMPARE(await(TestSupport::fetch(loginUrl())).status, 429);
        const QByteArray get = "GET /health HTTP/1.1\r\n";
        QCOMPARE(
            await(TestSupport::exchangeRaw(m_relay->port(), get + "X: " + QByteArray(9000, 'a') + "\r\n\r\n"))
                .status,
            431);
        QCOMPARE(await(TestSupport::exchangeRaw(m_relay->port(), get)).status, 408);
        QCOMPARE(await(TestSupport::fetch(QUrl(relayUrl().toString() + "/metrics"))).status, 404);

        const HttpReply reply = await(
            TestSupport::fetch(QUrl(QStringLiteral("http://127.0.0.1:%1/metrics").arg(config.metricsPort))));
        QCOMPARE(reply.status, 200);
        QVERIFY(reply.headers.value("content-type").startsWith("text/plain; version=0.0.4"));
        QHash<QByteArray, QByteArray> values;
        for (const QByteArray& line : reply.body.split('\n')) {
            if (!line.isEmpty() && !line.startsWith('#'))
                values.insert(line.left(line.lastIndexOf(' ')), line.mid(line.lastIndexOf(' ') + 1));
        }
        QCOMPARE(values.value("tallywick_relay_signins_begun_total"), "1");
        QCOMPARE(values.value("tallywick_relay_signins_finished_total"), "1");
        QCOMPARE(values.value("tallywick_relay_exchanges_total{result=\"ok\"}"), "1");
        QCOMPARE(values.value("tallywick_relay_exchanges_total{result=\"failed\"}"), "0");
        QCOMPARE(values.value("tallywick_relay_exchanges_total{result=\"refused\"}"), "0");
        QCOMPARE(values.value("tallywick_relay_requests_refused_total{reason=\"rate\"}"), "1");
        QCOMPARE(values.value("tallywick_relay_requests_refused_total{reason=\"size\"}"), "1");
        QCOMPARE(values.value("tallywick_relay_requests_refused_total{reason=\"time\"}"), "1");
        QCOMPARE(values.value("tallywick_relay_requests_refused_total{reason=\"connections\"}"), "0");
        QVERIFY(values.contains("tallywick_relay_open_connections"));
        QVERIFY(!reply.body.contains(TestSupport::kLongLivedToken));
    }

    void metricsAreOffUnlessAsked()
    {
        startRelay();
        QCOMPARE(m_relay->metricsPort(), 0);
    }

    // A mistyped line may be the secret itself: the reason names the line, not its text.
    void badSettingsLineIsNotEchoed()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath("relay.conf");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("TALLYWICK_RELAY_APP_ID=42\n") + TestSupport::kRelaySecret + "\n");
        file.close();
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        QString error;
        QVERIFY(!RelayConfig::load(path, &error));
        QVERIFY2(error.contains("line 2") && !error.contains(TestSupport::kRelaySecret), qPrintable(error));
    }

    void secretRedactedFromAddresses()
    {
        const QString text = Http::redactSecrets(
            "Error transferring https://graph.instagram.com/access_token?grant_type=ig_exchange_token"
            "&client_secret=abc123&access_token=IGshort - server replied: Bad Request");
        QVERIFY2(!text.contains("abc123") && !text.contains("IGshort"), qPrintable(text));
        QVERIFY(text.contains("client_secret=[redacted]"));
    }
};

QTEST_GUILESS_MAIN(TestRelay)
#include "tst_relay.moc"

#include "FakeGraph.h"
#include "base/Clock.h"
#include "graph/Http.h"
#include "relay/Relay.h"
#include "support/Async.h"
#include "support/RelayFixture.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

#include <memory>
#include <vector>

using namespace std::chrono_literals;
using TestSupport::await;
using TestSupport::HttpReply;

namespace {

constexpr int kWaitMs = 30'000; // hang guard only
const QString kState = QStringLiteral("0123ABCD-4567-89EF-0123-456789ABCDEF");
const QString kTryAgain = QStringLiteral("Instagram didn't accept the sign-in. Please try again.");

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
        m_relay = std::make_unique<Relay>(config, limits);
        QVERIFY(m_relay->listen());
    }

    QUrl callbackUrl(const QString& state, const QString& code = QStringLiteral("AQcode-x")) const
    {
        QUrl url = relayUrl();
        url.setPath(QStringLiteral("/callback"));
        url.setQuery(QStringLiteral("code=%1&state=%2").arg(code, state));
        return url;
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
        for (const char* secret :
             {TestSupport::kRelaySecret, TestSupport::kLongLivedToken, "IGshort-", "AQcode-"})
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
        QCOMPARE(query.queryItemValue("state"), kState);
        QVERIFY(!login.headers.value("location").contains(TestSupport::kRelaySecret));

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

    void unknownUsedAndExpiredStates_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("never issued") << "unknown";
        QTest::newRow("used once already") << "reused";
        QTest::newRow("older than ten minutes") << "expired";
        QTest::newRow("dropped from a full table") << "evicted";
    }

    void unknownUsedAndExpiredStates()
    {
        QFETCH(QString, how);
        Relay::Limits limits;
        limits.states = 2;
        startRelay(limits);
        const QDateTime start = QDateTime::currentDateTimeUtc();
        Clock::setFixed(start);
        const QString other = QStringLiteral("FFFFFFFF-4567-89EF-0123-456789ABCDEF");
        QUrl replay;
        if (how == u"reused") {
            const HttpReply first = await(TestSupport::signInThrough(relayUrl(), kState));
            QVERIFY(!TestSupport::linkItems(TestSupport::appLinkIn(first.body)).value("token").isEmpty());
            replay = callbackUrl(kState, QStringLiteral("AQcode-1"));
        } else {
            if (how != u"unknown")
                QCOMPARE(
                    await(TestSupport::fetch(QUrl(relayUrl().toString() + "/login?state=" + kState))).status,
                    302);
            if (how == u"expired")
                Clock::setFixed(start.addSecs(601));
            if (how == u"evicted") {
                for (const QString& state : {other, other.toUpper().replace('F', 'E')})
                    QCOMPARE(await(TestSupport::fetch(QUrl(relayUrl().toString() + "/login?state=" + state)))
                                 .status,
                             302);
                QCOMPARE(m_relay->statesHeld(), 2);
            }
            replay = callbackUrl(kState);
        }
        m_graph->clearRequests();
        const HttpReply reply = await(TestSupport::fetch(replay));
        QCOMPARE(reply.status, 400);
        QVERIFY(TestSupport::appLinkIn(reply.body).isEmpty());
        QVERIFY(reply.body.contains("Start the sign-in again from Tallywick"));
        QCOMPARE(m_graph->requests().size(), 0);
    }

    // An error text on the callback is the browser's to make up: shown, but as text only.
    void instagramErrorTextIsCleaned()
    {
        startRelay();
        QCOMPARE(await(TestSupport::fetch(QUrl(relayUrl().toString() + "/login?state=" + kState))).status,
                 302);
        QUrl url = relayUrl();
        url.setPath("/callback");
        url.setQuery("error=server_error&error_description=%3Cscript%3Ex%3C%2Fscript%3E+line%0Abreak" +
                     QString(500, 'y') + "&state=" + kState);
        const HttpReply reply = await(TestSupport::fetch(url));
        QCOMPARE(reply.status, 200);
        QVERIFY(!reply.body.contains("<script>"));
        const QString error = TestSupport::linkItems(TestSupport::appLinkIn(reply.body)).value("error");
        QVERIFY2(error.startsWith("Instagram refused the sign-in: <script>x</script> line break"),
                 qPrintable(error));
        QVERIFY(error.size() < 250);
        QVERIFY(!error.contains(u'\n'));
    }

    // With every exchange slot taken and no room to wait, a callback is told to try again later,
    // and its state is spent.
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
        QCOMPARE(TestSupport::linkItems(TestSupport::appLinkIn(busy.body)).value("error"),
                 QStringLiteral("The sign-in service is busy. Please try again in a minute."));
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
        QCOMPARE(StateTable::isWellFormed(state), wellFormed);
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
                   TestSupport::kRelaySecret + "\nTALLYWICK_RELAY_PUBLIC_URL=https://relay.example.org/tw\n");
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

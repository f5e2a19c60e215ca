/*
 * Runs one sign-in through real processes: the relay, chromedriver with the browser it starts, and
 * a short-lived `tallywick` for each link handed over. Set-up follows the dependencies: the fake
 * must listen before the relay is configured from it, and the relay and driver must answer before
 * the browser session begins. The test then carries the login address to the browser, takes the
 * link from the callback page and sends it back through SingleInstance to SignIn and Store. The
 * waits keep this process's event loop running, because the running instance answers from here.
 * The log checks in cleanup count on the sign-in having taken place.
 */
#include "FakeGraph.h"
#include "desktop/DesktopServices.h"
#include "desktop/Keychain.h"
#include "desktop/SingleInstance.h"
#include "signin/SignIn.h"
#include "store/Store.h"
#include "support/Async.h"
#include "support/Keyring.h"
#include "support/Processes.h"
#include "support/RelayFixture.h"
#include "support/TestEnvironment.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

#include <QCoro/QCoroNetworkReply>

#include <memory>

using TestSupport::await;

namespace {

constexpr int kWaitMs = 60'000; // hang guard only
// A missing binary at either path fails the set-up; it does not skip the test.
const QString kChromium = QStringLiteral("/usr/lib/chromium/chromium");
const QString kChromedriver = QStringLiteral("/usr/bin/chromedriver");

// One WebDriver command; the answer's "value".
QCoro::Task<QJsonValue> webDriver(QNetworkAccessManager* network, QByteArray method, QUrl url,
                                  QJsonObject body)
{
    // The arguments are taken by value because a coroutine can outlive the caller's temporaries;
    // its frame keeps these copies across the co_await.
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    const QByteArray payload = QJsonDocument(body).toJson(QJsonDocument::Compact);
    // Anything but GET and DELETE goes out as a POST, and only a POST sends the payload. Without a
    // body that payload is `{}`. The unique_ptr frees the reply when the coroutine ends.
    std::unique_ptr<QNetworkReply> reply(method == "GET"      ? network->get(request)
                                         : method == "DELETE" ? network->deleteResource(request)
                                                              : network->post(request, payload));
    co_await reply.get();
    // A refused connection or a body that is not JSON gives an undefined value, not an exception.
    // Polling callers read that as "not yet" and ask again.
    co_return QJsonDocument::fromJson(reply->readAll()).object().value(QLatin1String("value"));
}

} // namespace

// The whole web sign-in in a real browser: the app opens the relay's login page, headless
// Chromium follows the fake Instagram authorisation and the relay's callback, and the link the
// page sends it to goes to the running instance through `tallywick`, as the desktop's scheme
// handler would hand it on. This process is that running instance.
class TestRelayBrowser : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<FakeGraph> m_graph;
    std::unique_ptr<SingleInstance> m_instance;
    QProcess m_relay;
    QByteArray m_relayLog;
    QProcess m_driver;
    QTemporaryDir m_profile;
    QNetworkAccessManager m_network;
    QUrl m_driverUrl;
    // Empty until Chromium has started; cleanupTestCase sends the DELETE only when it is set.
    QString m_session;
    QUrl m_relayUrl;
    QList<QUrl> m_opened; // what the app asked the browser to open

    QUrl driverPath(const QString& path) const
    {
        QUrl url = m_driverUrl;
        url.setPath(path);
        return url;
    }

    // Waits for the answer while events are processed. A WebDriver error is not raised: it arrives
    // as an ordinary value with the error's details, so callers must check what they got.
    QJsonValue command(const QByteArray& method, const QString& path, const QJsonObject& body = {})
    {
        return await(webDriver(&m_network, method, driverPath(path), body), kWaitMs);
    }

    // Hands a link to the running instance the way the desktop does: `tallywick LINK`.
    void openInTallywick(const QUrl& link)
    {
        QProcess handler;
        // Read at the time of the call, so the child inherits the addresses that initTestCase put
        // into the environment.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        handler.setProcessEnvironment(environment);
        // The fully encoded form keeps the escapes in the fragment as they are, so the handler
        // parses the same link.
        handler.start(QStringLiteral(TALLYWICK_BINARY), {link.toString(QUrl::FullyEncoded)});
        // This process answers it: the event loop must run meanwhile.
        QTRY_COMPARE_WITH_TIMEOUT(handler.state(), QProcess::NotRunning, kWaitMs);
        // A failed check returns from this helper only; the calling test goes on, already marked
        // as failed.
        QCOMPARE(handler.exitCode(), 0);
    }

private Q_SLOTS:
    void initTestCase()
    {
        TestSupport::requireIsolatedHome();
        QVERIFY2(QFile::exists(kChromium) && QFile::exists(kChromedriver),
                 "chromium and chromium-driver are needed (scripts/install-deps.sh test)");
        QVERIFY(m_profile.isValid());

        QJsonObject scenario =
            FakeGraph::loadScenario(TALLYWICK_SOURCE_DIR "/tools/fakegraph/scenarios/sample-40.json");
        // Only the token the relay hands out opens the account.
        scenario.insert(QStringLiteral("tokens"), QJsonArray{QLatin1String(TestSupport::kLongLivedToken)});
        // The port is known only after listen(), so exporting the environment and deriving the
        // relay's settings have to follow it.
        m_graph = std::make_unique<FakeGraph>(TestSupport::withOAuth(scenario));
        QVERIFY(m_graph->listen());
        m_graph->exportEnvironment();

        // The relay as deployed: its own process, set up from the environment.
        const RelayConfig config = TestSupport::relayConfig(*m_graph);
        m_relayUrl = config.publicUrl;
        m_relay.setProcessEnvironment(TestSupport::relayEnvironment(config));
        // Reading takes the bytes out of the process's buffer, so they are collected in m_relayLog
        // for the start-up check and for the search at the end.
        connect(&m_relay, &QProcess::readyReadStandardError, this,
                [this] { m_relayLog += m_relay.readAllStandardError(); });
        m_relay.start(QStringLiteral(TALLYWICK_RELAY_BINARY), {});
        QTRY_VERIFY_WITH_TIMEOUT(m_relayLog.contains("listening on port"), kWaitMs);
        qputenv("TALLYWICK_RELAY_URL", m_relayUrl.toString().toUtf8());

        // Headless Chromium through chromedriver, with every name but 127.0.0.1 unresolvable.
        const quint16 driverPort = TestSupport::freePort();
        m_driverUrl = QUrl(QStringLiteral("http://127.0.0.1:%1").arg(driverPort));
        m_driver.start(kChromedriver, {QStringLiteral("--port=%1").arg(driverPort)});
        // Until the driver listens, command() gives an undefined value, which turns into false
        // here and is polled again.
        QTRY_VERIFY_WITH_TIMEOUT(command("GET", "/status").toObject().value("ready").toBool(), kWaitMs);
        const QJsonObject options{
            {"binary", kChromium},
            {"args", QJsonArray{"--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage",
                                "--no-first-run", "--disable-background-networking", "--disable-sync",
                                "--disable-component-update", "--no-proxy-server",
                                "--user-data-dir=" + m_profile.filePath("profile"),
                                "--host-resolver-rules=MAP * ~NOTFOUND , EXCLUDE 127.0.0.1"}}};
        const QJsonValue session = command(
            "POST", "/session",
            {{"capabilities", QJsonObject{{"alwaysMatch", QJsonObject{{"goog:chromeOptions", options}}}}}});
        m_session = session.toObject().value("sessionId").toString();
        // When no session was made, the answer describes the error and becomes the failure text.
        QVERIFY2(!m_session.isEmpty(), QJsonDocument(session.toObject()).toJson().constData());

        m_instance = std::make_unique<SingleInstance>();
        QCOMPARE(m_instance->claim(std::nullopt), SingleInstance::Claim::primary);
        // A link handed over by a second process arrives as this signal and goes on to the sign-in
        // that is waiting.
        connect(m_instance.get(), &SingleInstance::callbackReceived, &SignIn::deliverCallback);
        // Records the address instead of starting a browser; true tells the app that opening it
        // worked.
        DesktopServices::setUrlOpener([this](const QUrl& url) {
            m_opened.append(url);
            return true;
        });
    }

    void cleanupTestCase()
    {
        // The opener captures `this`, so it must not stay installed after the test object is gone.
        DesktopServices::setUrlOpener({});
        // Ending the session closes Chromium while the driver is still there to do it.
        if (!m_session.isEmpty())
            command("DELETE", "/session/" + m_session);
        for (QProcess* process : {&m_driver, &m_relay})
            TestSupport::stopProcess(process, kWaitMs);
        // Its log saw the whole flow, and none of its secrets.
        QVERIFY(m_relayLog.contains("GET /callback 200"));
        // The last two entries are prefixes, so a value that begins with either is found without
        // knowing the rest.
        for (const char* secret :
             {TestSupport::kRelaySecret, TestSupport::kLongLivedToken, "IGshort-", "AQcode-"})
            QVERIFY2(!m_relayLog.contains(secret), m_relayLog.constData());
    }

    void signInThroughTheBrowser()
    {
        // The keyring has to start empty, or finding the token later would prove nothing.
        QVERIFY(!await(Keychain::load()));
        Store store(false);
        // Not awaited yet: the task finishes only after a link has been delivered, which happens
        // further down.
        auto signingIn = store.signIn();
        QTRY_COMPARE_WITH_TIMEOUT(m_opened.size(), 1, kWaitMs);
        const QUrl login = m_opened.first();
        QCOMPARE(login.toString(QUrl::RemoveQuery), m_relayUrl.toString() + "/login");
        const QString state = QUrlQuery(login).queryItemValue("state");

        // The browser follows the relay to Instagram and back to the relay's callback page.
        command("POST", "/session/" + m_session + "/url", {{"url", login.toString(QUrl::FullyEncoded)}});
        QTRY_VERIFY_WITH_TIMEOUT(command("GET", "/session/" + m_session + "/url")
                                     .toString()
                                     .startsWith(m_relayUrl.toString() + "/callback"),
                                 kWaitMs);
        // The answer is an object with one member, whose value is the element's id; taking the
        // first member avoids spelling out its key.
        const QJsonObject element = command("POST", "/session/" + m_session + "/element",
                                            {{"using", "css selector"}, {"value", "a#return"}})
                                        .toObject();
        QVERIFY(!element.isEmpty());
        const QString elementId = element.begin().value().toString();
        const QUrl link(
            command("GET", "/session/" + m_session + "/element/" + elementId + "/attribute/href").toString(),
            QUrl::StrictMode);
        QCOMPARE(link.scheme(), QStringLiteral("tallywick"));
        QCOMPARE(TestSupport::linkItems(link).value("state"), state);

        // A link with another state, as any page could open, is ignored: the sign-in still waits.
        QUrl forged = link;
        // Only the state changes; the rest of the fragment stays, so a refusal can come from
        // nothing else. Working on the encoded text leaves the other escapes alone.
        forged.setFragment(
            link.fragment(QUrl::FullyEncoded).replace(state, "00000000-0000-0000-0000-000000000000"),
            QUrl::TolerantMode);
        openInTallywick(forged);
        // Lets a delivery that is already queued run before the test checks that nothing happened.
        QCoreApplication::processEvents();
        QVERIFY(store.isSigningIn());
        QVERIFY(!await(Keychain::load()));

        // The genuine link still works after the forged one, so the refusal did not use up the
        // waiting sign-in.
        openInTallywick(link);
        await(std::move(signingIn), kWaitMs);
        QVERIFY2(!store.errorMessage(), qPrintable(store.errorMessage().value_or(QString())));
        QCOMPARE(await(Keychain::load()),
                 std::optional<QString>(QLatin1String(TestSupport::kLongLivedToken)));
        // Looks at the keyring through the test helper too, not only through the class that stored
        // the token.
        QCOMPARE(TestSupport::lookUpKeyringItem(), QByteArray(TestSupport::kLongLivedToken));
        QVERIFY(!store.isDemo());
        // The 40 posts of the scenario arrive only if the fake accepted the stored token.
        QCOMPARE(store.posts().size(), 40);
    }
};

QTEST_GUILESS_MAIN(TestRelayBrowser)
#include "tst_relaybrowser.moc"

/*
 * Drives a store's sign-in, refresh and sign-out against a local fake Graph server, the keyring
 * and QSettings, and starts the program itself to test a token read from standard input. Before
 * each row init() stores the same token and account id, so a test that expects no change reads
 * those two back. A sign-in test first sets the fragment to answer with, or turns answering off,
 * then calls signIn(); the replaced URL opener queues the callback and the event loop delivers it
 * to the waiting run. What the store did is then read from its properties, the keyring, the
 * settings and the server's list of requests.
 */
#include "FakeGraph.h"
#include "app/WithToken.h"
#include "desktop/DesktopServices.h"
#include "desktop/Keychain.h"
#include "graph/InstagramAPI.h"
#include "signin/SignIn.h"
#include "store/Store.h"
#include "support/Async.h"
#include "support/Events.h"
#include "support/GraphFixture.h"
#include "support/TestEnvironment.h"

#include <QJsonArray>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrlQuery>

#include <fcntl.h>
#include <unistd.h>

using TestSupport::await;

namespace {

// Opens the settings anew on each call, so a value the store has just written is seen. QSettings
// can't be copied; returning it straight from the constructor builds it in the caller.
QSettings settings()
{
    return QSettings(QStringLiteral("Tallywick"), QStringLiteral("Tallywick"));
}

// A Facebook token whose account is found by id: the one its debug answer names (none when
// empty), else the remembered 17841400000000999. Its posts are not served.
QJsonObject accountScenario(const QString& granted)
{
    // Granted "1789" gives target_ids ["1789"]; an empty one gives [], so the debug answer still
    // has its scope but names no account.
    QJsonArray ids;
    if (!granted.isEmpty())
        ids.append(granted);
    const QJsonObject scope{{"scope", "instagram_basic"}, {"target_ids", ids}};
    const QJsonObject debug{{"data", QJsonObject{{"granular_scopes", QJsonArray{scope}}}}};
    QJsonArray routes{TestSupport::route("facebook", "/v24.0/debug_token", debug)};
    // Both accounts are served whichever is granted, so the id that ends up remembered comes from
    // the choice made, not from the other one being absent.
    for (const char* id : {"1789", "17841400000000999"})
        routes.append(TestSupport::route("facebook", QStringLiteral("/v24.0/") + id,
                                         QJsonObject{{"username", QStringLiteral("u") + id}}));
    return {{"routes", routes}};
}

} // namespace

// The store's side of the web sign-in, against the fake Graph API and the real keyring. The browser
// is the one replaceable piece: it answers the login page with the callback a relay would send.
class StoreSignInTest : public QObject {
    Q_OBJECT

    FakeGraph* m_server = nullptr;
    QString m_fragment; // what the "relay" answers; "{state}" becomes the state it was sent
    // When false, the login page gets no callback at all, and a sign-in waits until it is
    // cancelled, replaced by a newer one or loses its store.
    bool m_answer = true;
    int m_callbacks = 0; // delivered by the "browser"

    void installBrowser()
    {
        DesktopServices::setUrlOpener([this](const QUrl& login) {
            if (!m_answer)
                return true;
            // The state is read back from the login URL, so the answer matches the attempt that
            // opened it: with state "abc", "state={state}&token=T" is sent as "state=abc&token=T".
            // A fragment without the placeholder goes out unchanged, which is how the forged
            // callbacks are made.
            const QString state = QUrlQuery(login).queryItemValue("state");
            QString fragment = m_fragment;
            fragment.replace("{state}", state);
            // Posted to the event loop so that the opener returns to signIn() before the callback
            // arrives. The fragment is captured by value because the local is gone by then.
            QTimer::singleShot(0, this, [this, fragment] {
                SignIn::deliverCallback(QUrl("tallywick://cb#" + fragment));
                // Counted after delivery, so a test that sees 1 knows the callback has already
                // been handed over.
                ++m_callbacks;
            });
            return true;
        });
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Has to come first: init() overwrites the stored token and clears the settings, which
        // must not be the user's own.
        TestSupport::requireIsolatedHome();
        m_server = new FakeGraph(
            FakeGraph::loadScenario(TALLYWICK_SOURCE_DIR "/tools/fakegraph/scenarios/sample-40.json"), this);
        QVERIFY(TestSupport::serve(*m_server));
        // The fake browser only parses the login URL and never opens it, so nothing needs to
        // listen at this address.
        qputenv("TALLYWICK_RELAY_URL", "http://127.0.0.1:9/relay");
        installBrowser();
    }

    // Runs before every data row, not just every test function, so a row can't see the token or
    // settings a previous one left.
    void init()
    {
        TestSupport::resetGraph(*m_server);
        m_answer = true;
        m_callbacks = 0;
        QVERIFY(await(Keychain::save("EAAprevious")));
        QSettings s = settings();
        // Also removes the tokenRefreshedAt that a successful sign-in leaves;
        // failureChangesNothing checks that the key is absent.
        s.clear();
        s.setValue("igUserID", "17841400000000999");
        // Writes to disk now, because withTokenChangesNothingWhenInputFails runs a separate
        // process on the same settings.
        s.sync();
    }

    void successStoresTokenAndRefreshes_data()
    {
        QTest::addColumn<QString>("fragment");
        QTest::addColumn<QString>("logLine");
        QTest::addColumn<QString>("igUserID");
        QTest::newRow("with account id") << "state={state}&token=IGAAsigned-in&ig_user_id=1789"
                                         << "included"
                                         << "1789";
        QTest::newRow("without account id") << "state={state}&token=IGAAsigned-in"
                                            << "missing"
                                            << "17841400000000999";
        // An empty id counts as a missing one: the id set by init() stays and isn't overwritten
        // with an empty string.
        QTest::newRow("empty account id") << "state={state}&token=IGAAsigned-in&ig_user_id="
                                          << "missing"
                                          << "17841400000000999";
    }
    void successStoresTokenAndRefreshes()
    {
        QFETCH(QString, fragment);
        QFETCH(QString, logLine);
        QFETCH(QString, igUserID);
        m_fragment = fragment;
        // Without autoload the store starts no refresh of its own, so the posts seen below come
        // from the sign-in.
        Store store(false);
        QSignalSpy signingIn(&store, &Store::isSigningInChanged);
        bool signingInWhenPostsArrived = false;
        connect(&store, &Store::postsChanged, this, [&] { signingInWhenPostsArrived = store.isSigningIn(); });

        await(store.signIn());

        // One change when the sign-in begins and one when it ends; a further one would mean the
        // state flickered in between.
        QCOMPARE(signingIn.count(), 2);
        QVERIFY(!store.isSigningIn());
        QVERIFY(signingInWhenPostsArrived); // still signing in until the new account is on show
        QCOMPARE(await(Keychain::load()), std::optional<QString>("IGAAsigned-in"));
        QCOMPARE(settings().value("igUserID").toString(), igUserID);
        QVERIFY(settings().value("tokenRefreshedAt").toDateTime().isValid());
        QCOMPARE(store.posts().size(), 40);
        QVERIFY(!store.errorMessage());
        const QStringList log = TestSupport::logEntries();
        QVERIFY(!log.isEmpty());
        // The entry tells whether an id came with the callback, but holds neither the id nor the
        // token. Only the first entry is compared, so the refresh may log after it.
        QCOMPARE(log.first(), "sign-in finished; Instagram account id " + logLine);
    }

    void failureChangesNothing_data()
    {
        QTest::addColumn<QString>("fragment");
        QTest::addColumn<QString>("message");
        // The text is percent-encoded in the fragment and has to be shown decoded. Here the state
        // comes last, so the order of the fields must not matter.
        QTest::newRow("relay error") << "error=Access%20denied%20by%20user&state={state}"
                                     << "Access denied by user";
        // The state is right but the token is empty, which must end the attempt with a message and
        // not store an empty token.
        QTest::newRow("no token") << "state={state}&token="
                                  << "Sign-in didn't return a token.";
    }
    void failureChangesNothing()
    {
        QFETCH(QString, fragment);
        QFETCH(QString, message);
        m_fragment = fragment;
        Store store(false);
        await(store.signIn());
        QCOMPARE(store.errorMessage(), std::optional(message));
        QVERIFY(!store.isSigningIn());
        QCOMPARE(await(Keychain::load()), std::optional<QString>("EAAprevious"));
        QVERIFY(m_server->requests().isEmpty()); // no refresh
        QVERIFY(TestSupport::logEntries().isEmpty());
        QVERIFY(!settings().contains("tokenRefreshedAt"));
    }

    // Any web page can open a tallywick: link: one without the state shows nothing and ends nothing.
    void forgedCallbackIsIgnored_data()
    {
        QTest::addColumn<QString>("fragment");
        QTest::newRow("error text")
            << "error=Your%20account%20is%20locked.%20Call%20us&state=00000000-0000-0000-0000-000000000000";
        QTest::newRow("error without state") << "error=Your%20account%20is%20locked";
        QTest::newRow("foreign token") << "state=00000000-0000-0000-0000-000000000000&token=IGAAforeign";
    }
    void forgedCallbackIsIgnored()
    {
        QFETCH(QString, fragment);
        m_fragment = fragment;
        // Has to be set before the callback arrives. It is a check as well: Qt Test fails the test
        // if the expected warning never comes.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("state does not match"));
        Store store(false);
        // Held and not awaited, since a forged callback must leave this run waiting; it ends only
        // through the cancel below.
        QCoro::Task<void> waiting = store.signIn();
        QTRY_VERIFY(store.isSigningIn());
        QTRY_COMPARE(m_callbacks, 1); // the callback arrives from the event loop
        // Lets whatever the callback may have queued run first; otherwise the checks below could
        // pass just because its effect was still to come.
        TestSupport::processPending();
        QVERIFY(store.isSigningIn());
        QVERIFY(!store.errorMessage());
        store.cancelSignIn();
        await(std::move(waiting));
        QVERIFY(!store.errorMessage());
        QCOMPARE(await(Keychain::load()), std::optional<QString>("EAAprevious"));
        QVERIFY(m_server->requests().isEmpty());
    }

    // The store may go (the app quits) at any suspension of a sign-in; the run then touches
    // nothing of it. AddressSanitizer tells when it does.
    void storeDeletedDuringSignIn_data()
    {
        QTest::addColumn<QString>("when");
        QTest::newRow("waiting for the browser") << "waiting";
        QTest::newRow("as the callback arrives") << "callback";
        QTest::newRow("refreshing") << "refreshing";
    }
    void storeDeletedDuringSignIn()
    {
        QFETCH(QString, when);
        m_answer = when != "waiting";
        m_fragment = "state={state}&token=IGAAsigned-in";
        // The pointer turns null when the store is deleted, wherever that happens, so the test can
        // check that the deletion took place and a second delete does nothing.
        QPointer<Store> store = new Store(false);
        if (when == "callback") // queued behind the callback the browser sends
            DesktopServices::setUrlOpener([this, &store](const QUrl& login) {
                const QString state = QUrlQuery(login).queryItemValue("state");
                QTimer::singleShot(0, this, [state] {
                    SignIn::deliverCallback(QUrl("tallywick://cb#state=" + state + "&token=IGAAsigned-in"));
                });
                QTimer::singleShot(0, this, [&store] { delete store; });
                return true;
            });
        // The first request to reach the server deletes the store in the middle of its refresh.
        // With the store as context, the connection goes with it.
        connect(m_server, &FakeGraph::requested, store, [&store, when] {
            if (when == "refreshing")
                delete store;
        });
        QCoro::Task<void> signIn = store->signIn();
        if (when == "waiting") {
            QTRY_VERIFY(store && store->isSigningIn());
            delete store;
        }
        // The run has to finish even though its store is gone; a coroutine left suspended would
        // never complete this wait.
        await(std::move(signIn));
        QVERIFY(!store);
        // The opener of the "callback" row refers to this function's local pointer, so the usual
        // one is put back for the tests that follow.
        installBrowser();
    }

    // Line breaks of any kind count: "tok1<CR>tok2" is two tokens, not one.
    void tokenInputLines_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<std::optional<QString>>("token");
        using Token = std::optional<QString>;
        QTest::newRow("LF after") << QByteArray("IGAAtok\n") << Token("IGAAtok");
        QTest::newRow("CR LF after") << QByteArray("IGAAtok\r\n") << Token("IGAAtok");
        QTest::newRow("CR after") << QByteArray("IGAAtok\r") << Token("IGAAtok");
        QTest::newRow("blank CR lines around") << QByteArray("\r\r IGAAtok \r\r") << Token("IGAAtok");
        // Input of nothing but line breaks is an empty token, not a refusal. The rows with two
        // lines expect no token at all.
        QTest::newRow("only breaks") << QByteArray("\r\n\r") << Token("");
        QTest::newRow("two lines by CR") << QByteArray("tok1\rtok2") << Token();
        QTest::newRow("two lines by CR LF") << QByteArray("tok1\r\ntok2\r\n") << Token();
        QTest::newRow("two lines by a line separator") << QByteArray("tok1\u2028tok2") << Token();
        QTest::newRow("two lines by a form feed") << QByteArray("tok1\ftok2") << Token();
    }
    void tokenInputLines()
    {
        QFETCH(QByteArray, input);
        QFETCH(std::optional<QString>, token);
        const TokenInput read = readTokenInput(input);
        QCOMPARE(read.token, token);
        // A refusal text is there exactly when no token is: "\r\n\r" gives an empty token and no
        // refusal, "tok1\rtok2" a refusal and no token.
        QCOMPARE(read.refusal.isEmpty(), token.has_value());
    }

    // A read that fails is no empty input: taking it for one would sign out.
    void withTokenChangesNothingWhenInputFails_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QByteArray>("reason");
        QTest::newRow("a folder") << "folder" << QByteArray("Is a directory");
        QTest::newRow("closed") << "closed" << QByteArray("closed");
        // The write end stays open in the test, so a read on the empty pipe fails at once instead
        // of reporting the end of input, which would look like an empty token.
        QTest::newRow("a pipe that does not wait, its writer late")
            << "non-blocking" << QByteArray("nothing to read");
        QTest::newRow("two lines by CR") << "IGAAfrom-stdin\rsecond" << QByteArray("more than one line");
    }
    void withTokenChangesNothingWhenInputFails()
    {
        QFETCH(QString, input);
        QFETCH(QByteArray, reason);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        int pipe[2] = {-1, -1};
        // Close-on-exec keeps both ends out of the started program. The copy that dup2 makes on
        // standard input doesn't inherit that flag, so it alone survives.
        QCOMPARE(::pipe2(pipe, O_CLOEXEC), 0);
        const auto closePipe = qScopeGuard([&pipe] {
            ::close(pipe[0]);
            ::close(pipe[1]);
        });
        // The non-blocking mode belongs to the open pipe and not to the descriptor number, so the
        // child's copy has it too.
        QCOMPARE(::fcntl(pipe[0], F_SETFL, O_NONBLOCK), 0);

        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // With no display to reach, the run also shows that --with-token works from a plain
        // terminal or script.
        for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
            environment.remove(QString::fromLatin1(name));
        process.setProcessEnvironment(environment);
        if (input == u"folder")
            process.setStandardInputFile(folder.path());
        else if (input == u"closed")
            process.setChildProcessModifier([] { ::close(STDIN_FILENO); });
        else if (input == u"non-blocking")
            process.setChildProcessModifier([fd = pipe[0]] { ::dup2(fd, STDIN_FILENO); });
        process.start(TALLYWICK_BINARY, {"--with-token"});
        if (input.startsWith(u"IGAA"))
            process.write(input.toUtf8());
        // Ends the input, so in the row that writes two lines the program reads up to the end
        // instead of waiting for more.
        process.closeWriteChannel();
        QVERIFY(process.waitForFinished(20'000));
        // The late writer comes after the program has exited, so its token can't have been what
        // was read. The test still holds the read end, so all 9 bytes go into the pipe.
        QCOMPARE(::write(pipe[1], "IGAAlate\n", 9), 9);

        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 1);
        QCOMPARE(process.readAllStandardOutput(), QByteArray());
        const QByteArray errors = process.readAllStandardError();
        QCOMPARE(errors.count('\n'), 1);
        QVERIFY2(errors.contains(reason) && errors.contains("Nothing was stored."), errors.constData());
        // The error names the reason but must not echo the input, which may hold a real token.
        QVERIFY(!errors.contains("from-stdin"));
        QCOMPARE(await(Keychain::load()), std::optional<QString>("EAAprevious"));
        QCOMPARE(settings().value("igUserID").toString(), QStringLiteral("17841400000000999"));
    }

    // The store hands resolution the id it remembers and keeps the one that found the account.
    void refreshRemembersTheIdThatFoundTheAccount_data()
    {
        QTest::addColumn<QString>("granted"); // the account id the token's debug answer names
        QTest::addColumn<QString>("remembered");
        QTest::newRow("granted to the token") << "1789"
                                              << "1789";
        QTest::newRow("the one remembered") << ""
                                            << "17841400000000999";
    }
    void refreshRemembersTheIdThatFoundTheAccount()
    {
        QFETCH(QString, granted);
        QFETCH(QString, remembered);
        m_server->setScenario(accountScenario(granted));
        QVERIFY(await(Keychain::save("EAAfacebook")));
        Store store(false);
        await(store.refresh());
        QCOMPARE(settings().value("igUserID").toString(), remembered);
        // In the second row the settings hold the expected id from the start, so comparing them
        // proves little; the request shows that the account was really looked up by it.
        QVERIFY(std::any_of(
            m_server->requests().cbegin(), m_server->requests().cend(),
            [&](const FakeGraph::Request& request) { return request.path == "/v24.0/" + remembered; }));
    }

    // Signed out while the account was being found: its id does not come back after the sign-out.
    void signOutDuringResolutionForgetsTheId()
    {
        m_server->setScenario(accountScenario("1789"));
        QVERIFY(await(Keychain::save("EAAfacebook")));
        Store store(false);
        bool signedOut = false;
        // Done before the account's answer goes out.
        connect(m_server, &FakeGraph::requested, &store, [&](const QString& path) {
            // The wait runs the event loop inside the signal handler, so the sign-out is complete
            // before the server answers and the refresh resumes with an account that is no longer
            // wanted. Once it has succeeded, later requests for this path don't repeat it.
            if (path.endsWith(u"/v24.0/1789") && !signedOut)
                signedOut = await(store.signOut());
        });
        await(store.refresh());
        QVERIFY(signedOut);
        // The first refresh began with the token still stored. This one begins after the sign-out,
        // so a leftover id or token would show up here.
        await(store.refresh());
        QVERIFY(!settings().contains("igUserID"));
        QVERIFY(store.isDemo());
    }

    void cancelShowsNothing()
    {
        m_answer = false; // the user closes the tab instead
        Store store(false);
        QCoro::Task<void> waiting = store.signIn();
        // Waits until the sign-in has really begun, so that the cancel has an attempt to end.
        QTRY_VERIFY(store.isSigningIn());
        store.cancelSignIn();
        await(std::move(waiting));
        QVERIFY(!store.isSigningIn());
        QVERIFY(!store.errorMessage());
        QCOMPARE(await(Keychain::load()), std::optional<QString>("EAAprevious"));
        QVERIFY(m_server->requests().isEmpty());
    }

    void newerAttemptStaysCancellable()
    {
        m_answer = false;
        Store store(false);
        QCoro::Task<void> first = store.signIn();
        QTRY_VERIFY(store.isSigningIn());
        QCoro::Task<void> second = store.signIn(); // ends the first one
        await(std::move(first));
        // The first run has finished by now, and its clean-up must leave the second attempt alone.
        // If it cleared that too, this cancel would find nothing to end and the second run would
        // go on waiting, as no callback comes.
        store.cancelSignIn();
        await(std::move(second), 5'000);
        QVERIFY(!store.isSigningIn());
        QVERIFY(!store.errorMessage());
        QCOMPARE(await(Keychain::load()), std::optional<QString>("EAAprevious"));
    }
};

QTEST_MAIN(StoreSignInTest)
#include "tst_storesignin.moc"

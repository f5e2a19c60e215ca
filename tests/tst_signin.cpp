/*
 * Drives SignIn from start() to its outcome, with a child process in place of the browser. The
 * opener set in initTestCase() records the login URL it gets in m_opened and, when m_browserAnswer
 * holds a callback URL, starts the `tallywick` binary with it. That process hands the URL to the
 * SingleInstance claimed here, whose signal feeds SignIn::deliverCallback(). Tests that leave
 * m_browserAnswer empty deliver callbacks themselves, cancel, or let the attempt time out.
 * m_opened grows over the whole run, so tests look at its last entries or compare its size before
 * and after.
 */
#include "desktop/DesktopServices.h"
#include "desktop/SingleInstance.h"
#include "graph/APIError.h"
#include "signin/SignIn.h"
#include "support/Async.h"
#include "support/TestEnvironment.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QUrlQuery>

#include <memory>

using namespace std::chrono_literals;

namespace {

constexpr int kWaitMs = 30'000; // hang guard only
// The path lets callback() see that "login" is appended to the base (/relay/login) and does not
// replace it (/login).
const QString kRelay = QStringLiteral("http://127.0.0.1:9/relay");
const QString kNoMatch = QStringLiteral("Sign-in didn't match. Please try again.");
const QString kNoToken = QStringLiteral("Sign-in didn't return a token.");
// Not an outcome the attempt shows: it goes on waiting, as if the callback never came.
const QString kIgnored = QStringLiteral("(ignored)");

// waitForFinished() answers false for a process that already ended while the event loop ran.
bool ended(QProcess& process)
{
    return process.state() == QProcess::NotRunning || process.waitForFinished(kWaitMs);
}

// run() sets exactly one of the three: a returned result, the message of an APIError, or the
// cancelled flag.
struct Outcome {
    std::optional<SignIn::Result> result;
    std::optional<QString> error;
    bool cancelled = false;
};

// Awaits the task and turns its two expected exceptions into values, so that a test can compare
// any ending. Other exceptions pass through to the caller.
Outcome run(QCoro::Task<SignIn::Result> task)
{
    Outcome outcome;
    try {
        outcome.result = TestSupport::await(std::move(task), kWaitMs);
    } catch (const APIError& error) {
        outcome.error = error.message;
    } catch (const SignInCancelled&) {
        outcome.cancelled = true;
    }
    return outcome;
}

QString stateOf(const QUrl& login)
{
    return QUrlQuery(login).queryItemValue(QStringLiteral("state"));
}

} // namespace

class TestSignIn : public QObject {
    Q_OBJECT

private:
    // Claimed once and held for the whole run, so that every `tallywick` started later finds a
    // running instance.
    std::unique_ptr<SingleInstance> m_instance;
    QList<QUrl> m_opened; // every login URL handed to the browser, in order
    // What the browser calls back with: "{state}" is the state it was sent, "{lowerstate}" that in
    // lower case, "{earlier}" the one sent to the attempt before.
    QString m_browserAnswer;
    // One process serves all rows in turn. QProcess refuses to start while it is still running, so
    // each row has to see it ended.
    QProcess m_browser;

    // Stands in for the default browser: remembers the login page and, when told to, ends the
    // flow the way a browser does, by starting `tallywick` with the callback URL.
    bool openInBrowser(const QUrl& url)
    {
        // Recorded before the answer is looked at: tests that deliver a callback by hand take the
        // state from m_opened.last(), and the lookup of "{earlier}" below counts on the current
        // URL being last.
        m_opened.append(url);
        // Reports the page as opened but never answers, which leaves the attempt waiting for
        // whatever the test does next.
        if (m_browserAnswer.isEmpty())
            return true;
        QString answer = m_browserAnswer;
        answer.replace(QStringLiteral("{state}"), stateOf(url));
        answer.replace(QStringLiteral("{lowerstate}"), stateOf(url).toLower());
        // With two URLs recorded, size() - 2 is index 0, the attempt before this one. On a first
        // attempt the placeholder stays in the text, which matches no state either.
        if (m_opened.size() > 1)
            answer.replace(QStringLiteral("{earlier}"), stateOf(m_opened.at(m_opened.size() - 2)));
        // start() does not wait for the process, so the callback arrives later, while run() spins
        // the event loop.
        m_browser.start(QStringLiteral(TALLYWICK_BINARY), {answer});
        return true;
    }

private Q_SLOTS:
    void initTestCase()
    {
        TestSupport::requireIsolatedHome();
        // This process is the running instance that the browser's `tallywick` hands the callback to.
        m_instance = std::make_unique<SingleInstance>();
        // If another process held the claim, the browser's `tallywick` would hand its callback to
        // that one and no attempt here would see it.
        QCOMPARE(m_instance->claim(std::nullopt), SingleInstance::Claim::primary);
        connect(m_instance.get(), &SingleInstance::callbackReceived, &SignIn::deliverCallback);
        DesktopServices::setUrlOpener([this](const QUrl& url) { return openInBrowser(url); });
    }

    // Runs before every data row. relayNotSetUp() overwrites the relay variable and callback()
    // sets an answer; neither may carry over into the next test.
    void init()
    {
        qputenv("TALLYWICK_RELAY_URL", kRelay.toUtf8());
        m_browserAnswer.clear();
    }

    // A failed check must not leave the browser's `tallywick` running into the next test.
    void cleanup()
    {
        if (m_browser.state() != QProcess::NotRunning)
            m_browser.waitForFinished(kWaitMs);
    }

    // The installed opener captures this object, so it is taken out before the object goes away.
    void cleanupTestCase() { DesktopServices::setUrlOpener({}); }

    void callback_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("token");
        QTest::addColumn<QString>("userID");
        QTest::addColumn<QString>("error");

        // Null, not just empty: callback() uses isNull() to tell "no error expected" and "no
        // account id expected" from real values.
        const QString none;
        QTest::newRow("token") << "tallywick://cb#state={state}&token=IGQVJtoken"
                               << "IGQVJtoken" << none << none;
        QTest::newRow("token and account id")
            << "tallywick://cb#token=T1&ig_user_id=17841400000000000&state={state}"
            << "T1"
            << "17841400000000000" << none;
        QTest::newRow("host, path and query ignored")
            << "tallywick://elsewhere/some/path?state=x#state={state}&token=T2"
            << "T2" << none << none;
        QTest::newRow("values in the query, not the fragment")
            << "tallywick://cb?state={state}&token=T3" << none << none << kIgnored;
        QTest::newRow("no fragment") << "tallywick://cb" << none << none << kIgnored;
        QTest::newRow("error wins over a right state")
            << "tallywick://cb#state={state}&token=T&error=Access%20denied" << none << none
            << "Access denied";
        // Any page can open a tallywick: link: without the state its text is never shown.
        QTest::newRow("error with a wrong state ignored")
            << "tallywick://cb#error=Nope&state=WRONG" << none << none << kIgnored;
        QTest::newRow("error without a state ignored")
            << "tallywick://cb#error=Nope" << none << none << kIgnored;
        // %26 and %2B may be decoded only after the fragment is split at '&'; decoding first would
        // cut the message off after "no".
        QTest::newRow("percent-encoded error shown decoded")
            << "tallywick://cb#error=Instagram%20said%3A%20%22no%22%20%26%20bye%2B&state={state}" << none
            << none << "Instagram said: \"no\" & bye+";
        QTest::newRow("empty error ignored") << "tallywick://cb#error=&state={state}&token=T4"
                                             << "T4" << none << none;
        QTest::newRow("wrong state") << "tallywick://cb#state=00000000-0000-0000-0000-000000000000&token=T"
                                     << none << none << kIgnored;
        QTest::newRow("state of the earlier attempt")
            << "tallywick://cb#state={earlier}&token=T" << none << none << kIgnored;
        QTest::newRow("state in lower case")
            << "tallywick://cb#token=T&state={lowerstate}" << none << none << kIgnored;
        QTest::newRow("missing state") << "tallywick://cb#token=T" << none << none << kIgnored;
        // The state is right, so this callback settles the attempt with an error; it is not
        // ignored like those with a wrong state.
        QTest::newRow("empty token") << "tallywick://cb#state={state}&token=" << none << none << kNoToken;
        QTest::newRow("missing token")
            << "tallywick://cb#state={state}&ig_user_id=1" << none << none << kNoToken;
        QTest::newRow("empty account id") << "tallywick://cb#state={state}&token=T5&ig_user_id="
                                          << "T5" << none << none;
        // The last of repeated items counts, for the state as well as the token: WRONG and T6 lose
        // to the real state and T7.
        QTest::newRow("later item replaces earlier")
            << "tallywick://cb#state=WRONG&token=T6&state={state}&token=T7"
            << "T7" << none << none;
        // The fragment is not read as form data, where '+' would mean a space: a+b%2Bc gives
        // a+b+c.
        QTest::newRow("plus stays a plus") << "tallywick://cb#state={state}&token=a+b%2Bc"
                                           << "a+b+c" << none << none;
    }

    void callback()
    {
        QFETCH(QString, answer);
        QFETCH(QString, token);
        QFETCH(QString, userID);
        QFETCH(QString, error);
        m_browserAnswer = answer;

        SignIn signIn;
        // The instance has taken the callback by the time the browser's `tallywick` ends: an
        // attempt still waiting then has ignored it.
        connect(&m_browser, &QProcess::finished, &signIn, &SignIn::cancel, Qt::QueuedConnection);
        // An attempt that ignored its callback ends only through the cancel() connected above;
        // without it run() would wait out kWaitMs.
        const Outcome outcome = run(signIn.start());
        // The result can arrive before the process has ended. Disconnecting first keeps the end
        // that ended() waits for from cancelling a finished attempt.
        disconnect(&m_browser, &QProcess::finished, &signIn, nullptr);
        QVERIFY(ended(m_browser));
        QCOMPARE(m_browser.exitCode(), 0);

        QCOMPARE(outcome.cancelled, error == kIgnored);
        if (error == kIgnored) {
            QVERIFY(!outcome.result && !outcome.error);
        } else if (error.isNull()) {
            // Checked before the result is dereferenced: on a failure QCOMPARE prints the
            // unexpected error and returns, so the empty optional is not touched.
            QCOMPARE(outcome.error, std::nullopt);
            QCOMPARE(outcome.result->token, token);
            QCOMPARE(outcome.result->userID, userID.isNull() ? std::nullopt : std::optional<QString>(userID));
        } else {
            QCOMPARE(outcome.error, error);
        }

        // The login page: the relay's base with "login" added and the state as its only query item.
        const QUrl login = m_opened.last();
        QCOMPARE(login.adjusted(QUrl::RemoveQuery), QUrl(kRelay + "/login"));
        QCOMPARE(QUrlQuery(login).queryItems().size(), 1);
        const QString state = stateOf(login);
        // The state is a UUID in upper case without braces. The "state in lower case" row depends
        // on that upper case.
        QVERIFY2(QRegularExpression("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$")
                     .match(state)
                     .hasMatch(),
                 qPrintable(state));
        if (m_opened.size() > 1)
            QVERIFY(state != stateOf(m_opened.at(m_opened.size() - 2)));
    }

    void relayNotSetUp_data()
    {
        QTest::addColumn<QByteArray>("relay");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("not a web address") << QByteArray("file:///tmp/relay");
    }

    void relayNotSetUp()
    {
        QFETCH(QByteArray, relay);
        qputenv("TALLYWICK_RELAY_URL", relay);
        // Only the unusable address is expected to warn, not the empty one. An announced message
        // that never comes fails the test, so it is announced for that row alone.
        if (!relay.isEmpty())
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("relay URL is not an http"));
        // The size is compared before and after, as earlier tests have left URLs in the list: the
        // browser must not be opened at all.
        const qsizetype opened = m_opened.size();
        SignIn signIn;
        QCOMPARE(run(signIn.start()).error,
                 QStringLiteral("Sign-in isn't set up in this build. Paste an access token instead."));
        QCOMPARE(m_opened.size(), opened);
    }

    void loginUrl_data()
    {
        QTest::addColumn<QString>("service");
        QTest::addColumn<QString>("login");
        QTest::newRow("no path") << "https://127.0.0.1"
                                 << "https://127.0.0.1/login?state=S";
        QTest::newRow("path") << "https://127.0.0.1/a/b"
                              << "https://127.0.0.1/a/b/login?state=S";
        QTest::newRow("path with slash") << "https://127.0.0.1/a/"
                                         << "https://127.0.0.1/a/login?state=S";
        // Decoding the path on the way would turn a%2Fb into two segments and give /a/b/login.
        QTest::newRow("escaped slash kept") << "https://127.0.0.1/a%2Fb"
                                            << "https://127.0.0.1/a%2Fb/login?state=S";
        // The port stays, but the base's own query goes entirely; otherwise a second, old state
        // would stand beside S.
        QTest::newRow("query replaced") << "https://127.0.0.1:8443/a?x=1&state=old"
                                        << "https://127.0.0.1:8443/a/login?state=S";
    }

    void loginUrl()
    {
        QFETCH(QString, service);
        QFETCH(QString, login);
        QCOMPARE(SignIn::loginUrl(QUrl(service), QStringLiteral("S")), QUrl(login));
    }

    void browserCannotOpen()
    {
        DesktopServices::setUrlOpener([](const QUrl&) { return false; });
        SignIn signIn;
        const Outcome outcome = run(signIn.start());
        // Put back before the first check, because a failing QCOMPARE returns at once and would
        // leave the refusing opener to the tests after it.
        DesktopServices::setUrlOpener([this](const QUrl& url) { return openInBrowser(url); });
        QCOMPARE(outcome.error, QStringLiteral("Couldn't open the sign-in window."));

        // Nothing is left waiting for a callback.
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression("no sign-in was waiting"));
        SignIn::deliverCallback(QUrl("tallywick://cb#token=T"));
    }

    // start() runs up to its wait as soon as it is called, so cancel() meets an attempt under way.
    // Nobody awaits the task yet: it has to keep the exception until run() does.
    void cancelEndsStart()
    {
        SignIn signIn;
        QCoro::Task<SignIn::Result> task = signIn.start();
        signIn.cancel();
        QVERIFY(run(std::move(task)).cancelled);
    }

    void timeoutEndsStart()
    {
        SignIn signIn;
        // Set before start(). Running out of time ends the attempt as cancelled, not as an error
        // to show.
        signIn.setTimeout(50ms);
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression("gave up waiting"));
        QVERIFY(run(signIn.start()).cancelled);

        // A callback that comes too late goes nowhere.
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression("no sign-in was waiting"));
        // Carries the right state, so only the lack of a waiting attempt can be why it goes
        // nowhere.
        SignIn::deliverCallback(QUrl("tallywick://cb#state=" + stateOf(m_opened.last()) + "&token=T"));
    }

    // Calls readCallback() directly, since an attempt only ignores a mismatch and shows no text.
    // Getting kNoMatch and not "Nope" proves which check came first.
    void stateCheckedBeforeTheError()
    {
        try {
            SignIn::readCallback(QUrl("tallywick://cb#error=Nope&state=A&token=T"), QStringLiteral("B"));
            QFAIL("a wrong state was accepted");
        } catch (const APIError& error) {
            QCOMPARE(error.message, kNoMatch);
        }
    }

    // The task outlives the SignIn it came from and must still end with SignInCancelled when
    // awaited afterwards, not hang.
    void destroyedWhileWaiting()
    {
        auto signIn = std::make_unique<SignIn>();
        QCoro::Task<SignIn::Result> task = signIn->start();
        signIn.reset();
        QVERIFY(run(std::move(task)).cancelled);
    }

    // Only one attempt waits at a time, across all SignIn objects: starting the second cancels the
    // first, although they are separate objects.
    void newerAttemptEndsEarlierOne()
    {
        SignIn first;
        SignIn second;
        QCoro::Task<SignIn::Result> firstTask = first.start();
        // Has to be read before second.start(), which appends its own URL and moves last() on.
        const QString firstState = stateOf(m_opened.last());
        QCoro::Task<SignIn::Result> secondTask = second.start();
        const QString secondState = stateOf(m_opened.last());
        QVERIFY(run(std::move(firstTask)).cancelled);

        // The earlier state is ignored by the waiting attempt; only one callback is read per attempt.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("state does not match"));
        SignIn::deliverCallback(QUrl("tallywick://cb#state=" + firstState + "&token=T"));
        SignIn::deliverCallback(QUrl("tallywick://cb#state=" + secondState + "&token=T7"));
        QCOMPARE(run(std::move(secondTask)).result->token, QStringLiteral("T7"));

        QCoro::Task<SignIn::Result> thirdTask = second.start();
        SignIn::deliverCallback(QUrl("tallywick://cb#state=" + stateOf(m_opened.last()) + "&token=T8"));
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression("no sign-in was waiting"));
        // The state is still right, but T8 has already taken the attempt, even though thirdTask
        // has not been awaited yet.
        SignIn::deliverCallback(QUrl("tallywick://cb#state=" + stateOf(m_opened.last()) + "&token=T9"));
        const Outcome third = run(std::move(thirdTask));
        QVERIFY(third.result);
        QCOMPARE(third.result->token, QStringLiteral("T8"));
        QVERIFY(secondState != firstState);
    }
};

// No GUI is needed, but the application object is: QProcess, the timeout and queued calls all run
// on its event loop.
QTEST_GUILESS_MAIN(TestSignIn)
#include "tst_signin.moc"

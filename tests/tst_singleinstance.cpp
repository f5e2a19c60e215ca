/*
 * Starts real tallywick processes and checks what passes between the one that keeps running and a
 * later start over the local socket at SingleInstance::defaultServerName(). Most tests start an
 * Instance, poll someoneListens() until it answers, send it something with runTallywick() or a
 * bare socket, then look in its collected stderr for the lines that show what it took in. Tests
 * that need the exact URL or the signals create a SingleInstance in the test process, whose event
 * loop must then run while the later start waits. The socket name is shared by nearly all tests,
 * so each must end its instance before the next begins, and init() checks that.
 */
#include "desktop/SingleInstance.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>
#include <vector>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Long enough for a slow machine; a test that passes does not wait it out.
constexpr int kWaitMs = 30'000; // hang guard only

// waitForFinished() answers false for a process that already ended while the event loop ran.
bool ended(QProcess& process)
{
    return process.state() == QProcess::NotRunning || process.waitForFinished(kWaitMs);
}

// Starts from the test's own environment, so a child sees the same XDG_RUNTIME_DIR and looks for
// the socket where defaultServerName() points in this process.
QProcessEnvironment childEnvironment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // A pattern inherited from the caller could change or drop the text the tests search for in
    // stderr.
    environment.remove(QStringLiteral("QT_MESSAGE_PATTERN"));
    // As on a server: no display and no platform chosen, so the instance must pick one itself.
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    // The log lines are the tests' view into a running instance, so every level of its categories
    // is switched on, debug included.
    environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("tallywick.*=true"));
    return environment;
}

// A running `tallywick` whose stderr is collected as it comes.
struct Instance {
    QProcess process;
    // Grows only while the event loop or a wait on `process` runs, so a test waits for text here
    // with a QTRY macro instead of looking once.
    QByteArray errors;

    explicit Instance(const QStringList& arguments = {})
    {
        process.setProcessEnvironment(childEnvironment());
        // The lambda holds `this`, so an Instance must stay where it was built. Its QProcess
        // member can be neither copied nor moved, which enforces that; containers hold it by
        // pointer.
        QObject::connect(&process, &QProcess::readyReadStandardError,
                         [this] { errors += process.readAllStandardError(); });
        process.start(QStringLiteral(TALLYWICK_BINARY), arguments);
    }
    ~Instance()
    {
        // An orderly end, so the next test starts without a socket file.
        process.terminate();
        // False also comes back at once when a test has already ended the process itself; kill()
        // and the second wait then have nothing to do. While an end is awaited here, `errors`
        // still exists for the lambda to write to.
        if (!process.waitForFinished(kWaitMs)) {
            process.kill();
            process.waitForFinished(kWaitMs);
        }
    }
    // Counts in what has arrived so far. A count of 0 therefore says something only after a later
    // line from the same instance has been seen.
    qsizetype count(const char* text) const { return errors.count(text); }
};

// What one finished start left behind. An exit code of -1 stands for a crash; a normal exit gives
// 0 to 255, so the two cannot be mixed up.
struct Run {
    int exitCode = -1;
    QByteArray errors;
    QByteArray output;
};

// Runs one start to its end and blocks meanwhile without an event loop. That suits an instance in
// another process; a SingleInstance living in this process could not answer, so those tests drive
// a QProcess of their own.
Run runTallywick(const QStringList& arguments)
{
    QProcess process;
    process.setProcessEnvironment(childEnvironment());
    process.start(QStringLiteral(TALLYWICK_BINARY), arguments);
    process.closeWriteChannel(); // "--with-token" reads standard input to its end
    if (!process.waitForFinished(kWaitMs)) {
        process.kill(); // not left running for the suites after this one
        process.waitForFinished(kWaitMs);
        // Ends the whole test program, as no result could be returned. The arguments are cut to
        // 200 characters because a link from callbackOfRequestSize() can be many KiB long.
        qFatal("tallywick %s did not end", qPrintable(arguments.join(u' ').left(200)));
    }
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardError(), process.readAllStandardOutput()};
}

// A sign-in link whose request line to the running instance is `size` bytes long.
QString callbackOfRequestSize(qsizetype size)
{
    // Measures the request with an empty token, then fills the token up to the size asked for. An
    // `x` is escaped neither in a URL nor in JSON, so each adds exactly one byte: with an overhead
    // of 80, a size of 1000 takes 920 of them. A size below the overhead cannot be met.
    const QString start = QStringLiteral("tallywick://cb#state=S&token=");
    const qsizetype overhead = SingleInstance::requestLine(QUrl(start)).size();
    return start + QString(size - overhead, u'x');
}

// The arguments of a process as the kernel shows them to others, separated by NUL bytes. Empty
// when the process is gone, so a caller must rule that out before it concludes that some text is
// missing.
QByteArray commandLine(qint64 pid)
{
    QFile file(QStringLiteral("/proc/%1/cmdline").arg(pid));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Makes a real connection, because a socket file alone proves nothing: a stale one exists but
// refuses. The connection closes on return without having sent anything, and the exact toggle
// counts in the tests rely on the instance not taking such a probe for a request.
bool someoneListens()
{
    QLocalSocket socket;
    socket.connectToServer(SingleInstance::defaultServerName());
    return socket.waitForConnected(1000);
}

// Clients that connect and say nothing, holding the instance's places; fewer when one fails to.
std::vector<std::unique_ptr<QLocalSocket>> silentClients(int count)
{
    // The caller owns the connections and holds the places for as long as it keeps the vector;
    // clearing it hangs up on all of them. Callers compare its size with the number they asked
    // for, since a shorter list would leave a place free.
    std::vector<std::unique_ptr<QLocalSocket>> clients;
    for (int i = 0; i < count; ++i) {
        auto client = std::make_unique<QLocalSocket>();
        client->connectToServer(SingleInstance::defaultServerName());
        if (!client->waitForConnected(kWaitMs))
            break;
        clients.push_back(std::move(client));
    }
    return clients;
}

// What a crashed instance leaves behind: the socket file with nobody listening on it.
bool makeStaleSocket(const QString& path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    // Zeroed first, because the path is copied in without a terminator. The length check leaves at
    // least one byte after it, which then serves as the NUL.
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray native = QFile::encodeName(path);
    if (fd < 0 || size_t(native.size()) >= sizeof address.sun_path)
        return false;
    std::copy(native.cbegin(), native.cend(), address.sun_path);
    // bind() creates the file, and as no listen() follows, a connection to it is refused. Closing
    // the descriptor leaves the file in place.
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return bound;
}

// Logged by a running instance for each toggle it takes. The text must match the application's
// own, or every count of it stays 0.
const char kToggle[] = "panel toggle requested";

} // namespace

class TestSingleInstance : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The second check matters as much as the first: with a socket name outside the runtime folder
    // of the test, these tests could reach an instance the developer is really using.
    void initTestCase()
    {
        TestSupport::requireIsolatedHome();
        QVERIFY(
            SingleInstance::defaultServerName().startsWith(qEnvironmentVariable("XDG_RUNTIME_DIR") + '/'));
    }

    // Runs before every test and every data row. A socket file left by the one before would turn a
    // first start into a later one, so the row fails here instead of misleading further down.
    void init() { QVERIFY(!QFile::exists(SingleInstance::defaultServerName())); }

    void laterStartTogglesRunningInstance()
    {
        Instance first;
        QTRY_VERIFY_WITH_TIMEOUT(someoneListens(), kWaitMs);
        // In QFile::Permissions 0x0077 covers group and others. Mode 0600 reads as 0x6600 and
        // leaves 0 after the mask; 0660 would leave 0x0060.
        QCOMPARE(QFile::permissions(SingleInstance::defaultServerName()) & 0x0077, QFile::Permissions());

        QCOMPARE(runTallywick({}).exitCode, 0);
        // The sender's exit code comes first, but the log line travels through a pipe and needs
        // the event loop, so it is waited for. The second round shows that the instance goes on
        // serving after one request.
        QTRY_COMPARE_WITH_TIMEOUT(first.count(kToggle), 1, kWaitMs);
        QCOMPARE(runTallywick({}).exitCode, 0);
        QTRY_COMPARE_WITH_TIMEOUT(first.count(kToggle), 2, kWaitMs);

        // An orderly quit takes the socket away with it.
        first.process.terminate();
        QVERIFY(first.process.waitForFinished(kWaitMs));
        QCOMPARE(first.process.exitCode(), 0);
        // By default SIGTERM ends a process without any clean-up and the file would remain. Its
        // absence, with exit code 0, shows that the signal led to a normal quit.
        QVERIFY(!QFile::exists(SingleInstance::defaultServerName()));
    }

    void callbackUrlIsDelivered()
    {
        Instance first;
        QTRY_VERIFY_WITH_TIMEOUT(someoneListens(), kWaitMs);

        QCOMPARE(runTallywick({QStringLiteral("tallywick://cb#state=S&token=SECRET-TOKEN")}).exitCode, 0);
        // No sign-in waits in that instance, so it drops the callback, without logging what it held.
        QTRY_VERIFY_WITH_TIMEOUT(
            first.errors.contains("sign-in callback arrived while no sign-in was waiting"), kWaitMs);
        // Checked only after the callback's own log line has come; earlier, the missing token
        // would prove nothing.
        QVERIFY(!first.errors.contains("SECRET-TOKEN"));
        QCOMPARE(first.count(kToggle), 0);
    }

    // A typo, or "--json" meant for --headline, must not open or close the panel.
    void unknownOptionsAreRefused_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("--bogus") << QStringList{"--bogus"};
        QTest::newRow("--json alone") << QStringList{"--json"};
        // The unknown option stands last in each row, because the test expects the error to name
        // arguments.last(). Here a valid link beside it must not be delivered either.
        QTest::newRow("beside a callback") << QStringList{"tallywick://cb#state=S&token=T", "-v"};
    }

    void unknownOptionsAreRefused()
    {
        QFETCH(QStringList, arguments);
        Instance first;
        QTRY_VERIFY_WITH_TIMEOUT(someoneListens(), kWaitMs);

        const Run run = runTallywick(arguments);
        QCOMPARE(run.exitCode, 2);
        QCOMPARE(run.output, QByteArray());
        // The error must be the very first thing on stderr, so nothing else was tried or logged
        // before the arguments were refused.
        QVERIFY2(run.errors.startsWith("tallywick: unknown option " + arguments.last().toUtf8() + '\n'),
                 run.errors.constData());
        QVERIFY(run.errors.contains("\nUsage: tallywick"));

        // This toggle serves as a marker. Had the refused start sent one as well, the count would
        // go to 2, and a callback would have left its own line.
        QCOMPARE(runTallywick({}).exitCode, 0);
        QTRY_COMPARE_WITH_TIMEOUT(first.count(kToggle), 1, kWaitMs);
        QVERIFY(!first.errors.contains("sign-in callback"));
    }

    // Any local user can read a process's arguments; the one that keeps running never shows a link.
    void freshStartLeavesTheLinkBehind()
    {
        // Nobody is running yet, so this start becomes the instance and has to deal with its own
        // link.
        Instance first({QStringLiteral("tallywick://cb#state=S&token=SECRET-TOKEN")});
        QTRY_VERIFY_WITH_TIMEOUT(someoneListens(), kWaitMs);
        QCOMPARE(first.process.state(), QProcess::Running);
        // Read only once the instance listens, as the link is still in the arguments when the
        // process begins. The pid is the one QProcess started, so the link must be gone from this
        // very process, not just from a child that took over.
        const QByteArray arguments = commandLine(first.process.processId());
        // An empty read would pass the next check by itself, so the program's name has to be there
        // first.
        QVERIFY(arguments.startsWith(TALLYWICK_BINARY));
        QVERIFY2(!arguments.contains("tallywick:"), arguments.constData());
        QTRY_VERIFY_WITH_TIMEOUT(
            first.errors.contains("sign-in callback arrived while no sign-in was waiting"), kWaitMs);
        QVERIFY(!first.errors.contains("SECRET-TOKEN"));

        // ...and it is the running instance.
        QCOMPARE(runTallywick({}).exitCode, 0);
        QTRY_COMPARE_WITH_TIMEOUT(first.count(kToggle), 1, kWaitMs);
        // The link is handled once at the start, and the later toggle does not bring it up again.
        QCOMPARE(first.count("sign-in callback arrived"), 1);
    }

    // A start that hands a link on may wait seconds for a busy instance; the link leaves its
    // arguments before that.
    void senderBlanksTheLinkAtOnce()
    {
        Instance first;
        QTRY_VERIFY_WITH_TIMEOUT(someoneListens(), kWaitMs);
        // With the places taken, the later start has to wait, which leaves time to look at its
        // arguments while it is alive.
        std::vector<std::unique_ptr<QLocalSocket>> silent = silentClients(8);
        QCOMPARE(silent.size(), 8u);

        QProcess later;
        later.setProcessEnvironment(childEnvironment());
        later.start(QStringLiteral(TALLYWICK_BINARY),
                    {QStringLiteral("tallywick://cb#state=S&token=SECRET-TOKEN")});
        QVERIFY(later.waitForStarted(kWaitMs));
        // Each part rules out a false success. A process that has ended shows no arguments, and
        // between fork and exec the child still shows the test program's own, so the link counts
        // as gone only while the process runs under the tallywick name.
        QTRY_VERIFY_WITH_TIMEOUT(later.state() == QProcess::Running &&
                                     commandLine(later.processId()).startsWith(TALLYWICK_BINARY) &&
                                     !commandLine(later.processId()).contains("tallywick:"),
                                 kWaitMs);

        // It still hands the link on.
        silent.clear();
        QVERIFY(ended(later));
        QCOMPARE(later.exitCode(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(
            first.errors.contains("sign-in callback arrived while no sign-in was waiting"), kWaitMs);
        QCOMPARE(first.count(kToggle), 0);
    }

    void ownProcessModesNeverHandOff_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("snapshot") << QStringList{"--snapshot", QDir::temp().filePath("tallywick-test.png")};
        QTest::newRow("with-token") << QStringList{"--with-token"};
        QTest::newRow("help") << QStringList{"--help"};
        QTest::newRow("version") << QStringList{"--version"};
    }

    void ownProcessModesNeverHandOff()
    {
        QFETCH(QStringList, arguments);
        Instance first;
        QTRY_VERIFY_WITH_TIMEOUT(someoneListens(), kWaitMs);

        // The result is not looked at, as only the effect on the running instance matters here.
        // runTallywick() still insists that the process ends.
        runTallywick(arguments);
        // A hand-off is answered before the sender ends, so this toggle is the first one seen.
        QCOMPARE(runTallywick({}).exitCode, 0);
        QTRY_COMPARE_WITH_TIMEOUT(first.count(kToggle), 1, kWaitMs);
        QVERIFY(!first.errors.contains("sign-in callback"));
    }

    // Silent clients fill the instance's few places for a while; a later start waits for one.
    void busyInstanceIsWaitedFor()
    {
        Instance first;
        QTRY_VERIFY_WITH_TIMEOUT(someoneListens(), kWaitMs);
        // Unlike in senderBlanksTheLinkAtOnce(), these connections stay open through the whole
        // run. The later start can succeed only if the instance itself gives up on a silent client
        // while the sender is still waiting.
        std::vector<std::unique_ptr<QLocalSocket>> silent = silentClients(8);
        QCOMPARE(silent.size(), 8u);
        const Run run = runTallywick({});
        QCOMPARE(run.exitCode, 0);
        QTRY_COMPARE_WITH_TIMEOUT(first.count(kToggle), 1, kWaitMs);
    }

    void helpAndVersionAnswerAndExit_data()
    {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QByteArray>("start");
        QTest::newRow("--help") << "--help" << QByteArray("Usage: tallywick");
        QTest::newRow("-h") << "-h" << QByteArray("Usage: tallywick");
        // The prefix fits any 0.x version; a step to 1.0 has to change it here too.
        QTest::newRow("--version") << "--version" << QByteArray("tallywick 0.");
    }

    void helpAndVersionAnswerAndExit()
    {
        QFETCH(QString, argument);
        QFETCH(QByteArray, start);
        QProcess process;
        process.setProcessEnvironment(childEnvironment());
        process.start(QStringLiteral(TALLYWICK_BINARY), {argument});
        QVERIFY(process.waitForFinished(kWaitMs));
        QCOMPARE(process.exitCode(), 0);
        QVERIFY(process.readAllStandardOutput().startsWith(start));
        // No instance ran before, so a listener now would mean that asking for help or the version
        // had started one.
        QVERIFY(!someoneListens());
    }

    void staleSocketIsReplaced()
    {
        QVERIFY(makeStaleSocket(SingleInstance::defaultServerName()));
        // Confirms that the file is stale in the way a crash leaves it: present, but refusing
        // connections.
        QVERIFY(!someoneListens());

        Instance first;
        // bind() fails on a path that exists, so the new instance can listen only after it has
        // cleared the dead file away.
        QTRY_VERIFY_WITH_TIMEOUT(someoneListens(), kWaitMs);
        QCOMPARE(runTallywick({}).exitCode, 0);
        QTRY_COMPARE_WITH_TIMEOUT(first.count(kToggle), 1, kWaitMs);
    }

    void simultaneousStartsLeaveOneInstance()
    {
        // Held by pointer, since an Instance cannot be moved when the vector grows.
        std::vector<std::unique_ptr<Instance>> starts;
        for (int i = 0; i < 4; ++i)
            starts.push_back(std::make_unique<Instance>());

        // All but one hand their toggle to the one that won and end.
        const auto running = [&] {
            // A process still starting counts as running, so the number falls from 4 as the losers
            // end and cannot be 1 too early.
            return std::count_if(starts.cbegin(), starts.cend(), [](const auto& start) {
                return start->process.state() != QProcess::NotRunning;
            });
        };
        QTRY_COMPARE_WITH_TIMEOUT(running(), 1, kWaitMs);
        for (const auto& start : starts) {
            // Crashed starts would bring the number down to 1 as well, so each loser must have
            // ended normally with 0.
            if (start->process.state() == QProcess::NotRunning) {
                QCOMPARE(start->process.exitStatus(), QProcess::NormalExit);
                QCOMPARE(start->process.exitCode(), 0);
            }
        }
        const auto winner = std::find_if(starts.cbegin(), starts.cend(), [](const auto& start) {
            return start->process.state() != QProcess::NotRunning;
        });
        // Four starts less the winner leave three toggles. Fewer would mean that a loser ended
        // with 0 without being heard.
        QTRY_COMPARE_WITH_TIMEOUT((*winner)->count(kToggle), 3, kWaitMs);
    }

    void malformedMessagesAreIgnored_data()
    {
        QTest::addColumn<QByteArray>("message");
        QTest::newRow("not JSON") << QByteArray("hello\n");
        QTest::newRow("JSON array") << QByteArray("[\"toggle\"]\n");
        QTest::newRow("unknown request") << QByteArray("{\"request\":\"quit\"}\n");
        QTest::newRow("callback of another scheme")
            << QByteArray("{\"request\":\"callback\",\"url\":\"https://example.invalid/#token=x\"}\n");
        QTest::newRow("callback without URL") << QByteArray("{\"request\":\"callback\"}\n");
        // No line end ever comes, so the instance has to give up on the length alone instead of
        // waiting for the rest.
        QTest::newRow("oversized, no line end") << QByteArray(SingleInstance::maxMessageBytes + 100, 'x');
        // Valid JSON with a known request and a proper line end; only its length speaks against
        // it. Acting on it would raise the toggle count.
        QTest::newRow("oversized toggle line")
            << QByteArray("{\"request\":\"toggle\",\"pad\":\"" +
                          QByteArray(SingleInstance::maxMessageBytes, 'x') + "\"}\n");
    }

    void malformedMessagesAreIgnored()
    {
        QFETCH(QByteArray, message);
        Instance first;
        QTRY_VERIFY_WITH_TIMEOUT(someoneListens(), kWaitMs);

        QLocalSocket socket;
        socket.connectToServer(SingleInstance::defaultServerName());
        QVERIFY(socket.waitForConnected(kWaitMs));
        socket.write(message);
        // The instance may hang up on an oversized message before all of it is written. The write
        // then fails, and a closed connection counts as a pass.
        QVERIFY(socket.waitForBytesWritten(kWaitMs) || socket.state() != QLocalSocket::ConnectedState);
        // The instance hangs up without an answer.
        while (socket.state() == QLocalSocket::ConnectedState)
            socket.waitForReadyRead(kWaitMs);
        // Bytes that came before the hang-up stay in the socket's buffer, so an answer would still
        // show here.
        QCOMPARE(socket.readAll(), QByteArray());

        // ...and keeps serving.
        QCOMPARE(runTallywick({}).exitCode, 0);
        QTRY_COMPARE_WITH_TIMEOUT(first.count(kToggle), 1, kWaitMs);
        QVERIFY(!first.errors.contains("sign-in callback"));
    }

    // The running instance drops a longer request, so the sender is told at once, not after waiting.
    void callbackSizeLimit_data()
    {
        QTest::addColumn<qsizetype>("requestSize");
        QTest::addColumn<bool>("delivered");
        // The limit itself is allowed; one byte more is not. The two rows together pin the
        // comparison down.
        QTest::newRow("at the limit") << SingleInstance::maxMessageBytes << true;
        QTest::newRow("a byte over") << SingleInstance::maxMessageBytes + 1 << false;
        QTest::newRow("far over") << qsizetype(100 * 1024) << false;
    }

    void callbackSizeLimit()
    {
        QFETCH(qsizetype, requestSize);
        QFETCH(bool, delivered);
        const QString url = callbackOfRequestSize(requestSize);
        // Makes sure the padding came out exact, as one byte off would move the boundary rows to
        // the wrong side.
        QCOMPARE(SingleInstance::requestLine(QUrl(url)).size(), requestSize);

        SingleInstance instance;
        QCOMPARE(instance.claim(std::nullopt), SingleInstance::Claim::primary);
        // Attached after claim() without missing anything: requests arrive through the event loop,
        // which first runs in the wait below.
        QSignalSpy callbacks(&instance, &SingleInstance::callbackReceived);
        QProcess later;
        later.setProcessEnvironment(childEnvironment());
        later.start(QStringLiteral(TALLYWICK_BINARY), {url});
        // Polls instead of calling waitForFinished(), which would stop the event loop that
        // `instance` needs to answer the sender.
        QTRY_COMPARE_WITH_TIMEOUT(later.state(), QProcess::NotRunning, kWaitMs);
        const QByteArray errors = later.readAllStandardError();
        if (delivered) {
            QCOMPARE(later.exitCode(), 0);
            QTRY_COMPARE_WITH_TIMEOUT(callbacks.size(), 1, kWaitMs);
            QCOMPARE(callbacks.at(0).at(0).toUrl(), QUrl(url));
        } else {
            QCOMPARE(later.exitCode(), 1);
            QVERIFY2(errors.contains("longer than the 16 KiB"), errors.constData());
            // Tells a refusal on size from a sender that sent the link anyway and waited in vain.
            QVERIFY(!errors.contains("did not answer"));
            QCOMPARE(callbacks.size(), 0);
        }
    }

    void oversizedCallbackStartsNothing()
    {
        // No instance is running, so the size must be checked before the process makes itself the
        // instance. Otherwise it would stay and runTallywick() would end the test program.
        const Run run = runTallywick({callbackOfRequestSize(SingleInstance::maxMessageBytes + 1)});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.errors.contains("longer than the 16 KiB"), run.errors.constData());
        QVERIFY(!someoneListens());
    }

    // Without a runtime folder the socket lives in a folder of the user's own in the temporary
    // folder, which nobody else can have made, opened or filled.
    void privateFolderWithoutRuntimeFolder_data()
    {
        // `before` names what already lies at the folder's path, and `used` tells whether the
        // folder may then be taken.
        QTest::addColumn<QString>("before");
        QTest::addColumn<bool>("used");
        QTest::newRow("nothing there") << "" << true;
        QTest::newRow("made earlier") << "private folder" << true;
        QTest::newRow("a listener at the old name") << "old listener" << true;
        QTest::newRow("a folder others can open") << "open folder" << false;
        QTest::newRow("a file") << "file" << false;
        QTest::newRow("a link to a private folder") << "link" << false;
    }

    void privateFolderWithoutRuntimeFolder()
    {
        QFETCH(QString, before);
        QFETCH(bool, used);
        QTemporaryDir temporary;
        QVERIFY(temporary.isValid());
        // Set but empty has to count as no runtime folder: the name expected below lies under
        // TMPDIR.
        TestSupport::ScopedEnvironment noRuntime("XDG_RUNTIME_DIR", "");
        TestSupport::ScopedEnvironment tmp("TMPDIR", QFile::encodeName(temporary.path()));
        // For user id 1000 this is tallywick-1000, and the socket expected inside it is
        // tallywick-1000/tallywick.socket.
        const QString folder = temporary.filePath(QStringLiteral("tallywick-%1").arg(::getuid()));
        const QByteArray native = QFile::encodeName(folder);

        // What used to be the socket: someone else's listener that never answers.
        QLocalServer stranger;
        if (before == u"old listener")
            QVERIFY(stranger.listen(folder + QStringLiteral(".socket")));
        if (before == u"private folder")
            QCOMPARE(::mkdir(native.constData(), 0700), 0);
        if (before == u"open folder") {
            // mkdir() cuts its mode by the umask, with 022 from 0777 to 0755, so the wide mode is
            // set by chmod().
            QCOMPARE(::mkdir(native.constData(), 0700), 0);
            QCOMPARE(::chmod(native.constData(), 0777), 0);
        }
        if (before == u"file")
            QVERIFY(QFile(folder).open(QIODevice::WriteOnly));
        // The folder behind the link is private itself, so the link is the only reason to refuse
        // it.
        if (before == u"link") {
            QVERIFY(QDir(temporary.path()).mkdir(QStringLiteral("elsewhere")));
            QCOMPARE(
                ::chmod(QFile::encodeName(temporary.filePath(QStringLiteral("elsewhere"))).constData(), 0700),
                0);
            QCOMPARE(::symlink("elsewhere", native.constData()), 0);
        }

        // Has to be set up before the name is asked for and the instance claims it. A message
        // announced this way and never logged fails the test, so the refused rows also prove that
        // the user is warned.
        if (!used)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("runs on its own")));
        const QString name = SingleInstance::defaultServerName();
        if (!used) {
            QCOMPARE(name, QString());
            SingleInstance instance(name);
            // Without a usable folder the application still counts as primary and can run; it just
            // listens nowhere.
            QCOMPARE(instance.claim(std::nullopt), SingleInstance::Claim::primary);
            QVERIFY(!instance.isListening());
            return;
        }
        QCOMPARE(name, folder + QStringLiteral("/tallywick.socket"));
        struct stat info {};
        // lstat() does not follow links, so a link to a proper folder would not pass as one.
        QCOMPARE(::lstat(native.constData(), &info), 0);
        QVERIFY(S_ISDIR(info.st_mode));
        QCOMPARE(info.st_mode & 0777, mode_t(0700));
        QCOMPARE(info.st_uid, ::getuid());

        SingleInstance instance(name);
        QCOMPARE(instance.claim(std::nullopt), SingleInstance::Claim::primary);
        QVERIFY(instance.isListening());
    }

    void inProcessInstanceSignals()
    {
        SingleInstance instance;
        QCOMPARE(instance.claim(std::nullopt), SingleInstance::Claim::primary);
        QVERIFY(instance.isListening());
        QSignalSpy toggles(&instance, &SingleInstance::toggleRequested);
        QSignalSpy callbacks(&instance, &SingleInstance::callbackReceived);

        // The later start blocks until answered, so it runs while this event loop serves.
        QProcess later;
        later.setProcessEnvironment(childEnvironment());
        // The link has a path, a query and a fragment, and all of it must arrive unchanged, not
        // only the token.
        later.start(QStringLiteral(TALLYWICK_BINARY),
                    {QStringLiteral("tallywick://cb/path?q=1#state=A&token=B")});
        QTRY_COMPARE_WITH_TIMEOUT(callbacks.size(), 1, kWaitMs);
        QCOMPARE(callbacks.at(0).at(0).toUrl(), QUrl("tallywick://cb/path?q=1#state=A&token=B"));
        QVERIFY(ended(later));
        QCOMPARE(later.exitCode(), 0);

        later.start(QStringLiteral(TALLYWICK_BINARY), {});
        QTRY_COMPARE_WITH_TIMEOUT(toggles.size(), 1, kWaitMs);
        QVERIFY(ended(later));
        QCOMPARE(later.exitCode(), 0);
        // The plain start brought a toggle and did not repeat the earlier link.
        QCOMPARE(callbacks.size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"

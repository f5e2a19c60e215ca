// What status bars get: `tallywick --headline [--json]` from snapshot.json, and waybar's signal.
#include "base/Clock.h"
#include "base/Paths.h"
#include "desktop/WaybarSignal.h"
#include "headline/Headline.h"
#include "store/Snapshot.h"

#include "support/Posts.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A fixed moment in UTC, so the ages in the expected tooltips come out the same on any machine.
const QDateTime kNow(QDate(2026, 12, 16), QTime(12, 0), Qt::UTC);

// A snapshot as the app writes it, updated `minutesAgo` before kNow.
QByteArray snapshot(const QByteArray& posts, int minutesAgo = 5, const QByteArray& username = "studio.koeln")
{
    // A negative `minutesAgo` puts the update after kNow, as from a clock that runs ahead. Fixed
    // notation with three decimals keeps large second counts free of an exponent.
    const double updated = secondsSinceReferenceDate(kNow.addSecs(-60 * minutesAgo));
    // The user name and the posts go in as they are, without JSON escaping. A double quote or
    // backslash in `username` would break the document, which is why the markup case uses single
    // quotes.
    return R"({"username":")" + username + R"(","followers":12,"updated":)" +
           QByteArray::number(updated, 'f', 3) + R"(,"posts":[)" + posts + "]}";
}

// Has views, so its headline is 12345 shortened to "12K", not its 310 likes.
const QByteArray kReel = R"({"id":"1","caption":"","mediaType":"VIDEO","timestamp":700000000,"likes":310,)"
                         R"("comments":4,"views":12345,"isTrial":false})";
// Has no views key, so its 999 likes are the headline.
const QByteArray kPhoto = R"({"id":"2","caption":"","mediaType":"IMAGE","timestamp":700000000,"likes":999,)"
                          R"("comments":4,"isTrial":false})";
// A trial reel with by far the most views: if it were not skipped, its five million would stand
// out in the expected line.
const QByteArray kTrial = R"({"id":"3","caption":"","mediaType":"VIDEO","timestamp":700000000,"likes":1,)"
                          R"("comments":0,"views":5000000,"isTrial":true})";

// The default is what a timeout returns, so an exitCode of -1 fails the comparison with 0.
struct Run {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// The real program, without any display: a status bar may run it where there is none.
Run headlineCommand(const QStringList& arguments)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "DBUS_SESSION_BUS_ADDRESS"})
        environment.remove(QString::fromLatin1(name));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(TALLYWICK_BINARY), QStringList{QStringLiteral("--headline")} + arguments);
    // Also reached when the program cannot be started. A child that still runs is killed when
    // `process` is destroyed.
    if (!process.waitForFinished(30'000))
        return {};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput(), process.readAllStandardError()};
}

// The checks return from this helper only: the test is marked as failed, but its caller goes on.
// The file closes on return, so the bytes are on disk before the program reads them.
void writeSnapshot(const QByteArray& bytes)
{
    QFile file(snapshotPath());
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// A copy of sleep under another name, so it shows up in /proc with that name.
pid_t startSleeper(const QString& folder, const QString& name)
{
    const QString path = folder + u'/' + name;
    // An existing copy is used again, so one name can be started several times from the same
    // folder.
    if (!QFile::exists(path) && !QFile::copy(QStringLiteral("/bin/sleep"), path))
        return -1;
    // Encoded before the fork, so the child has nothing left to do but exec.
    const QByteArray program = QFile::encodeName(path);
    const pid_t pid = fork();
    if (pid == 0) {
        execl(program.constData(), program.constData(), "60", static_cast<char*>(nullptr));
        // Reached only if exec fails. _exit ends the child without running the exit handlers it
        // inherited from the test program.
        _exit(127);
    }
    // Named only once exec has happened.
    const QByteArray comm = "/proc/" + QByteArray::number(pid) + "/comm";
    // Right after the fork, comm still holds the test program's name. The kernel keeps only 15
    // bytes of a name, hence the left(15). If fork failed, pid is -1, no such /proc entry opens
    // and the result is -1 as well.
    const bool named = QTest::qWaitFor([&] {
        QFile file(QString::fromLatin1(comm));
        return file.open(QIODevice::ReadOnly) && file.readAll().trimmed() == name.toLatin1().left(15);
    });
    return named ? pid : -1;
}

// A shell script named waybar, waiting on a FIFO that nobody opens.
pid_t startWaybarScript(const QString& folder)
{
    const QString path = folder + QStringLiteral("/bin/waybar");
    QDir().mkpath(folder + QStringLiteral("/bin"));
    const QByteArray fifo = QFile::encodeName(folder + QStringLiteral("/never"));
    QFile script(path);
    // mkfifo fails if the FIFO exists, so this works once per folder. The permissions are set
    // last, as they take away the right to write, which the already open file no longer needs.
    if (::mkfifo(fifo.constData(), 0600) != 0 || !script.open(QIODevice::WriteOnly) ||
        script.write("#!/bin/sh\nread line < \"$1\"\n") < 0 ||
        !script.setPermissions(QFile::ReadOwner | QFile::ExeOwner))
        return -1;
    // Must come before the fork: exec refuses a file that is open for writing, and the child would
    // inherit the descriptor. Closing also flushes the script text.
    script.close();
    const QByteArray program = QFile::encodeName(path);
    const pid_t pid = fork();
    if (pid == 0) {
        // The kernel starts /bin/sh for the script, yet comm takes the script's own name. So /proc
        // says "waybar" while the executable is the shell, which then blocks opening a FIFO that
        // has no writer.
        execl(program.constData(), program.constData(), fifo.constData(), static_cast<char*>(nullptr));
        _exit(127);
    }
    const QByteArray comm = "/proc/" + QByteArray::number(pid) + "/comm";
    const bool named = QTest::qWaitFor([&] {
        QFile file(QString::fromLatin1(comm));
        return file.open(QIODevice::ReadOnly) && file.readAll().trimmed() == "waybar";
    });
    return named ? pid : -1;
}

// This test program, forked, naming itself with prctl.
pid_t startRenamed(const char* name)
{
    // There is no exec here, so the child's executable stays the test program and only its name in
    // /proc changes.
    const pid_t pid = fork();
    if (pid == 0) {
        ::prctl(PR_SET_NAME, name);
        // pause() returns after a handled signal, so the loop keeps the child alive until a signal
        // ends it.
        for (;;)
            ::pause();
    }
    const QByteArray comm = "/proc/" + QByteArray::number(pid) + "/comm";
    // Compared without shortening, so `name` must be at most 15 bytes long.
    const bool named = QTest::qWaitFor([&] {
        QFile file(QString::fromLatin1(comm));
        return file.open(QIODevice::ReadOnly) && file.readAll().trimmed() == name;
    });
    return named ? pid : -1;
}

// The signal that ended the process, 0 while it still runs.
int endingSignal(pid_t pid, bool wait)
{
    int status = 0;
    // With WNOHANG, waitpid returns 0 at once for a child that still runs; with 0 it blocks until
    // the child ends. A call that finds the child ended also collects it, so a later call for the
    // same pid gives -1.
    const pid_t done = waitpid(pid, &status, wait ? 0 : WNOHANG);
    if (done == 0)
        return 0;
    // -1 covers both a normal exit and a failed waitpid, so neither can pass for a signal.
    return done == pid && WIFSIGNALED(status) ? WTERMSIG(status) : -1;
}

} // namespace

// The tests share one snapshot path in the isolated home. Each test or data row puts there what it
// needs, and cleanup() empties the path again, so a case without a file really finds none.
class TestStatusBar : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { TestSupport::requireIsolatedHome(); }
    void cleanup()
    {
        // Runs after every data row. Removing works for a file, a FIFO or a link, but not for the
        // folder that one case makes, which is what rmdir is for.
        if (!QFile::remove(snapshotPath()))
            QDir().rmdir(snapshotPath());
    }

    void describe_data()
    {
        QTest::addColumn<std::optional<QByteArray>>("file");
        QTest::addColumn<bool>("json");
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("warns");

        using Bytes = std::optional<QByteArray>;
        // With this row and the next, the order of the same two posts decides the line: the first
        // post gives the number, not the one with the larger count.
        QTest::newRow("views") << Bytes(snapshot(kReel + "," + kPhoto)) << false << "12K" << false;
        QTest::newRow("likes without views")
            << Bytes(snapshot(kPhoto + "," + kReel)) << false << "999" << false;
        QTest::newRow("trial reels skipped")
            << Bytes(snapshot(kTrial + "," + kPhoto)) << false << "999" << false;
        // Having only trial reels is a normal state, so the line is blank and there is no warning.
        QTest::newRow("empty posted tab") << Bytes(snapshot(kTrial)) << false << "" << false;
        QTest::newRow("no snapshot yet") << Bytes() << false << "" << false;
        QTest::newRow("no snapshot yet, json") << Bytes() << true << "" << false;
        // Cutting the closing "]}" leaves broken JSON, as after an interrupted write.
        QTest::newRow("corrupt") << Bytes(snapshot(kReel).chopped(2)) << false << "" << true;
        QTest::newRow("corrupt, json") << Bytes(QByteArray("\x89PNG\r\n")) << true << "" << true;
        // The padding is plain white space, which JSON allows, so size is the only thing wrong
        // with this file.
        QTest::newRow("too large") << Bytes(snapshot(kReel + QByteArray(maxSnapshotBytes, ' '))) << false
                                   << "" << true;
        // The name is treated as text, so its markup is escaped, and the "&amp;" already in it
        // becomes "&amp;amp;" instead of turning into a bare &.
        QTest::newRow("json, markup in the user name")
            << Bytes(snapshot(kReel, 5, "<span size='99999'>a&amp;b</span>")) << true
            << R"({"text":"12K","tooltip":"@&lt;span size='99999'&gt;a&amp;amp;b&lt;/span&gt; · updated 5m ago"})"
            << false;
        QTest::newRow("plain, user name not shown")
            << Bytes(snapshot(kReel, 5, "<b>x</b>")) << false << "12K" << false;
        QTest::newRow("json") << Bytes(snapshot(kReel)) << true
                              << R"({"text":"12K","tooltip":"@studio.koeln · updated 5m ago"})" << false;
        QTest::newRow("json, empty posted tab")
            << Bytes(snapshot(kTrial)) << true << R"({"text":"","tooltip":"@studio.koeln · updated 5m ago"})"
            << false;
        QTest::newRow("json, right after a refresh")
            << Bytes(snapshot(kReel, 0)) << true
            << R"({"text":"12K","tooltip":"@studio.koeln · updated now"})" << false;
        // Two minutes in the future reads as "now", not as a negative age.
        QTest::newRow("json, from a clock ahead")
            << Bytes(snapshot(kReel, -2)) << true
            << R"({"text":"12K","tooltip":"@studio.koeln · updated now"})" << false;
        // The class key appears only for old data: 31 minutes has it, while the 5 minute rows do
        // not.
        QTest::newRow("json, stale after half an hour")
            << Bytes(snapshot(kReel, 31)) << true
            << R"({"class":"stale","text":"12K","tooltip":"@studio.koeln · updated 31m ago"})" << false;
    }

    void describe()
    {
        QFETCH(std::optional<QByteArray>, file);
        QFETCH(bool, json);
        QFETCH(QString, line);
        QFETCH(bool, warns);

        // The time is passed in, so the age does not depend on when the test runs.
        const Headline::Output output = Headline::describe(file, kNow, json);
        QCOMPARE(output.line, line);
        QCOMPARE(!output.warning.isEmpty(), warns);
        // A warning is printed as one line, so it must not bring its own line break.
        QVERIFY(!output.warning.contains(u'\n'));
    }

    // A status bar must never see an error status or a second line, whatever the file holds.
    void commandAlwaysAnswersOneLine_data()
    {
        QTest::addColumn<std::optional<QByteArray>>("file");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("out");
        QTest::addColumn<bool>("warns");

        using Bytes = std::optional<QByteArray>;
        QTest::newRow("number") << Bytes(snapshot(kReel)) << QStringList() << QByteArray("12K\n") << false;
        QTest::newRow("no snapshot") << Bytes() << QStringList() << QByteArray("\n") << false;
        QTest::newRow("corrupt") << Bytes("{") << QStringList() << QByteArray("\n") << true;
        // Even with --json, unreadable data gives a blank line on stdout and not an empty object;
        // the complaint goes to stderr.
        QTest::newRow("corrupt, json") << Bytes("{") << QStringList{"--json"} << QByteArray("\n") << true;
    }

    void commandAlwaysAnswersOneLine()
    {
        QFETCH(std::optional<QByteArray>, file);
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, out);
        QFETCH(bool, warns);
        // A row without a file leaves the path empty, as before the first snapshot.
        if (file)
            writeSnapshot(*file);

        const Run run = headlineCommand(arguments);
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, out);
        QCOMPARE(run.err.count('\n'), warns ? 1 : 0);
    }

    // A status bar runs this every few seconds: what is not a regular file must not make it wait.
    void commandReadsOnlyRegularFiles_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("a FIFO") << "fifo";
        QTest::newRow("a link to a FIFO") << "link to fifo";
        QTest::newRow("a folder") << "folder";
        QTest::newRow("a link to a device") << "link to device";
    }

    void commandReadsOnlyRegularFiles()
    {
        QFETCH(QString, kind);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        // Made in a folder of its own, so that the link row has a target away from the snapshot
        // path.
        const QByteArray fifo = QFile::encodeName(folder.filePath(QStringLiteral("fifo")));
        QCOMPARE(::mkfifo(fifo.constData(), 0600), 0);
        const QByteArray path = QFile::encodeName(snapshotPath());
        if (kind == u"fifo")
            QCOMPARE(::mkfifo(path.constData(), 0600), 0);
        else if (kind == u"link to fifo")
            QCOMPARE(::symlink(fifo.constData(), path.constData()), 0);
        else if (kind == u"folder")
            QVERIFY(QDir().mkdir(snapshotPath()));
        else
            QCOMPARE(::symlink("/dev/zero", path.constData()), 0);

        // Both output forms must refuse the file. If the program waited on the FIFO or kept
        // reading the device, headlineCommand would time out and the exit code would be -1.
        for (const QStringList& arguments : {QStringList(), QStringList{QStringLiteral("--json")}}) {
            const Run run = headlineCommand(arguments);
            QCOMPARE(run.exitCode, 0);
            QCOMPARE(run.out, QByteArray("\n"));
            QCOMPARE(run.err.count('\n'), 1);
            QVERIFY2(run.err.contains("not a regular file"), run.err.constData());
        }
    }

    // Whatever the app writes, --headline takes: long captions are cut to fit, not refused later.
    void writtenSnapshotIsReadBack()
    {
        // Forty captions of 150,000 characters, two bytes each in UTF-8, come to about 12 million
        // bytes before any cut. The views start at 12345, so the first post gives "12K".
        QList<Post> posts;
        for (int i = 0; i < 40; ++i) {
            Post post = TestSupport::post(QString::number(i + 1), 7, 12345 + i);
            post.caption = QString(150'000, u'\u00e9');
            posts.append(post);
        }
        posts[0].caption = QString(3000, u'x') + QString(2000, QChar(0xd83d)); // unpaired halves
        // The emoji takes two UTF-16 units, the 2,200th and 2,201st, so a cut after 2,200 units
        // would fall between its halves. The pair has to go as a whole, which leaves the 2,199
        // letters checked below.
        posts[1].caption = QString(2199, u'y') + QStringLiteral("\U0001F600") + QString(200'000, u'z');
        QVERIFY(saveSnapshot(QStringLiteral("studio.koeln"), posts, 12));

        QFile file(snapshotPath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QVERIFY(bytes.size() <= maxSnapshotBytes);
        const Headline::Output output = Headline::describe(bytes, Clock::now(), false);
        QCOMPARE(output.warning, QString());
        QCOMPARE(output.line, QStringLiteral("12K"));
        // A cut never splits a character in two.
        const QJsonArray written = QJsonDocument::fromJson(bytes).object().value("posts").toArray();
        // Fitting the limit shortens captions but drops no post.
        QCOMPARE(written.size(), 40);
        QCOMPARE(written.at(1).toObject().value("caption").toString(), QString(2199, u'y'));

        // What cannot be made to fit is not written, and the last snapshot stays.
        posts[2].permalink =
            QUrl(QStringLiteral("https://www.instagram.com/p/") + QString(maxSnapshotBytes, u'p'));
        // Only captions are cut. A link as long as the whole limit cannot be, so saving has to
        // report failure.
        QVERIFY(!saveSnapshot(QStringLiteral("studio.koeln"), posts, 12));
        // Opened again by its path: the old handle could go on showing the earlier content if the
        // file had been replaced.
        file.close();
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), bytes);
    }

    void commandJsonIsWaybarsForm()
    {
        writeSnapshot(snapshot(kPhoto, 60 * 24));
        const Run run = headlineCommand({QStringLiteral("--json")});
        QCOMPARE(run.exitCode, 0);
        QVERIFY(run.out.endsWith('\n'));
        QCOMPARE(run.out.count('\n'), 1);
        const QJsonObject object = QJsonDocument::fromJson(run.out).object();
        QCOMPARE(object.value("text").toString(), QStringLiteral("999"));
        QCOMPARE(object.value("class").toString(), QStringLiteral("stale"));
        QVERIFY(
            object.value("tooltip").toString().startsWith(QStringLiteral("@studio.koeln \u00b7 updated ")));
    }

    void waybarSignalFromEnvironment_data()
    {
        QTest::addColumn<std::optional<QString>>("value");
        QTest::addColumn<std::optional<int>>("offset");
        using Text = std::optional<QString>;
        QTest::newRow("unset") << Text() << std::optional<int>();
        QTest::newRow("8") << Text("8") << std::optional(8);
        QTest::newRow("spaces around") << Text(" 3 ") << std::optional<int>();
        QTest::newRow("plus sign") << Text("+8") << std::optional<int>();
        QTest::newRow("leading zero") << Text("08") << std::optional<int>();
        QTest::newRow("line break after") << Text("8\n") << std::optional<int>();
        // U+0668 is a decimal digit in Unicode, so a check for digits in general would let it
        // through.
        QTest::newRow("not ASCII digits") << Text("\u0668") << std::optional<int>();
        // The C library sets the real-time signal range at run time, so the limit is computed and
        // not written as a number.
        QTest::newRow("the highest") << Text(QString::number(SIGRTMAX - SIGRTMIN))
                                     << std::optional(SIGRTMAX - SIGRTMIN);
        QTest::newRow("past the highest")
            << Text(QString::number(SIGRTMAX - SIGRTMIN + 1)) << std::optional<int>();
        QTest::newRow("0") << Text("0") << std::optional<int>();
        QTest::newRow("negative") << Text("-2") << std::optional<int>();
        QTest::newRow("empty") << Text("") << std::optional<int>();
        // The value is the offset alone, not a signal name with an offset.
        QTest::newRow("a word") << Text("RTMIN+8") << std::optional<int>();
    }

    void waybarSignalFromEnvironment()
    {
        QFETCH(std::optional<QString>, value);
        QFETCH(std::optional<int>, offset);
        // Starts out empty and does not inherit the test's own variables, so the "unset" row holds
        // even where the variable is set.
        QProcessEnvironment environment;
        if (value)
            environment.insert(QStringLiteral("TALLYWICK_WAYBAR_SIGNAL"), *value);
        QCOMPARE(WaybarSignal::fromEnvironment(environment), offset);
    }

    void waybarGetsItsSignalAndNobodyElse()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        // The true match: both the name and the executable are "waybar". The next one shares only
        // the beginning of the name.
        const pid_t waybar = startSleeper(folder.path(), QStringLiteral("waybar"));
        const pid_t lookalike = startSleeper(folder.path(), QStringLiteral("waybar-helper"));
        // Called "waybar" in /proc, but running another program.
        const pid_t script = startWaybarScript(folder.path());
        const pid_t renamed = startRenamed("waybar");
        // All four must be up under their names before the signal goes out, otherwise a spared
        // process might merely have been overlooked.
        QVERIFY(waybar > 0 && lookalike > 0 && script > 0 && renamed > 0);

        // At least one, since the machine may have another waybar running.
        QVERIFY(WaybarSignal::send(5) >= 1);
        // sleep does not handle the signal, so the default action ends it and the signal can be
        // read from its exit status.
        QCOMPARE(endingSignal(waybar, true), SIGRTMIN + 5);
        // No wait for a stray signal to land: the kernel settles a fatal signal's verdict when
        // kill() returns, so a SIGKILL after it cannot hide one sent before.
        for (const pid_t spared : {lookalike, script, renamed}) {
            // 0 means it still runs, so the signal did not reach it.
            QCOMPARE(endingSignal(spared, false), 0);
            ::kill(spared, SIGKILL);
            // Confirms that SIGKILL was what ended it, and collects the child so that none is left
            // behind.
            QCOMPARE(endingSignal(spared, true), SIGKILL);
        }
        QCOMPARE(WaybarSignal::send(0), 0);
    }
};

QTEST_GUILESS_MAIN(TestStatusBar)
#include "tst_statusbar.moc"

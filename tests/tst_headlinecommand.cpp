// tallywick-headline against `tallywick --headline`: the same bytes, whatever snapshot.json holds.
#include "base/ReferenceDate.h"
#include "headline/SnapshotFile.h"

#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

struct Run {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

Run start(const QString& program, const QStringList& arguments, const QString& language)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "DBUS_SESSION_BUS_ADDRESS"})
        environment.remove(QString::fromLatin1(name));
    if (!language.isEmpty()) {
        environment.remove(QStringLiteral("LC_ALL"));
        environment.insert(QStringLiteral("LANG"), language);
    }
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    if (!process.waitForFinished(30'000))
        return {};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput(), process.readAllStandardError()};
}

// Updated half a minute past whole minutes ago, so that the two runs read the same "5m ago".
QByteArray snapshot(const QByteArray& posts, const QByteArray& username = "studio.koeln", int minutesAgo = 5)
{
    const double updated =
        secondsSinceReferenceDate(QDateTime::currentDateTimeUtc().addSecs(-60 * minutesAgo - 30));
    return R"({"username":")" + username + R"(","followers":12,"updated":)" +
           QByteArray::number(updated, 'f', 3) + R"(,"posts":[)" + posts + "]}";
}

QByteArray post(const QByteArray& numbers, bool trial = false)
{
    return R"({"id":"1","caption":"","mediaType":"VIDEO","timestamp":700000000,"comments":4,"isTrial":)" +
           QByteArray(trial ? "true" : "false") + "," + numbers + "}";
}

} // namespace

class TestHeadlineCommand : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { TestSupport::requireIsolatedHome(); }
    void cleanup()
    {
        if (!QFile::remove(snapshotPath()))
            QDir().rmdir(snapshotPath());
    }

    // kind: "file" writes `bytes` at the name; "link" writes them beside it and links to them;
    // "fifo", "link to fifo", "folder" and "none" put no regular file there.
    void sameAsTheApp_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QByteArray>("plain"); // what both print without --json

        const QByteArray reel = post(R"("likes":310,"views":12345)");
        QTest::newRow("good") << "file" << snapshot(reel + "," + post(R"("likes":9)")) << ""
                              << QByteArray("12K\n");
        QTest::newRow("stale") << "file" << snapshot(reel, "studio.koeln", 45) << "" << QByteArray("12K\n");
        QTest::newRow("long stale, in French")
            << "file" << snapshot(reel, "studio.koeln", 60 * 24 * 3) << "fr_FR.UTF-8" << QByteArray("12K\n");
        QTest::newRow("millions, in German") << "file" << snapshot(post(R"("likes":1,"views":1234567)"))
                                             << "de_DE.UTF-8" << QByteArray("1.2M\n");
        QTest::newRow("likes only") << "file" << snapshot(post(R"("likes":999)")) << ""
                                    << QByteArray("999\n");
        QTest::newRow("trial reel skipped")
            << "file" << snapshot(post(R"("likes":1,"views":5000000)", true) + "," + post(R"("likes":1500)"))
            << "" << QByteArray("1.5K\n");
        QTest::newRow("no posts") << "file" << snapshot("") << "" << QByteArray("\n");
        QTest::newRow("huge counts") << "file" << snapshot(post(R"("likes":1,"views":9223372036854775807)"))
                                     << "" << QByteArray("9223372036855M\n");
        QTest::newRow("count past 64 bits")
            << "file" << snapshot(post(R"("likes":1e300)")) << "" << QByteArray("\n");
        QTest::newRow("fractional count")
            << "file" << snapshot(post(R"("likes":2.5)")) << "" << QByteArray("\n");
        QTest::newRow("date past ten thousand years")
            << "file" << QByteArray(R"({"username":"a","updated":1e300,"posts":[]})") << ""
            << QByteArray("\n");
        QTest::newRow("markup in the user name")
            << "file" << snapshot(reel, "<span size='99999'>a&amp;b</span>") << "" << QByteArray("12K\n");
        QTest::newRow("quotes and controls in the user name")
            << "file" << snapshot(reel, R"(a\"b\u0007\n)") << "" << QByteArray("12K\n");
        QTest::newRow("bad JSON") << "file" << snapshot(reel).chopped(2) << "" << QByteArray("\n");
        QTest::newRow("not JSON") << "file" << QByteArray("\x89PNG\r\n\x1a\n", 8) << "" << QByteArray("\n");
        QTest::newRow("empty file") << "file" << QByteArray() << "" << QByteArray("\n");
        QTest::newRow("too big") << "file" << snapshot(reel + QByteArray(maxSnapshotBytes, ' ')) << ""
                                 << QByteArray("\n");
        QTest::newRow("a link to a good file") << "link" << snapshot(reel) << "" << QByteArray("12K\n");
        QTest::newRow("a FIFO") << "fifo" << QByteArray() << "" << QByteArray("\n");
        QTest::newRow("a link to a FIFO") << "link to fifo" << QByteArray() << "" << QByteArray("\n");
        QTest::newRow("a folder") << "folder" << QByteArray() << "" << QByteArray("\n");
        QTest::newRow("no snapshot yet") << "none" << QByteArray() << "" << QByteArray("\n");
    }

    void sameAsTheApp()
    {
        QFETCH(QString, kind);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, language);
        QFETCH(QByteArray, plain);

        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QByteArray path = QFile::encodeName(snapshotPath());
        const QString aside = folder.filePath(QStringLiteral("elsewhere"));
        if (kind == u"file" || kind == u"link") {
            QFile file(kind == u"file" ? snapshotPath() : aside);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            QCOMPARE(file.write(bytes), bytes.size());
        }
        if (kind == u"link")
            QCOMPARE(::symlink(QFile::encodeName(aside).constData(), path.constData()), 0);
        if (kind == u"fifo")
            QCOMPARE(::mkfifo(path.constData(), 0600), 0);
        if (kind == u"link to fifo") {
            QCOMPARE(::mkfifo(QFile::encodeName(aside).constData(), 0600), 0);
            QCOMPARE(::symlink(QFile::encodeName(aside).constData(), path.constData()), 0);
        }
        if (kind == u"folder")
            QVERIFY(QDir().mkdir(snapshotPath()));

        for (const QStringList& arguments : {QStringList(), QStringList{QStringLiteral("--json")}}) {
            const Run app = start(QStringLiteral(TALLYWICK_BINARY),
                                  QStringList{QStringLiteral("--headline")} + arguments, language);
            const Run command = start(QStringLiteral(TALLYWICK_HEADLINE_BINARY), arguments, language);
            QCOMPARE(app.exitCode, 0);
            QCOMPARE(command.exitCode, 0);
            QCOMPARE(command.out, app.out);
            QCOMPARE(command.err, app.err);
            if (arguments.isEmpty())
                QCOMPARE(command.out, plain);
            else if (plain != "\n")
                QVERIFY2(command.out.startsWith("{\""), command.out.constData());
        }
    }

    void options_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("outStart");
        QTest::addColumn<QByteArray>("errStart");

        QTest::newRow("help") << QStringList{"--help"} << 0 << QByteArray("Usage: tallywick-headline")
                              << QByteArray();
        QTest::newRow("version") << QStringList{"--version"} << 0 << QByteArray("tallywick-headline ")
                                 << QByteArray();
        QTest::newRow("unknown") << QStringList{"--headline"} << 2 << QByteArray()
                                 << QByteArray("tallywick-headline: unknown option --headline\n");
        QTest::newRow("control characters shown harmless")
            << QStringList{"-\x1b[2J"} << 2 << QByteArray()
            << QByteArray("tallywick-headline: unknown option -?[2J\n");
    }

    void options()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, outStart);
        QFETCH(QByteArray, errStart);

        const Run run = start(QStringLiteral(TALLYWICK_HEADLINE_BINARY), arguments, QString());
        QCOMPARE(run.exitCode, exitCode);
        QVERIFY2(run.out.startsWith(outStart), run.out.constData());
        QVERIFY2(run.err.startsWith(errStart), run.err.constData());
        if (outStart.isEmpty())
            QCOMPARE(run.out, QByteArray());
    }
};

QTEST_GUILESS_MAIN(TestHeadlineCommand)
#include "tst_headlinecommand.moc"

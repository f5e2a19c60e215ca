// `tallywick --snapshot`, run as the executable.
#include "support/MustRun.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Thirty seconds, in milliseconds. It bounds the waits on child processes and the polling in the
// last test, so a hung program turns into a failure rather than a stuck run.
constexpr int kWaitMs = 30000;

// Result of one finished child. An exitCode of -1 stands for a crash, a timeout or a failed start,
// so comparing it with 0 or 1 fails in those cases. After a timeout, errors holds a message made
// up here instead of the child's stderr.
struct Run {
    int exitCode = -1;
    QByteArray errors;
};

QProcessEnvironment childEnvironment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // As on a server: no display, no platform chosen.
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    // Turns on the program's debug categories, which land on stderr. The last test waits for one
    // such line, while expandedPanelOnTheGradient demands an empty stderr even with them on.
    environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("tallywick.*=true"));
    return environment;
}

// Runs the program to its end. The child starts in `folder`, so a relative path in `arguments`
// such as "trials" or "no/such/folder/p.png" resolves there and not in the directory the test was
// started from.
Run runTallywick(const QStringList& arguments, const QString& folder,
                 const QProcessEnvironment& environment = childEnvironment())
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(folder);
    process.start(QStringLiteral(TALLYWICK_BINARY), arguments);
    // A false result also covers a binary that could not be started, so a wrong TALLYWICK_BINARY
    // shows up as "did not end". The second wait lets the killed child be collected before the
    // QProcess is destroyed.
    if (!process.waitForFinished(kWaitMs)) {
        process.kill();
        process.waitForFinished(kWaitMs);
        return {-1, "tallywick " + arguments.join(u' ').toUtf8() + " did not end"};
    }
    // QProcess gives no meaningful exit code after a crash, so a crash is mapped to -1.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardError()};
}

// Compares channel by channel on the 0 to 255 scale and ignores alpha. A red of 0.62 is 158, so
// the default tolerance accepts 155 to 161. Callers that sample a little way into the gradient
// pass 12 instead.
bool near(QColor actual, QColor expected, int tolerance = 3)
{
    return std::abs(actual.red() - expected.red()) <= tolerance &&
           std::abs(actual.green() - expected.green()) <= tolerance &&
           std::abs(actual.blue() - expected.blue()) <= tolerance;
}

// The gradient's two end colours, expected at the picture's top and bottom corners. They restate
// the program's values, so a change of the gradient there has to be repeated here.
const QColor kTop = QColor::fromRgbF(0.62f, 0.72f, 0.78f);
const QColor kBottom = QColor::fromRgbF(0.35f, 0.45f, 0.50f);

// Counts the black pixels of a whole row, wherever they lie: gaps do not reset the count. The
// match is exact, so blended edge pixels are left out, which is why callers allow some slack. `y`
// must be inside the image.
int blackRun(const QImage& image, int y)
{
    int count = 0;
    for (int x = 0; x < image.width(); ++x)
        count += image.pixelColor(x, y) == QColor(Qt::black);
    return count;
}

// A fontconfig setup that sees only the fonts in `folder`, with its cache beside them.
QProcessEnvironment onlyFontsIn(const QDir& folder)
{
    QFile config(folder.filePath(QStringLiteral("fonts.conf")));
    // QVERIFY leaves the function with a plain return, which does not compile in one that returns
    // a value, hence qFatal.
    if (!config.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(config.fileName()));
    // The path is escaped because it becomes XML text, where a bare & or < would break the file.
    // The QFile closes when this function returns, so the configuration is flushed before a caller
    // starts the child.
    config.write(
        QStringLiteral("<?xml version=\"1.0\"?>\n<fontconfig><dir>%1</dir><cachedir>%1/cache</cachedir>"
                       "</fontconfig>\n")
            .arg(folder.path().toHtmlEscaped())
            .toUtf8());
    QProcessEnvironment environment = childEnvironment();
    environment.insert(QStringLiteral("FONTCONFIG_FILE"), config.fileName());
    return environment;
}

} // namespace

// Qt Test runs the slots in declaration order, and two of them depend on it:
// expandedPanelOnTheGradient stores the picture size in m_posted, which the collapsed and trials
// tests compare with. The output folder is shared too, so tests use distinct file names unless
// they mean to overwrite.
class TestSnapshotMode : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A failure here makes Qt Test skip the remaining tests, so none of them runs without an
    // isolated home or a usable output folder.
    void initTestCase()
    {
        TestSupport::requireIsolatedHome();
        QVERIFY(m_folder.isValid());
    }

    void expandedPanelOnTheGradient()
    {
        const QString path = m_folder.filePath(QStringLiteral("panel.png"));
        const Run run = runTallywick({"--snapshot", path}, m_folder.path());
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.errors, QByteArray());

        QImage image(path);
        QVERIFY(!image.isNull());
        // Two pixels a point: 364 content + 2 x 12 side paddings + 2 x 40 margins.
        QCOMPARE(image.width(), (364 + 24 + 80) * 2);
        // The height depends on the content, so there is only a lower bound: more than 554 pixels.
        QVERIFY(image.height() > (37 + 200 + 40) * 2);
        // At two pixels a point, a whole number of points gives an even height.
        QCOMPARE(image.height() % 2, 0);

        // The gradient shows at the four corners, top colour above, bottom colour below.
        QVERIFY(near(image.pixelColor(0, 0), kTop));
        QVERIFY(near(image.pixelColor(image.width() - 1, 0), kTop));
        QVERIFY(near(image.pixelColor(0, image.height() - 1), kBottom));
        QVERIFY(near(image.pixelColor(image.width() - 1, image.height() - 1), kBottom));
        // The outline touches the top edge at the centre, and spans the panel there.
        QCOMPARE(image.pixelColor(image.width() / 2, 0), QColor(Qt::black));
        QCOMPARE(image.pixelColor(image.width() / 2, 20), QColor(Qt::black));
        // The panel is 364 + 24 = 388 points wide. Ten points are allowed for its edges, so at
        // least 756 of the row's 936 pixels must be pure black.
        QVERIFY(blackRun(image, 0) >= (388 - 10) * 2);
        // Below the panel: 40 points of gradient.
        QVERIFY(near(image.pixelColor(image.width() / 2, image.height() - 79), kBottom, 12));
        // Some content is drawn in the panel (white text on black).
        int light = 0;
        // Samples every second pixel both ways, leaving out the 40 point margin and 12 point
        // padding on either side: x runs from 104 to below 832. The bright pixels are only
        // counted, so the check does not depend on the text or the font.
        for (int y = 0; y < image.height(); y += 2) {
            for (int x = (40 + 12) * 2; x < image.width() - (40 + 12) * 2; x += 2)
                light += image.pixelColor(x, y).lightness() > 200;
        }
        QVERIFY(light > 100);
        // Stored last: a failed check above returns early and leaves m_posted invalid, so the
        // tests that need it fail at their first line instead of comparing with a bad size.
        m_posted = image.size();
    }

    void collapsedShowsOnlyTheTab()
    {
        // A default QSize is invalid, so this test fails here when it is run alone, without
        // expandedPanelOnTheGradient before it.
        QVERIFY(m_posted.isValid());
        const QString path = m_folder.filePath(QStringLiteral("collapsed.png"));
        QCOMPARE(runTallywick({"--snapshot", path, "collapsed"}, m_folder.path()).exitCode, 0);
        const QImage image(path);
        // Collapsing changes what is drawn, not the canvas: the picture keeps the expanded size.
        QCOMPARE(image.size(), m_posted);

        // The tab: 200 points between its flares, 37 high, at the top centre.
        QCOMPARE(image.pixelColor(image.width() / 2, 0), QColor(Qt::black));
        QCOMPARE(image.pixelColor(image.width() / 2, 37 * 2 - 3), QColor(Qt::black));
        // Row 30 lies 15 points down, inside the tab. 200 points are 400 pixels, give or take one
        // blended pixel at each side.
        QVERIFY(std::abs(blackRun(image, 15 * 2) - 200 * 2) <= 2);
        QVERIFY(near(image.pixelColor(image.width() / 2, 37 * 2 + 4), kTop, 12));
        // Nothing else is black.
        int black = 0;
        // The tab covers rows 0 to 73. The scan starts at row 75, past the edge, and takes every
        // third row to save time.
        for (int y = 37 * 2 + 1; y < image.height(); y += 3)
            black += blackRun(image, y);
        QCOMPARE(black, 0);
    }

    void trialsTabIsOneTileRowShorter()
    {
        QVERIFY(m_posted.isValid());
        // "trials" anywhere counts, even as the output path.
        const Run run = runTallywick({"--snapshot", "trials"}, m_folder.path());
        QCOMPARE(run.exitCode, 0);
        // The file has no extension, so QImage has to recognise the format from the content.
        const QImage image(m_folder.filePath(QStringLiteral("trials")));
        QCOMPARE(image.width(), m_posted.width());
        // Four trial reels fill one row of four tiles, eight posts two.
        const int shorter = m_posted.height() - image.height();
        // The exact tile height is left open: the difference must lie between 120 and 400 pixels.
        QVERIFY2(shorter > 60 * 2 && shorter < 200 * 2, qPrintable(QString::number(shorter)));
        QCOMPARE(shorter % 2, 0);
    }

    // A system with Noto Sans Regular and Bold alone (fonts-noto-core) draws the same picture as
    // one that also has Medium and SemiBold: those two come with the binary.
    void mediumAndSemiBoldComeWithTheBinary()
    {
        const QString system = QStringLiteral("/usr/share/fonts/truetype/noto/");
        if (!QFile::exists(system + "NotoSans-Regular.ttf") || !QFile::exists(system + "NotoSans-Bold.ttf"))
            TALLYWICK_SKIP("Noto Sans Regular and Bold (fonts-noto-core) are not installed");
        // Indexed by allWeights: 0 is the picture with Regular and Bold only, 1 the one with all
        // four weights.
        QImage pictures[2];
        for (const bool allWeights : {false, true}) {
            // A new folder for each pass also means a new fontconfig cache, so nothing found in
            // one pass can leak into the other.
            QTemporaryDir fonts;
            QVERIFY(fonts.isValid());
            QStringList files{system + "NotoSans-Regular.ttf", system + "NotoSans-Bold.ttf"};
            if (allWeights)
                files << TALLYWICK_SOURCE_DIR "/resources/fonts/NotoSans-Medium.ttf"
                      << TALLYWICK_SOURCE_DIR "/resources/fonts/NotoSans-SemiBold.ttf";
            for (const QString& file : files)
                QVERIFY(QFile::link(file, fonts.filePath(QFileInfo(file).fileName())));
            const QString path = m_folder.filePath(QStringLiteral("fonts.png"));
            const Run run =
                runTallywick({"--snapshot", path}, m_folder.path(), onlyFontsIn(QDir(fonts.path())));
            QCOMPARE(run.exitCode, 0);
            // Both passes write the same file, so the picture is loaded into memory before the
            // next one overwrites it. Converting a null image gives a null image, so the check
            // below still catches an unreadable file.
            pictures[allWeights] = QImage(path).convertToFormat(QImage::Format_ARGB32);
            QVERIFY(!pictures[allWeights].isNull());
        }
        // Sizes come first, so a layout shift is reported in numbers rather than as a mere
        // difference in pixels.
        QCOMPARE(pictures[0].size(), pictures[1].size());
        QVERIFY2(pictures[0] == pictures[1],
                 "the panel's text differs without Medium and SemiBold installed");
    }

    void pngWhateverTheExtension()
    {
        const QString path = m_folder.filePath(QStringLiteral("panel.jpg"));
        // Clears any earlier file so that the bytes read below come from this run. The result is
        // ignored because normally there is nothing to remove.
        QFile::remove(path);
        QCOMPARE(runTallywick({"trials", "--snapshot", path}, m_folder.path()).exitCode, 0);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The eight byte PNG signature, which shows that the .jpg name did not choose the format.
        QCOMPARE(file.read(8), QByteArray("\x89PNG\r\n\x1a\n", 8));
    }

    void existingFileIsReplaced()
    {
        // The old content is 4 MiB of text that is no image, so a picture can load afterwards only
        // if the program wrote one. The inner scope closes the file before the program starts.
        const QString path = m_folder.filePath(QStringLiteral("old.png"));
        {
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write(QByteArray(4 * 1024 * 1024, 'x'));
        }
        QCOMPARE(runTallywick({"--snapshot", path}, m_folder.path()).exitCode, 0);
        QVERIFY(!QImage(path).isNull());
    }

    void unwritablePath_data()
    {
        // `reason` is only a fragment that stderr must contain, so the rest of the wording may
        // change freely.
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("reason");

        QTest::newRow("missing folder")
            << QStringLiteral("no/such/folder/p.png") << QByteArray("No such file or directory");
        QTest::newRow("a folder") << QStringLiteral(".") << QByteArray("directory");
        // Opening one for writing would wait for a reader.
        QTest::newRow("a FIFO") << QStringLiteral("fifo") << QByteArray("not a regular file");
        QTest::newRow("a FIFO with a reader")
            << QStringLiteral("read-fifo") << QByteArray("not a regular file");
        QTest::newRow("a device") << QStringLiteral("/dev/null") << QByteArray("not a regular file");
        if (::geteuid() != 0) // root writes anywhere
            QTest::newRow("no permission")
                << QStringLiteral("locked/p.png") << QByteArray("Permission denied");
    }

    void unwritablePath()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, reason);
        // This body runs once per data row in the same folder. mkpath accepts a folder that
        // exists, and the mode is set again to read and enter without write, which gives the "no
        // permission" row its error.
        QDir(m_folder.path()).mkpath(QStringLiteral("locked"));
        QFile::setPermissions(m_folder.filePath(QStringLiteral("locked")),
                              QFile::ReadOwner | QFile::ExeOwner);
        for (const char* name : {"fifo", "read-fifo"}) {
            const QByteArray fifo = QFile::encodeName(m_folder.filePath(QString::fromLatin1(name)));
            // EEXIST is fine: an earlier row has already made the FIFO.
            QVERIFY(::mkfifo(fifo.constData(), 0600) == 0 || errno == EEXIST);
        }
        // Kept open for reading, so a write-only open no longer waits, and the write would.
        const int reader =
            ::open(QFile::encodeName(m_folder.filePath(QStringLiteral("read-fifo"))).constData(),
                   O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        QVERIFY(reader >= 0);
        // A failing check returns from the function early, and the guard closes the descriptor
        // then as well.
        const auto closeReader = qScopeGuard([reader] { ::close(reader); });

        const Run run = runTallywick({"--snapshot", path}, m_folder.path());
        QCOMPARE(run.exitCode, 1);
        // One newline, and that at the end, means exactly one complete line.
        QCOMPARE(run.errors.count('\n'), 1);
        QVERIFY(run.errors.endsWith('\n'));
        QVERIFY2(run.errors.contains(path.toUtf8()), run.errors.constData());
        QVERIFY2(run.errors.contains(reason), run.errors.constData());
    }

    // Here "--snapshot" comes last, with no path after it, so the program has to start as usual
    // instead of taking "trials" as the output.
    void snapshotLastIsANormalLaunch()
    {
        const QString folder = m_folder.filePath(QStringLiteral("normal"));
        QVERIFY(QDir().mkpath(folder));
        QProcess instance;
        instance.setProcessEnvironment(childEnvironment());
        instance.setWorkingDirectory(folder);
        instance.start(QStringLiteral(TALLYWICK_BINARY), {"trials", "--snapshot"});
        QVERIFY(instance.waitForStarted(kWaitMs));

        // It became the running instance: a later start hands its toggle to it and ends.
        QByteArray errors;
        connect(&instance, &QProcess::readyReadStandardError, this,
                [&] { errors += instance.readAllStandardError(); });
        // The socket file is the sign that the instance is up. Starting the second program before
        // it exists could make that one the running instance.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(qEnvironmentVariable("XDG_RUNTIME_DIR") + "/tallywick.socket"),
                                 kWaitMs);
        QCOMPARE(runTallywick({}, m_folder.path()).exitCode, 0);
        QTRY_VERIFY_WITH_TIMEOUT(errors.contains("panel toggle requested"), kWaitMs);
        // The instance must survive the toggle. Its working directory was created empty, so a
        // picture written under a relative name would show in the check that follows.
        QCOMPARE(instance.state(), QProcess::Running);
        QVERIFY(QDir(folder).isEmpty()); // no picture written

        // terminate() sends SIGTERM, and the program is expected to answer it with an orderly exit
        // and status 0.
        instance.terminate();
        QVERIFY(instance.waitForFinished(kWaitMs));
        QCOMPARE(instance.exitCode(), 0);
    }

private:
    QTemporaryDir m_folder;
    QSize m_posted;
};

QTEST_GUILESS_MAIN(TestSnapshotMode)
#include "tst_snapshotmode.moc"

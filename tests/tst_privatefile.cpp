// PrivateFile: whole-or-nothing private writes, appends and reads that take nothing but a regular file.
#include "base/PrivateFile.h"
#include "base/Settings.h"

#include "support/FileSizeLimit.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using TestSupport::modeOf;

bool isPlainFile(const QString& path)
{
    struct stat status;
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 && S_ISREG(status.st_mode);
}

void writeFile(const QString& path, const QByteArray& bytes, int mode = 0644)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        qFatal("could not write %s", qPrintable(path));
    file.close();
    ::chmod(QFile::encodeName(path).constData(), mode_t(mode));
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

bool makeFifo(const QString& path)
{
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

} // namespace

class TestPrivateFile : public QObject {
    Q_OBJECT

    QString m_folder;  // empty for each test
    QString m_outside; // stands for the user's own files elsewhere

    QString inFolder(const QString& name) const { return m_folder + u'/' + name; }

private Q_SLOTS:
    void initTestCase() { TestSupport::requireIsolatedHome(); }

    void init()
    {
        const QString root = qEnvironmentVariable("HOME") + QStringLiteral("/privatefile");
        QDir(root).removeRecursively();
        m_folder = root + QStringLiteral("/folder");
        m_outside = root + QStringLiteral("/outside");
        QVERIFY(QDir().mkpath(m_folder));
        QVERIFY(QDir().mkpath(m_outside));
    }

    void writeGivesAPrivateFile_data()
    {
        QTest::addColumn<int>("oldMode"); // -1: no file before
        QTest::newRow("new file") << -1;
        QTest::newRow("replacing one readable by all") << 0644;
        QTest::newRow("replacing a read-only one") << 0444;
    }

    void writeGivesAPrivateFile()
    {
        QFETCH(int, oldMode);
        const QString path = inFolder(QStringLiteral("data.json"));
        if (oldMode >= 0)
            writeFile(path, "old", oldMode);

        QVERIFY(PrivateFile::write(path, "new content"));
        QCOMPARE(readFile(path), QByteArray("new content"));
        QCOMPARE(modeOf(path), 0600);
        QCOMPARE(entries(m_folder), QStringList{QStringLiteral("data.json")});
    }

    // A link planted at the name is replaced; what it points at is never written.
    void writeReplacesALink_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("targetIsFolder");
        QTest::newRow("to the user's file") << QStringLiteral("notes.txt") << false;
        QTest::newRow("to a dotfile") << QStringLiteral(".bashrc") << false;
        QTest::newRow("dangling") << QStringLiteral("not-there") << false;
        QTest::newRow("to a folder") << QStringLiteral("documents") << true;
    }

    void writeReplacesALink()
    {
        QFETCH(QString, target);
        QFETCH(bool, targetIsFolder);
        const QString targetPath = m_outside + u'/' + target;
        if (targetIsFolder) {
            QVERIFY(QDir().mkpath(targetPath));
            writeFile(targetPath + QStringLiteral("/inside.txt"), "mine");
        } else if (target != QLatin1String("not-there")) {
            writeFile(targetPath, "mine");
        }
        const QStringList outsideBefore = entries(m_outside);
        const QString path = inFolder(QStringLiteral("1.jpg"));
        QVERIFY(QFile::link(targetPath, path));

        QVERIFY(PrivateFile::write(path, "written"));
        QVERIFY(isPlainFile(path));
        QCOMPARE(readFile(path), QByteArray("written"));
        QCOMPARE(entries(m_outside), outsideBefore);
        if (targetIsFolder)
            QCOMPARE(entries(targetPath), QStringList{QStringLiteral("inside.txt")});
        else if (target != QLatin1String("not-there"))
            QCOMPARE(readFile(targetPath), QByteArray("mine"));
    }

    // A full disk: the old file stays whole, no temporary file is left, and the caller hears why.
    void failedWriteKeepsTheOldFile_data()
    {
        QTest::addColumn<int>("room"); // bytes a file may still grow to
        QTest::addColumn<bool>("withOldFile");
        QTest::newRow("no room, old file") << 0 << true;
        QTest::newRow("room for a part, old file") << 100 << true;
        QTest::newRow("no room, no file before") << 0 << false;
        QTest::newRow("room for all but the last byte") << 4095 << true;
    }

    void failedWriteKeepsTheOldFile()
    {
        QFETCH(int, room);
        QFETCH(bool, withOldFile);
        const QString path = inFolder(QStringLiteral("snapshot.json"));
        const QByteArray old(3000, 'o');
        if (withOldFile)
            writeFile(path, old, 0600);
        const QStringList before = entries(m_folder);

        bool written = true;
        QString problem;
        {
            const TestSupport::FileSizeLimit full{rlim_t(room)};
            written = PrivateFile::write(path, QByteArray(4096, 'n'), &problem);
        }
        QVERIFY(!written);
        QVERIFY(!problem.isEmpty());
        QCOMPARE(entries(m_folder), before);
        if (withOldFile)
            QCOMPARE(readFile(path), old);
    }

    void writeNeedsTheFolder()
    {
        const QString path = m_folder + QStringLiteral("/missing/file");
        QString problem;
        QVERIFY(!PrivateFile::write(path, "x", &problem));
        QVERIFY(!problem.isEmpty());
        QVERIFY(!QFileInfo::exists(m_folder + QStringLiteral("/missing")));
    }

    void readTakesOnlyRegularFiles_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<PrivateFile::Links>("links");
        QTest::addColumn<std::optional<QByteArray>>("expected");
        const auto follow = PrivateFile::Links::follow;
        const auto refuse = PrivateFile::Links::refuse;
        using Bytes = std::optional<QByteArray>;
        QTest::newRow("file") << "file" << refuse << Bytes(QByteArray(100, 'a'));
        QTest::newRow("empty file") << "empty" << refuse << Bytes(QByteArray());
        QTest::newRow("exactly the cap") << "cap" << refuse << Bytes(QByteArray(1000, 'c'));
        QTest::newRow("one byte over") << "over" << refuse << Bytes();
        QTest::newRow("missing") << "missing" << follow << Bytes();
        QTest::newRow("folder") << "folder" << follow << Bytes();
        QTest::newRow("FIFO without a writer") << "fifo" << follow << Bytes();
        QTest::newRow("endless device") << "zero" << follow << Bytes();
        QTest::newRow("link, followed") << "link" << follow << Bytes(QByteArray(100, 'a'));
        QTest::newRow("link, refused") << "link" << refuse << Bytes();
        QTest::newRow("link to a FIFO") << "fifolink" << follow << Bytes();
    }

    void readTakesOnlyRegularFiles()
    {
        QFETCH(QString, kind);
        QFETCH(PrivateFile::Links, links);
        QFETCH(std::optional<QByteArray>, expected);
        const QString path = inFolder(QStringLiteral("input"));
        const QString regular = inFolder(QStringLiteral("regular"));
        const QString fifo = inFolder(QStringLiteral("fifo"));
        writeFile(regular, QByteArray(100, 'a'));
        QVERIFY(makeFifo(fifo));
        if (kind == QLatin1String("file"))
            writeFile(path, QByteArray(100, 'a'));
        else if (kind == QLatin1String("empty"))
            writeFile(path, {});
        else if (kind == QLatin1String("cap"))
            writeFile(path, QByteArray(1000, 'c'));
        else if (kind == QLatin1String("over"))
            writeFile(path, QByteArray(1001, 'c'));
        else if (kind == QLatin1String("folder"))
            QVERIFY(QDir().mkdir(path));
        else if (kind == QLatin1String("fifo"))
            QVERIFY(makeFifo(path));
        else if (kind == QLatin1String("zero"))
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
        else if (kind == QLatin1String("link"))
            QVERIFY(QFile::link(regular, path));
        else if (kind == QLatin1String("fifolink"))
            QVERIFY(QFile::link(fifo, path));

        // A blocking open of the FIFO would never return: the suite's time limit is the guard.
        QCOMPARE(PrivateFile::read(path, 1000, links), expected);
    }

    void readRefusesWithAReason()
    {
        const QString fifo = inFolder(QStringLiteral("fifo"));
        QVERIFY(makeFifo(fifo));
        QString problem;
        QVERIFY(!PrivateFile::read(fifo, 1000, PrivateFile::Links::follow, &problem));
        QCOMPARE(problem, QStringLiteral("not a regular file"));
    }

    void appendCreatesAndTightens_data()
    {
        QTest::addColumn<int>("oldMode"); // -1: no file before
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("new file") << -1 << QByteArray("line\n");
        QTest::newRow("readable by all before") << 0644 << QByteArray("old\nline\n");
        QTest::newRow("group-writable before") << 0664 << QByteArray("old\nline\n");
    }

    void appendCreatesAndTightens()
    {
        QFETCH(int, oldMode);
        QFETCH(QByteArray, expected);
        const QString path = inFolder(QStringLiteral("app.log"));
        if (oldMode >= 0)
            writeFile(path, "old\n", oldMode);
        QVERIFY(PrivateFile::append(path, "line\n"));
        QCOMPARE(readFile(path), expected);
        QCOMPARE(modeOf(path), 0600);
    }

    void appendRefusesWhatIsNoFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("FIFO without a reader") << "fifo";
        QTest::newRow("FIFO with a reader") << "fifo+reader";
        QTest::newRow("link to a file") << "link";
        QTest::newRow("dangling link") << "dangling";
        QTest::newRow("folder") << "folder";
    }

    void appendRefusesWhatIsNoFile()
    {
        QFETCH(QString, kind);
        const QString path = inFolder(QStringLiteral("app.log"));
        const QString target = m_outside + QStringLiteral("/.profile");
        int reader = -1;
        if (kind.startsWith(QLatin1String("fifo"))) {
            QVERIFY(makeFifo(path));
            if (kind.endsWith(QLatin1String("reader")))
                reader = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK);
        } else if (kind == QLatin1String("link")) {
            writeFile(target, "mine");
            QVERIFY(QFile::link(target, path));
        } else if (kind == QLatin1String("dangling")) {
            QVERIFY(QFile::link(target, path));
        } else {
            QVERIFY(QDir().mkdir(path));
        }

        QVERIFY(!PrivateFile::append(path, "line\n"));
        if (reader >= 0) {
            char byte;
            QVERIFY(::read(reader, &byte, 1) <= 0); // nothing went down the pipe
            ::close(reader);
        }
        if (kind == QLatin1String("link"))
            QCOMPARE(readFile(target), QByteArray("mine"));
        if (kind == QLatin1String("dangling"))
            QVERIFY(!QFileInfo::exists(target));
    }

    void makeFolderIsPrivate()
    {
        const QString deep = m_folder + QStringLiteral("/a/b/c");
        QVERIFY(PrivateFile::makeFolder(deep));
        for (const QString& made : {m_folder + QStringLiteral("/a"), m_folder + QStringLiteral("/a/b"), deep})
            QCOMPARE(modeOf(made), 0700);
        QCOMPARE(modeOf(m_folder), 0755); // there before: someone else's to set
    }

    void makeFolderTightensAnOlderOne()
    {
        QVERIFY(::chmod(QFile::encodeName(m_folder).constData(), 0755) == 0);
        QVERIFY(PrivateFile::makeFolder(m_folder));
        QCOMPARE(modeOf(m_folder), 0700);
    }

    void makeFolderLeavesALinkedFolderAlone()
    {
        QVERIFY(::chmod(QFile::encodeName(m_outside).constData(), 0755) == 0);
        const QString link = m_folder + QStringLiteral("/linked");
        QVERIFY(QFile::link(m_outside, link));
        QVERIFY(PrivateFile::makeFolder(link));
        QCOMPARE(modeOf(m_outside), 0755);

        writeFile(m_folder + QStringLiteral("/file"), "x");
        QVERIFY(!PrivateFile::makeFolder(m_folder + QStringLiteral("/file")));
    }

    void tightenOnlyNarrows_data()
    {
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("after");
        QTest::newRow("readable by all") << 0644 << 0600;
        QTest::newRow("writable by all") << 0666 << 0600;
        QTest::newRow("already private") << 0600 << 0600;
        QTest::newRow("read-only stays so") << 0444 << 0400;
    }

    void tightenOnlyNarrows()
    {
        QFETCH(int, before);
        const QString path = inFolder(QStringLiteral("file"));
        writeFile(path, "x", before);
        PrivateFile::tighten(path);
        QTEST(modeOf(path), "after");
    }

    void tightenLeavesALinkTargetAlone()
    {
        const QString target = m_outside + QStringLiteral("/shared.txt");
        writeFile(target, "x", 0644);
        QVERIFY(QFile::link(target, inFolder(QStringLiteral("link"))));
        PrivateFile::tighten(inFolder(QStringLiteral("link")));
        QCOMPARE(modeOf(target), 0644);
    }

    // The settings hold the account id: the file is the user's alone, also one an older version left.
    void settingsFileIsPrivate_data()
    {
        QTest::addColumn<int>("oldFolderMode"); // -1: nothing there before
        QTest::addColumn<int>("oldFileMode");
        QTest::newRow("first write") << -1 << -1;
        QTest::newRow("older folder and file") << 0755 << 0644;
        QTest::newRow("older file in a private folder") << 0700 << 0664;
    }

    void settingsFileIsPrivate()
    {
        QFETCH(int, oldFolderMode);
        QFETCH(int, oldFileMode);
        const QString file = QSettings(QStringLiteral("Tallywick"), QStringLiteral("Tallywick")).fileName();
        const QString folder = QFileInfo(file).path();
        QVERIFY(folder.startsWith(qEnvironmentVariable("XDG_CONFIG_HOME") + u'/'));
        QDir(folder).removeRecursively();
        if (oldFolderMode >= 0) {
            QVERIFY(QDir().mkpath(folder));
            QVERIFY(::chmod(QFile::encodeName(folder).constData(), mode_t(oldFolderMode)) == 0);
            writeFile(file, "[General]\nigUserID=1784\n", oldFileMode);
        }

        Settings::setIgUserID(QStringLiteral("17841400000000001"));
        Settings::setTokenRefreshedAt(QDateTime(QDate(2025, 1, 2), QTime(3, 4), Qt::UTC));
        QCOMPARE(modeOf(folder), 0700);
        QCOMPARE(modeOf(file), 0600);
        QCOMPARE(Settings::igUserID(), QStringLiteral("17841400000000001"));
        Settings::removeIgUserID();
        QCOMPARE(modeOf(file), 0600);
        QCOMPARE(Settings::igUserID(), std::nullopt);
    }
};

QTEST_GUILESS_MAIN(TestPrivateFile)
#include "tst_privatefile.moc"

/*
 * Checks the desktop entry that starts the program at login: writing it, removing it, reading its
 * state back and quoting the program's path in it. init() deletes the entry before each test and
 * each data row, so a test starts unregistered and puts its own entry in place where it needs one.
 * The failure tests put something of the wrong kind in the way of the entry or its folder, and
 * clear it again themselves. What is written is judged by desktop-file-validate as well as by the
 * program's own reading.
 */
#include "desktop/Autostart.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A file that cannot be opened reads as an empty string, so a check for contained text fails on a
// missing entry too.
QString readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// QVERIFY here leaves only this helper: the test is marked failed, but its caller runs on. The
// text is flushed when `file` goes out of scope, so callers can read it back at once.
void writeFile(const QString& path, const QByteArray& text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

// desktop-file-validate's verdict; its complaints go into the failure message.
void validate(const QString& path)
{
    const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    QVERIFY2(!validator.isEmpty(), "desktop-file-validate (desktop-file-utils) is missing");
    QProcess process;
    process.start(validator, {path});
    // False as well when the validator could not be started, so a broken tool does not pass for a
    // valid entry.
    QVERIFY(process.waitForFinished(30'000));
    QVERIFY2(process.exitCode() == 0, qPrintable(QString::fromUtf8(process.readAllStandardOutput())));
}

} // namespace

class TestAutostart : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Comes first because the tests below delete and overwrite the entry of whatever home they
        // run in.
        TestSupport::requireIsolatedHome();
        QVERIFY(Autostart::entryPath().startsWith(qEnvironmentVariable("XDG_CONFIG_HOME") + "/autostart/"));
    }

    // The result is ignored: mostly there is no entry to remove. It removes a file only, so a test
    // that leaves a folder here must take it away itself.
    void init() { QFile::remove(Autostart::entryPath()); }

    void registerWritesValidEntryForThisProgram()
    {
        QCOMPARE(Autostart::status(), Autostart::Status::notRegistered);
        QVERIFY(Autostart::registerLoginItem());
        QCOMPARE(Autostart::status(), Autostart::Status::enabled);
        validate(Autostart::entryPath());

        const QString program = QCoreApplication::applicationFilePath();
        QVERIFY(QFileInfo(program).isAbsolute());
        // The line breaks on both sides pin the whole line: an argument after the path or a key
        // merely ending in Exec would not match.
        QVERIFY(
            readAll(Autostart::entryPath()).contains("\nExec=" + Autostart::execArgument(program) + "\n"));
    }

    void unregisterRemovesEntry()
    {
        QVERIFY(Autostart::registerLoginItem());
        QVERIFY(Autostart::unregisterLoginItem());
        QVERIFY(!QFile::exists(Autostart::entryPath()));
        QCOMPARE(Autostart::status(), Autostart::Status::notRegistered);
        // Nothing left to remove is no failure.
        QVERIFY(Autostart::unregisterLoginItem());
    }

    void registerReplacesDisabledEntry()
    {
        // The file exists yet counts as not registered, so registering has to replace it rather
        // than be content with finding it.
        writeFile(Autostart::entryPath(),
                  "[Desktop Entry]\nType=Application\nName=Old\nExec=old\nHidden=true\n");
        QCOMPARE(Autostart::status(), Autostart::Status::notRegistered);
        QVERIFY(Autostart::registerLoginItem());
        QCOMPARE(Autostart::status(), Autostart::Status::enabled);
    }

    void registerReportsFailure()
    {
        // A plain file where the autostart folder belongs.
        const QString folder = QFileInfo(Autostart::entryPath()).absolutePath();
        // The folder must go first, as a file cannot be opened for writing where a folder stands.
        QDir(folder).removeRecursively();
        writeFile(folder, "not a folder");
        // Has to be set before the call that warns. The test also fails if the warning never
        // comes.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("login item not registered"));
        QVERIFY(!Autostart::registerLoginItem());
        QCOMPARE(Autostart::status(), Autostart::Status::notRegistered);
        // init() removes the entry, not this file, which would keep later tests from creating the
        // folder.
        QVERIFY(QFile::remove(folder));
    }

    void unregisterReportsFailure()
    {
        // A folder in the entry's place cannot be removed as a file, not even by root.
        QVERIFY(QDir().mkpath(Autostart::entryPath()));
        // With something inside, the folder could not be removed as an empty one either.
        writeFile(Autostart::entryPath() + "/keep", "x");
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("login item not removed"));
        QVERIFY(!Autostart::unregisterLoginItem());
        QVERIFY(QDir(Autostart::entryPath()).removeRecursively());
    }

    void statusReadsEntry_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<Autostart::Status>("status");

        const QByteArray head = "[Desktop Entry]\nType=Application\nName=Tallywick\nExec=tallywick\n";
        QTest::newRow("plain") << head << Autostart::Status::enabled;
        QTest::newRow("Hidden=true") << head + "Hidden=true\n" << Autostart::Status::notRegistered;
        QTest::newRow("Hidden = true, spaced") << head + "Hidden = true\n"
                                               << Autostart::Status::notRegistered;
        QTest::newRow("Hidden=false") << head + "Hidden=false\n" << Autostart::Status::enabled;
        // A key belongs to the group header above it, so this Hidden says nothing about the entry
        // itself.
        QTest::newRow("Hidden in another group") << head + "[Desktop Action x]\nHidden=true\n"
                                                 << Autostart::Status::enabled;
        QTest::newRow("GNOME switch off") << head + "X-GNOME-Autostart-enabled=false\n"
                                          << Autostart::Status::notRegistered;
    }

    void statusReadsEntry()
    {
        QFETCH(QByteArray, text);
        QFETCH(Autostart::Status, status);
        writeFile(Autostart::entryPath(), text);
        QCOMPARE(Autostart::status(), status);
    }

    void execArgument_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("exec");

        QTest::newRow("plain") << "/usr/bin/tallywick"
                               << "/usr/bin/tallywick";
        QTest::newRow("space") << "/opt/My Apps/tallywick"
                               << "\"/opt/My Apps/tallywick\"";
        // Two layers of escaping: quoting turns $ into \$, and the escape rule for string values
        // doubles that backslash. The file holds "/opt/a\\$b/tallywick", quotes included.
        QTest::newRow("dollar") << "/opt/a$b/tallywick"
                                << "\"/opt/a\\\\$b/tallywick\"";
        QTest::newRow("quote") << "/opt/a\"b/tallywick"
                               << "\"/opt/a\\\\\"b/tallywick\"";
        // One backslash becomes two by quoting and four by the string escape.
        QTest::newRow("backslash") << "/opt/a\\b/tallywick"
                                   << "\"/opt/a\\\\\\\\b/tallywick\"";
        // A lone % would begin a field code such as %f, so it is doubled; it needs no quotes.
        QTest::newRow("percent") << "/opt/100%/tallywick"
                                 << "/opt/100%%/tallywick";
    }

    // Each awkward path gives an entry that desktop-file-validate accepts.
    void execArgument()
    {
        QFETCH(QString, path);
        QFETCH(QString, exec);
        QCOMPARE(Autostart::execArgument(path), exec);

        // Deletes its folder when it goes out of scope, which is after the validator has read the
        // file.
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("entry.desktop"));
        writeFile(file, Autostart::entryText(path).toUtf8());
        validate(file);
    }

    void lineBreakInPathGivesNoEntry()
    {
        // A line break would end the Exec line and let the rest of the path be read as a line of
        // its own.
        QVERIFY(Autostart::entryText(QStringLiteral("/opt/a\nb")).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestAutostart)
#include "tst_autostart.moc"

#include "app/LaunchMode.h"
#include "support/TestEnvironment.h"

#include <QTest>

class TestLaunchMode : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { TestSupport::requireIsolatedHome(); }

    void fromArguments_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<LaunchMode::Kind>("kind");
        QTest::addColumn<QString>("snapshotPath");
        QTest::addColumn<QString>("callback");

        using K = LaunchMode::Kind;
        const QString app = QStringLiteral("/usr/bin/tallywick");
        QTest::newRow("no arguments") << QStringList{app} << K::instance << QString() << QString();
        QTest::newRow("snapshot with path")
            << QStringList{app, "--snapshot", "out.png"} << K::snapshot << "out.png" << QString();
        QTest::newRow("snapshot last: normal start")
            << QStringList{app, "trials", "--snapshot"} << K::instance << QString() << QString();
        QTest::newRow("first snapshot counts") << QStringList{app, "--snapshot", "--snapshot", "b.png"}
                                               << K::snapshot << "--snapshot" << QString();
        QTest::newRow("words before snapshot")
            << QStringList{app, "collapsed", "--snapshot", "trials"} << K::snapshot << "trials" << QString();
        QTest::newRow("snapshot is case-sensitive")
            << QStringList{app, "--Snapshot", "a.png"} << K::misuse << QString() << QString();
        QTest::newRow("snapshot wins over with-token")
            << QStringList{app, "--with-token", "--snapshot", "a.png"} << K::snapshot << "a.png" << QString();
        QTest::newRow("with-token") << QStringList{app, "--with-token"} << K::withToken << QString()
                                    << QString();
        QTest::newRow("help") << QStringList{app, "--help"} << K::help << QString() << QString();
        QTest::newRow("short help") << QStringList{app, "-h"} << K::help << QString() << QString();
        QTest::newRow("version") << QStringList{app, "--version"} << K::version << QString() << QString();
        QTest::newRow("help wins over with-token")
            << QStringList{app, "--with-token", "--help"} << K::help << QString() << QString();
        QTest::newRow("snapshot path that reads like help")
            << QStringList{app, "--snapshot", "--help"} << K::snapshot << "--help" << QString();
        QTest::newRow("with-token beside a callback")
            << QStringList{app, "tallywick://cb#token=x", "--with-token"} << K::withToken << QString()
            << QString();
        QTest::newRow("headline") << QStringList{app, "--headline"} << K::headline << QString() << QString();
        QTest::newRow("headline never hands a callback over")
            << QStringList{app, "tallywick://cb#token=x", "--headline"} << K::headline << QString()
            << QString();
        QTest::newRow("help wins over headline")
            << QStringList{app, "--headline", "--help"} << K::help << QString() << QString();
        QTest::newRow("callback URL") << QStringList{app, "tallywick://cb#state=S&token=T"} << K::instance
                                      << QString() << "tallywick://cb#state=S&token=T";
        QTest::newRow("first callback among others")
            << QStringList{app, "trials", "TALLYWICK:x#a=1", "tallywick:y"} << K::instance << QString()
            << "tallywick:x#a=1";
        QTest::newRow("other scheme is no callback")
            << QStringList{app, "https://example.invalid/#token=x"} << K::instance << QString() << QString();
        QTest::newRow("program path is no callback")
            << QStringList{"tallywick:odd"} << K::instance << QString() << QString();
        QTest::newRow("unknown option") << QStringList{app, "--bogus"} << K::misuse << QString() << QString();
        QTest::newRow("json without headline")
            << QStringList{app, "--json"} << K::misuse << QString() << QString();
        QTest::newRow("json beside with-token")
            << QStringList{app, "--with-token", "--json"} << K::misuse << QString() << QString();
        QTest::newRow("unknown option beside headline")
            << QStringList{app, "--headline", "--jsno"} << K::misuse << QString() << QString();
        QTest::newRow("unknown option beside a callback")
            << QStringList{app, "tallywick://cb#token=x", "-x"} << K::misuse << QString() << QString();
        QTest::newRow("a lone dash") << QStringList{app, "-"} << K::misuse << QString() << QString();
        QTest::newRow("option case matters")
            << QStringList{app, "--Headline"} << K::misuse << QString() << QString();
        QTest::newRow("help wins over an unknown option")
            << QStringList{app, "--bogus", "--help"} << K::help << QString() << QString();
        QTest::newRow("snapshot takes no other option")
            << QStringList{app, "--snapshot", "a.png", "--bogus"} << K::snapshot << "a.png" << QString();
        QTest::newRow("a word is no option")
            << QStringList{app, "trials"} << K::instance << QString() << QString();
    }

    void fromArguments()
    {
        QFETCH(QStringList, arguments);
        QFETCH(LaunchMode::Kind, kind);
        QFETCH(QString, snapshotPath);
        QFETCH(QString, callback);

        const LaunchMode mode = LaunchMode::fromArguments(arguments);
        QCOMPARE(mode.kind, kind);
        QCOMPARE(mode.snapshotPath, snapshotPath);
        QCOMPARE(mode.unknownOption.isEmpty(), kind != LaunchMode::Kind::misuse);
        if (kind == LaunchMode::Kind::snapshot)
            QCOMPARE(arguments.at(mode.snapshotIndex), QStringLiteral("--snapshot"));
        QCOMPARE(mode.callbackUrl.has_value(), !callback.isEmpty());
        if (mode.callbackUrl)
            QCOMPARE(*mode.callbackUrl, QUrl(callback));
    }

    void snapshotWords_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("trials");
        QTest::addColumn<bool>("collapsed");

        const QString app = QStringLiteral("/usr/bin/tallywick");
        QTest::newRow("neither") << QStringList{app, "--snapshot", "out.png"} << false << false;
        QTest::newRow("both after the path")
            << QStringList{app, "--snapshot", "out.png", "trials", "collapsed"} << true << true;
        QTest::newRow("before --snapshot")
            << QStringList{app, "collapsed", "--snapshot", "out.png"} << false << true;
        QTest::newRow("as the output path") << QStringList{app, "--snapshot", "trials"} << true << false;
        QTest::newRow("as the program path")
            << QStringList{"collapsed", "--snapshot", "out.png"} << false << true;
        QTest::newRow("case-sensitive")
            << QStringList{app, "--snapshot", "out.png", "Trials", "COLLAPSED"} << false << false;
        QTest::newRow("no partial match")
            << QStringList{app, "--snapshot", "out.png", "trials2", "--collapsed"} << false << false;
    }

    void snapshotWords()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, trials);
        QFETCH(bool, collapsed);

        const LaunchMode mode = LaunchMode::fromArguments(arguments);
        QCOMPARE(mode.kind, LaunchMode::Kind::snapshot);
        QCOMPARE(mode.trials, trials);
        QCOMPARE(mode.collapsed, collapsed);
    }

    void headlineJson_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("json");
        const QString app = QStringLiteral("/usr/bin/tallywick");
        QTest::newRow("plain") << QStringList{app, "--headline"} << false;
        QTest::newRow("json after") << QStringList{app, "--headline", "--json"} << true;
        QTest::newRow("json before") << QStringList{app, "--json", "--headline"} << true;
        QTest::newRow("program path is no option") << QStringList{"--json", "--headline"} << false;
    }

    void headlineJson()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, json);
        const LaunchMode mode = LaunchMode::fromArguments(arguments);
        QCOMPARE(mode.kind, LaunchMode::Kind::headline);
        QCOMPARE(mode.json, json);
    }

    // A full time keeps its time of day and zone; a bare date is the local midnight it names.
    void exportSince_data()
    {
        QTest::addColumn<QString>("since");
        QTest::addColumn<QDateTime>("expected");
        const QDate day(2025, 12, 6);
        QTest::newRow("a bare date") << "2025-12-06" << QDateTime(day, QTime(0, 0)).toUTC();
        QTest::newRow("UTC") << "2025-12-06T05:49Z" << QDateTime(day, QTime(5, 49), Qt::UTC);
        QTest::newRow("with an offset")
            << "2025-12-06T05:49:30+02:00" << QDateTime(day, QTime(3, 49, 30), Qt::UTC);
        QTest::newRow("no zone: local") << "2025-12-06T05:49" << QDateTime(day, QTime(5, 49)).toUTC();
        QTest::newRow("no such day") << "2025-02-30" << QDateTime();
        QTest::newRow("a word") << "yesterday" << QDateTime();
    }
    void exportSince()
    {
        QFETCH(QString, since);
        QFETCH(QDateTime, expected);
        const LaunchMode mode = LaunchMode::fromArguments({"tallywick", "--export", "csv", "--since", since});
        if (!expected.isValid()) {
            QCOMPARE(mode.kind, LaunchMode::Kind::misuse);
            return;
        }
        QCOMPARE(mode.kind, LaunchMode::Kind::history);
        QVERIFY(mode.exportSince);
        QCOMPARE(*mode.exportSince, expected);
    }
};

QTEST_GUILESS_MAIN(TestLaunchMode)
#include "tst_launchmode.moc"

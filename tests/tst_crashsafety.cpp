// The real `tallywick` killed with SIGKILL at a request of its refresh drawn from a seed, again and
// again: what it leaves behind must let the next start work as if nothing had happened.
#include "base/Clock.h"
#include "base/DiagnosticLog.h"
#include "base/Paths.h"
#include "base/Settings.h"
#include "desktop/Keychain.h"
#include "history/History.h"
#include "store/StoredToken.h"
#include "support/Async.h"
#include "support/MustRun.h"
#include "support/SmallDisk.h"
#include "support/TestEnvironment.h"

#include "FakeGraph.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QSettings>
#include <QTest>

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using TestSupport::await;

namespace {

using TestSupport::modeOf;

constexpr int kWaitMs = 30'000; // hang guard only
constexpr int kKills = 36;
constexpr quint32 kSeed = 20261216;
// A kill falls as request 1 to this one arrives, or at the start (0). A refresh makes about 60; one
// that ends before the drawn request is killed once its snapshot is saved.
constexpr int kLastKillRequest = 72;
const QString kToken = QStringLiteral("IGAAcrash-safety-token");
const QString kRenewedToken = QStringLiteral("IGAAdemo-refreshed-token");

QString cacheFile(const QString& name)
{
    return Paths::cacheFolder() + QLatin1Char('/') + name;
}

// When the last snapshot was written; none without a readable one.
std::optional<double> snapshotTime()
{
    QFile file(cacheFile(QStringLiteral("snapshot.json")));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    if (!document.isObject())
        return std::nullopt;
    return document.object().value(QLatin1String("updated")).toDouble();
}

// What the cache holds besides pictures and the snapshot: temporary files of unfinished writes.
QStringList strayFiles()
{
    QStringList stray;
    for (const QString& name :
         QDir(Paths::cacheFolder())
             .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        if (name != QLatin1String("snapshot.json") && !name.endsWith(QLatin1String(".jpg")))
            stray << name;
    }
    return stray;
}

QStringList logLines(const QString& prefix)
{
    QFile file(DiagnosticLog::path());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
        if (line.section(u' ', 1).startsWith(prefix))
            lines << line;
    }
    return lines;
}

} // namespace

class CrashSafetyTest : public QObject {
    Q_OBJECT

    FakeGraph m_graph;

    void startTallywick(QProcess& process)
    {
        process.setStandardErrorFile(QProcess::nullDevice());
        process.start(QStringLiteral(TALLYWICK_BINARY), {});
        QVERIFY(process.waitForStarted(kWaitMs));
    }

    // Starts Tallywick, waits for the snapshot its first refresh writes, and ends it.
    void runOneWholeRefresh()
    {
        const std::optional<double> before = snapshotTime();
        QProcess tallywick;
        startTallywick(tallywick);
        QTRY_VERIFY_WITH_TIMEOUT(snapshotTime() && snapshotTime() != before, kWaitMs);
        tallywick.terminate();
        QVERIFY(tallywick.waitForFinished(kWaitMs));
    }

    // What a killed run may leave: complete pictures, a snapshot that parses, the token, settings
    // that read back. `settled`: after a whole refresh, when not even a temporary file may remain
    // but the `stale` ones that killed runs left (temporaryFilesOfKilledWritesGo looks after those).
    void checkLeftovers(const QString& where, bool settled, const QStringList& stale = {})
    {
        const std::optional<QString> stored = await(Keychain::load());
        QVERIFY2(stored == kToken || stored == kRenewedToken,
                 qPrintable(where + QStringLiteral("token lost")));

        QSettings settings(QStringLiteral("Tallywick"), QStringLiteral("Tallywick"));
        settings.sync();
        QVERIFY2(settings.status() == QSettings::NoError, qPrintable(where + settings.fileName()));

        // The history's last write may have been cut short: SQLite's journal makes that no damage.
        const QString history = History::defaultPath();
        if (QFile::exists(history)) {
            sqlite3* db = nullptr;
            QVERIFY(sqlite3_open_v2(QFile::encodeName(history), &db, SQLITE_OPEN_READWRITE, nullptr) ==
                    SQLITE_OK);
            sqlite3_stmt* check = nullptr;
            sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr);
            const bool stepped = sqlite3_step(check) == SQLITE_ROW;
            const QByteArray answer =
                stepped ? reinterpret_cast<const char*>(sqlite3_column_text(check, 0)) : "";
            sqlite3_finalize(check);
            sqlite3_close(db);
            QVERIFY2(answer == "ok",
                     qPrintable(where + QStringLiteral("history.sqlite: ") + QString::fromUtf8(answer)));
        }

        const QFileInfoList entries =
            QDir(Paths::cacheFolder())
                .entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        for (const QFileInfo& entry : entries) {
            const QString name = entry.fileName();
            if (name == QLatin1String("snapshot.json")) {
                QVERIFY2(snapshotTime(), qPrintable(where + QStringLiteral("snapshot.json does not parse")));
                continue;
            }
            if (!name.endsWith(QLatin1String(".jpg"))) {
                QVERIFY2(!settled || stale.contains(name),
                         qPrintable(where + QStringLiteral("left behind: ") + name));
                continue;
            }
            QFile file(entry.filePath());
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QByteArray bytes = file.readAll();
            QImageReader reader(entry.filePath(), "jpeg");
            reader.setDecideFormatFromContent(false);
            QVERIFY2(bytes.endsWith("\xFF\xD9") && !reader.read().isNull(),
                     qPrintable(where + QStringLiteral("a partial picture: ") + name));
        }
    }

private Q_SLOTS:
    void initTestCase()
    {
        TestSupport::requireIsolatedHome();
        m_graph.setScenario(FakeGraph::loadScenario(QStringLiteral(FAKEGRAPH_SCENARIOS "/sample-40.json")));
        QVERIFY(m_graph.listen());
        m_graph.exportEnvironment();
        QVERIFY(await(StoredToken::replace(kToken)));
    }

    // A failure names the round and the request: the same seed kills at the same requests again.
    void survivesKillsAtAnyRequest()
    {
        QRandomGenerator random(kSeed);
        int midRefresh = 0; // kills after the run wrote something and before its snapshot
        for (int round = 1; round <= kKills; ++round) {
            // Some pictures and the token renewal fall due again, so that kills meet their writes.
            QDir cache(Paths::cacheFolder());
            const QStringList pictures = cache.entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name);
            for (qsizetype i = round % 3; i < pictures.size(); i += 3)
                cache.remove(pictures.at(i));
            if (round % 3 == 0)
                Settings::setTokenRefreshedAt(Clock::now().addDays(-60));

            const qsizetype left = cache.entryList({QStringLiteral("*.jpg")}, QDir::Files).size();
            const QStringList strayBefore = strayFiles();
            const std::optional<double> snapshot = snapshotTime();

            const int killAt = int(random.bounded(kLastKillRequest + 1));
            m_graph.clearRequests();
            QProcess tallywick;
            bool killed = false;
            const auto kill = [&tallywick, &killed] {
                if (!killed)
                    tallywick.kill(); // SIGKILL
                killed = true;
            };
            // While the request is on its way in: the answers before it may still be being saved.
            connect(&m_graph, &FakeGraph::requested, &tallywick, [this, killAt, &kill] {
                if (m_graph.requests().size() >= killAt)
                    kill();
            });
            startTallywick(tallywick);
            if (killAt == 0)
                kill();
            QTRY_VERIFY_WITH_TIMEOUT(killed || snapshotTime() != snapshot, kWaitMs);
            kill();
            QVERIFY(tallywick.state() == QProcess::NotRunning || tallywick.waitForFinished(kWaitMs));
            midRefresh += cache.entryList({QStringLiteral("*.jpg")}, QDir::Files).size() > left &&
                          snapshotTime() == snapshot;
            const QString where = QStringLiteral("after kill %1 at request %2 of %3: ")
                                      .arg(round)
                                      .arg(killAt)
                                      .arg(m_graph.requests().size());
            for (const QString& name : strayFiles()) {
                if (!strayBefore.contains(name))
                    qInfo("%s left %s", qPrintable(where), qPrintable(name));
            }
            checkLeftovers(where, false);
            if (QTest::currentTestFailed())
                return;
        }

        qInfo("%d kills, %d of them between a refresh's first picture and its snapshot", kKills, midRefresh);

        // Started once more, its refresh ends and leaves nothing half-written.
        const QStringList leftByKills = strayFiles();
        runOneWholeRefresh();
        if (QTest::currentTestFailed())
            return;
        checkLeftovers(QStringLiteral("after a whole refresh: "), true, leftByKills);
    }

    // The numbers, the account id and the log are the user's alone: folders 0700, files 0600.
    void everythingWrittenIsPrivate()
    {
        Settings::setTokenRefreshedAt(Clock::now().addDays(-60)); // the renewal writes the settings
        runOneWholeRefresh();
        if (QTest::currentTestFailed())
            return;

        const QString settings =
            QSettings(QStringLiteral("Tallywick"), QStringLiteral("Tallywick")).fileName();
        const QStringList folders{Paths::cacheFolder(), QFileInfo(DiagnosticLog::path()).path(),
                                  QFileInfo(settings).path(), Paths::dataFolder()};
        for (const QString& folder : folders) {
            QVERIFY2(modeOf(folder) == 0700, qPrintable(folder));
            const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden);
            QVERIFY(!files.isEmpty());
            for (const QFileInfo& file : files)
                QVERIFY2(modeOf(file.filePath()) == 0600, qPrintable(file.filePath()));
        }
    }

    // A write killed between its temporary file and the rename leaves that file behind: the next
    // whole refresh takes it away.
    void temporaryFilesOfKilledWritesGo_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("a picture's") << QStringLiteral("17900000000042218.jpg.tmp-317x4ejp5vqqx");
        QTest::newRow("the snapshot's") << QStringLiteral("snapshot.json.tmp-1b2kq9d0c7x3");
    }
    void temporaryFilesOfKilledWritesGo()
    {
        QFETCH(QString, name);
        QFile stale(cacheFile(name));
        QVERIFY(stale.open(QIODevice::WriteOnly));
        QVERIFY(stale.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        stale.write(QByteArray(512, '\xFF'));
        stale.close();

        runOneWholeRefresh();
        if (QTest::currentTestFailed())
            return;

        const bool gone = !QFile::exists(stale.fileName());
        QFile::remove(stale.fileName());
        QVERIFY2(gone, qPrintable(name));
    }

    // The cache on a small disk that fills up: the last good snapshot and pictures stay whole, no
    // empty file takes their names, and the log tells of it once.
    void fullDiskKeepsTheLastGoodFiles()
    {
        const QString cacheHome = qEnvironmentVariable("HOME") + QStringLiteral("/small-disk");
        const TestSupport::SmallDisk disk(cacheHome);
        if (!disk.mounted())
            TALLYWICK_SKIP(
                "a tmpfs cannot be mounted here (root only); tst_snapshot and tst_thumbnails fake a full "
                "disk");
        const TestSupport::ScopedEnvironment cache("XDG_CACHE_HOME", cacheHome.toUtf8());
        const QString folder = cacheHome + QStringLiteral("/Tallywick");
        const auto snapshotBytes = [&folder] {
            QFile file(folder + QStringLiteral("/snapshot.json"));
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };

        QProcess first;
        startTallywick(first);
        QTRY_VERIFY_WITH_TIMEOUT(!snapshotBytes().isEmpty(), kWaitMs);
        first.terminate();
        QVERIFY(first.waitForFinished(kWaitMs));
        const QByteArray good = snapshotBytes();
        QDir cacheFolder(folder);
        const QStringList pictures =
            cacheFolder.entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name);
        QVERIFY(pictures.size() > 3);
        for (qsizetype i = 0; i < 3; ++i) // due again
            QVERIFY(cacheFolder.remove(pictures.at(i)));
        disk.fill();
        const qsizetype failuresBefore = logLines(QStringLiteral("not saved: ")).size();

        QProcess second;
        startTallywick(second);
        QTRY_VERIFY_WITH_TIMEOUT(logLines(QStringLiteral("not saved: ")).size() > failuresBefore, kWaitMs);
        second.terminate();
        QVERIFY(second.waitForFinished(kWaitMs));

        QCOMPARE(snapshotBytes(), good);
        const QStringList failures = logLines(QStringLiteral("not saved: "));
        QCOMPARE(failures.size(), failuresBefore + 1);
        QVERIFY2(failures.last().contains(QStringLiteral("snapshot.json")) &&
                     failures.last().contains(QStringLiteral("3 thumbnail")),
                 qPrintable(failures.last()));
        QCOMPARE(cacheFolder.entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name), pictures.mid(3));
        for (const QFileInfo& file : cacheFolder.entryInfoList(QDir::Files | QDir::Hidden))
            QVERIFY2(file.size() > 0, qPrintable(file.fileName()));
    }
};

QTEST_MAIN(CrashSafetyTest)
#include "tst_crashsafety.moc"

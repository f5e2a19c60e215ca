// The real `tallywick` killed with SIGKILL at random moments of its refresh, again and again: what
// it leaves behind must let the next start work as if nothing had happened.
#include "desktop/Clock.h"
#include "desktop/Paths.h"
#include "desktop/Settings.h"
#include "model/Keychain.h"
#include "store/StoredToken.h"
#include "support/Async.h"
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

using TestSupport::await;

namespace {

constexpr int kWaitMs = 30'000; // hang guard only
constexpr int kKills = 36;
constexpr quint32 kSeed = 20261216;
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

    // What a killed run may leave: complete pictures, a snapshot that parses, the token, settings
    // that read back. `settled`: after a whole refresh, when not even a temporary file may remain.
    void checkLeftovers(int round, bool settled)
    {
        const QString where = QStringLiteral("after kill %1: ").arg(round);
        const std::optional<QString> stored = await(Keychain::load());
        QVERIFY2(stored == kToken || stored == kRenewedToken,
                 qPrintable(where + QStringLiteral("token lost")));

        QSettings settings(QStringLiteral("Tallywick"), QStringLiteral("Tallywick"));
        settings.sync();
        QVERIFY2(settings.status() == QSettings::NoError, qPrintable(where + settings.fileName()));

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
                QVERIFY2(!settled, qPrintable(where + QStringLiteral("left behind: ") + name));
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
        // Slow enough that a kill lands inside a refresh as often as outside it.
        m_graph.setDelay(4);
        QVERIFY(await(StoredToken::replace(kToken)));
    }

    void survivesKillsAtRandomMoments()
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
            const std::optional<double> snapshot = snapshotTime();

            QProcess tallywick;
            startTallywick(tallywick);
            QTest::qWait(int(random.bounded(50, 1500)));
            tallywick.kill(); // SIGKILL
            QVERIFY(tallywick.waitForFinished(kWaitMs));
            midRefresh += cache.entryList({QStringLiteral("*.jpg")}, QDir::Files).size() > left &&
                          snapshotTime() == snapshot;
            checkLeftovers(round, false);
            if (QTest::currentTestFailed())
                return;
        }

        qInfo("%d kills, %d of them between a refresh's first picture and its snapshot", kKills, midRefresh);

        // Started once more, its refresh ends and leaves nothing half-written.
        const std::optional<double> before = snapshotTime();
        QProcess tallywick;
        startTallywick(tallywick);
        QTRY_VERIFY_WITH_TIMEOUT(snapshotTime() && snapshotTime() != before, kWaitMs);
        tallywick.terminate();
        QVERIFY(tallywick.waitForFinished(kWaitMs));
        checkLeftovers(kKills + 1, true);
    }
};

QTEST_MAIN(CrashSafetyTest)
#include "tst_crashsafety.moc"

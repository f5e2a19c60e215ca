// Keychain against the real Secret Service (gnome-keyring on the private bus of run-isolated.sh).
#include "desktop/Keychain.h"

#include "support/Async.h"
#include "support/Keyring.h"
#include "support/Probe.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <cstdio>
#include <memory>

using TestSupport::await;

namespace {

// Set in the child that runs without any Secret Service.
constexpr const char* kProbeVariable = "TALLYWICK_KEYCHAIN_PROBE";

using TestSupport::keyringItemCount;
using TestSupport::lookUpKeyringItem;
using TestSupport::plantKeyringItem;

// Whether any file under the folder holds the bytes.
bool treeContains(const QString& folder, const QByteArray& needle)
{
    QDirIterator files(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        if (file.open(QIODevice::ReadOnly) && file.readAll().contains(needle))
            return true;
    }
    return false;
}

const QString kFallbackProbeToken = QStringLiteral("probe-token-\u00e5\u00df-never-on-disk");

// The child's part: load and save once each, report on stdout.
int runProbe()
{
    const std::optional<QString> loaded = await(Keychain::load());
    const bool saved = bool(await(Keychain::save(kFallbackProbeToken)));
    const bool removed = bool(await(Keychain::remove()));
    std::printf("load=%s save=%s remove=%s\n", loaded ? "token" : "none", saved ? "true" : "false",
                removed ? "true" : "false");
    return 0;
}

// A `tallywick` child on this suite's bus and keyring, without a display.
QProcessEnvironment appEnvironment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    return environment;
}

} // namespace

class TestKeychain : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        TestSupport::requireIsolatedHome();
        QVERIFY2(qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS"), "needs the private session bus");
    }

    void cleanup() { await(Keychain::remove()); }

    void loadWithoutItemIsNone()
    {
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
        QCOMPARE(await(Keychain::load()), std::nullopt);
    }

    void roundTrip_data()
    {
        QTest::addColumn<QString>("token");
        QTest::newRow("ascii") << QStringLiteral("IGQWRMabc123_-XYZ");
        QTest::newRow("outside ascii") << QStringLiteral("t\u00f6k\u00e9n-\u65e5\u672c-\U0001F600");
        QTest::newRow("spaces and newline kept") << QStringLiteral("  padded token \n");
        QTest::newRow("leading byte order mark kept") << QStringLiteral("\ufefftoken");
        QTest::newRow("long") << QString(4096, u'x');
    }

    void roundTrip()
    {
        QFETCH(QString, token);
        QVERIFY(await(Keychain::save(token)));
        QCOMPARE(await(Keychain::load()), std::optional<QString>(token));
        QCOMPARE(keyringItemCount(), 1);
    }

    void secondSaveLeavesOneItem()
    {
        QVERIFY(await(Keychain::save(QStringLiteral("first-token"))));
        QVERIFY(await(Keychain::save(QStringLiteral("second-t\u00f6ken"))));
        QCOMPARE(keyringItemCount(), 1);
        QCOMPARE(await(Keychain::load()), std::optional<QString>(QStringLiteral("second-t\u00f6ken")));
    }

    void removeIsQuietAndFinal()
    {
        QVERIFY(await(Keychain::save(QStringLiteral("to-be-removed"))));
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
        QVERIFY(await(Keychain::remove()));
        QVERIFY(await(Keychain::remove())); // nothing left to remove is no failure
        QCOMPARE(keyringItemCount(), 0);
        QCOMPARE(await(Keychain::load()), std::nullopt);
    }

    void invalidUtf8IsNone_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("lone continuation byte") << QByteArray("\x80token");
        QTest::newRow("truncated sequence at the end") << QByteArray("token\xe2\x82");
        QTest::newRow("overlong encoding") << QByteArray("\xc0\xaf");
        QTest::newRow("encoded surrogate") << QByteArray("\xed\xa0\x80");
        QTest::newRow("beyond U+10FFFF") << QByteArray("\xf4\x90\x80\x80");
        QTest::newRow("byte 0xFF") << QByteArray("tok\xffn");
    }

    void invalidUtf8IsNone()
    {
        QFETCH(QByteArray, bytes);
        QVERIFY(plantKeyringItem(bytes.toBase64(), QStringLiteral("base64")));
        QCOMPARE(keyringItemCount(), 1);
        QCOMPARE(await(Keychain::load()), std::nullopt);
        QVERIFY(await(Keychain::remove()));
        QVERIFY(plantKeyringItem(bytes, QStringLiteral("plaintext")));
        QCOMPARE(await(Keychain::load()), std::nullopt);
    }

    void storedAsText()
    {
        const QString token = QStringLiteral("IGQWRt\u00f6ken+/=");
        QVERIFY(await(Keychain::save(token)));
        QCOMPARE(QString::fromUtf8(lookUpKeyringItem()), token);
    }

    // Items that earlier versions and other tools leave: read, then replaced by one text item.
    void foreignItemsRead_data()
    {
        QTest::addColumn<QByteArray>("secret");
        QTest::addColumn<QString>("type");
        QTest::newRow("earlier version, base64") << QByteArray("SUdvbGQtdMO2a2Vu") << "base64";
        QTest::newRow("secret-tool, no type") << QByteArray("IGold-t\xc3\xb6ken") << QString();
        QTest::newRow("plain text") << QByteArray("IGold-t\xc3\xb6ken") << "plaintext";
    }

    void foreignItemsRead()
    {
        QFETCH(QByteArray, secret);
        QFETCH(QString, type);
        QVERIFY(plantKeyringItem(secret, type));
        QCOMPARE(await(Keychain::load()), std::optional<QString>(QStringLiteral("IGold-t\u00f6ken")));

        QVERIFY(await(Keychain::save(QStringLiteral("IGnew"))));
        QCOMPARE(keyringItemCount(), 1);
        QCOMPARE(await(Keychain::load()), std::optional<QString>(QStringLiteral("IGnew")));
        QCOMPARE(lookUpKeyringItem(), QByteArray("IGnew"));
    }

    void textItemWinsOverOlderOnes()
    {
        QVERIFY(plantKeyringItem(QByteArray("IGold").toBase64(), QStringLiteral("base64")));
        QVERIFY(plantKeyringItem("IGcurrent", QStringLiteral("plaintext")));
        QCOMPARE(await(Keychain::load()), std::optional<QString>(QStringLiteral("IGcurrent")));
        QVERIFY(await(Keychain::remove()));
        QCOMPARE(keyringItemCount(), 0);
    }

    // Nothing is deleted before the new token is in: a refused save keeps the old one.
    void refusedSaveKeepsTheToken_data()
    {
        QTest::addColumn<QString>("token");
        QTest::newRow("empty") << QString();
        QTest::newRow("blank") << QStringLiteral(" \t\n");
        QTest::newRow("NUL inside") << QStringLiteral("IGab") + QChar(u'\0') + QStringLiteral("cd");
    }

    void refusedSaveKeepsTheToken()
    {
        QFETCH(QString, token);
        QVERIFY(await(Keychain::save(QStringLiteral("IGkept"))));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("refused to store"));
        QVERIFY(!await(Keychain::save(token)));
        QCOMPARE(await(Keychain::load()), std::optional<QString>(QStringLiteral("IGkept")));
    }

    void noSecretServiceAtAll()
    {
        // A child process, because libsecret keeps its bus connection for the life of the process.
        // Its bus address leads nowhere, so every call fails at once instead of waiting for D-Bus.
        QProcess child;
        QProcessEnvironment environment = TestSupport::probeEnvironment(kProbeVariable);
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                           QStringLiteral("unix:path=") + qEnvironmentVariable("XDG_RUNTIME_DIR") +
                               QStringLiteral("/no-such-bus"));
        environment.remove(QStringLiteral("QT_MESSAGE_PATTERN"));
        environment.remove(QStringLiteral("QT_LOGGING_RULES"));
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(), {});
        // A hang guard well below the 25 s a D-Bus call would wait for an answer.
        QVERIFY(child.waitForFinished(20'000));
        const QByteArray errors = child.readAllStandardError();
        QCOMPARE(child.exitCode(), 0);
        QCOMPARE(child.readAllStandardOutput(), QByteArray("load=none save=false remove=false\n"));
        QVERIFY2(errors.contains("tallywick.keychain: the keyring could not be reached"), errors.constData());
        QVERIFY2(errors.contains("tallywick.keychain: could not store the token"), errors.constData());

        // No plain-text fallback anywhere in the throwaway tree.
        const QByteArray token = kFallbackProbeToken.toUtf8();
        for (const char* variable :
             {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"}) {
            const QString folder = qEnvironmentVariable(variable);
            QVERIFY2(!treeContains(folder, token), variable);
            QVERIFY2(!treeContains(folder, token.toBase64()), variable);
        }
    }

    // A daemon that keeps its name but answers nothing (stopped, hung): every call gives up within
    // a few seconds and says so, and nothing stored is lost.
    void stoppedKeyringIsNotAnswering()
    {
        QVERIFY(await(Keychain::save(QStringLiteral("IGkept"))));
        {
            const TestSupport::StoppedKeyring stopped;
            QVERIFY(stopped.isStopped());
            // Hang guards below the 25 s that one unanswered D-Bus call would wait.
            const Keychain::Lookup lookup = await(Keychain::read(), 20'000);
            QCOMPARE(lookup.outcome, Keychain::Lookup::Outcome::unreadable);
            QVERIFY2(lookup.problem.contains(QLatin1String("not answering")), qPrintable(lookup.problem));
            QCOMPARE(await(Keychain::save(QStringLiteral("IGnew")), 20'000).outcome,
                     Keychain::Change::Outcome::notAnswering);
            QCOMPARE(await(Keychain::remove(), 20'000).outcome, Keychain::Change::Outcome::notAnswering);
        }
        QCOMPARE(await(Keychain::load()), std::optional<QString>(QStringLiteral("IGkept")));
    }

    void withTokenGivesUpOnAStoppedKeyring_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("said");
        QTest::newRow("store") << QByteArray("IGAAnew\n")
                               << QByteArray("Couldn't store the token: the keyring is not answering.");
        QTest::newRow("sign out") << QByteArray("\n")
                                  << QByteArray("Couldn't remove the token: the keyring is not answering.");
    }
    void withTokenGivesUpOnAStoppedKeyring()
    {
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, said);
        QVERIFY(await(Keychain::save(QStringLiteral("IGkept"))));
        {
            const TestSupport::StoppedKeyring stopped;
            QVERIFY(stopped.isStopped());
            QProcess process;
            process.setProcessEnvironment(appEnvironment());
            process.start(QStringLiteral(TALLYWICK_BINARY), {QStringLiteral("--with-token")});
            process.write(input);
            process.closeWriteChannel();
            QVERIFY(process.waitForFinished(20'000)); // a hang guard, as above
            const QByteArray errors = process.readAllStandardError();
            QCOMPARE(process.exitCode(), 1);
            QVERIFY2(errors.contains(said), errors.constData());
        }
        QCOMPARE(await(Keychain::load()), std::optional<QString>(QStringLiteral("IGkept")));
    }

    // SIGTERM while the first refresh waits for a stopped keyring: the app ends without waiting.
    void sigtermEndsTheAppWaitingForAStoppedKeyring()
    {
        QVERIFY(await(Keychain::save(QStringLiteral("EAAkept"))));
        const TestSupport::StoppedKeyring stopped;
        QVERIFY(stopped.isStopped());
        QProcess app;
        QProcessEnvironment environment = appEnvironment();
        // Nothing to reach: the refresh never gets past the keyring anyway.
        environment.insert(QStringLiteral("TALLYWICK_INSTAGRAM_GRAPH_URL"),
                           QStringLiteral("http://127.0.0.1:9"));
        environment.insert(QStringLiteral("TALLYWICK_FACEBOOK_GRAPH_URL"),
                           QStringLiteral("http://127.0.0.1:9"));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        app.setProcessEnvironment(environment);
        app.setStandardErrorFile(QProcess::nullDevice());
        app.start(QStringLiteral(TALLYWICK_BINARY), {});
        QVERIFY(app.waitForStarted());
        // Keyring calls get a thread of the pool of their own; it runs only while one is on its way.
        const QString tasks = QStringLiteral("/proc/%1/task").arg(app.processId());
        const auto askingTheKeyring = [&tasks] {
            for (const QString& task : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
                QFile comm(tasks + u'/' + task + QStringLiteral("/comm"));
                if (comm.open(QIODevice::ReadOnly) && comm.readAll().startsWith("Thread (pooled)"))
                    return true;
            }
            return false;
        };
        QTRY_VERIFY_WITH_TIMEOUT(askingTheKeyring(), 20'000);

        app.terminate();
        QVERIFY(app.waitForFinished(10'000)); // a hang guard, well below one D-Bus time-out
        QCOMPARE(app.exitStatus(), QProcess::NormalExit);
    }

    // A keyring daemon that goes away and comes back (restarted, its folder removed) is found
    // again by the same process: nothing keeps talking to the one that went.
    void restartedKeyringIsFoundAgain()
    {
        QVERIFY(await(Keychain::save(QStringLiteral("IGkept"))));
        QCOMPARE(await(Keychain::load()), std::optional<QString>(QStringLiteral("IGkept")));

        QVERIFY(TestSupport::endKeyringDaemon());
        const Keychain::Lookup meanwhile = await(Keychain::read(), 20'000);
        QCOMPARE(meanwhile.outcome, Keychain::Lookup::Outcome::unreadable);

        QVERIFY(TestSupport::startKeyringDaemon());
        QCOMPARE(await(Keychain::load()), std::optional<QString>(QStringLiteral("IGkept")));
        QVERIFY(await(Keychain::save(QStringLiteral("IGnew"))));
        QCOMPARE(lookUpKeyringItem(), QByteArray("IGnew"));
        QVERIFY(await(Keychain::remove()));
        QCOMPARE(keyringItemCount(), 0);
    }

    // Last: the keyring stays locked for the rest of the run.
    void lockedKeyringIsNoSuccess()
    {
        QVERIFY(await(Keychain::save(QStringLiteral("before-lock"))));
        QVERIFY(TestSupport::lockKeyring());

        // The unlock prompt cannot be shown here, so the keyring stays locked: told apart from an
        // empty keyring, and the item stays.
        QVERIFY(!await(Keychain::save(QStringLiteral("after-lock"))));
        const Keychain::Lookup lookup = await(Keychain::read());
        QCOMPARE(lookup.outcome, Keychain::Lookup::Outcome::unreadable);
        QVERIFY2(lookup.problem.contains(QLatin1String("locked")), qPrintable(lookup.problem));
        QCOMPARE(await(Keychain::load()), std::nullopt);
        QCOMPARE(keyringItemCount(), 1);
    }
};

int main(int argc, char** argv)
{
    return TestSupport::runSuiteOrProbe<TestKeychain>(argc, argv, kProbeVariable, runProbe);
}

#include "tst_keychain.moc"

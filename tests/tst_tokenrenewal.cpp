#include "FakeGraph.h"
#include "desktop/Keychain.h"
#include "store/Store.h"
#include "store/TokenRenewal.h"
#include "support/Async.h"
#include "support/FixedClock.h"
#include "support/GraphFixture.h"
#include "support/Keyring.h"
#include "support/TestEnvironment.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <QSettings>
#include <QTest>

using TestSupport::await;

namespace {

const QString kOld = QStringLiteral("IGAAold-token");
const QString kNew = QStringLiteral("IGAAnew-token");

QSettings settings()
{
    return QSettings(QStringLiteral("Tallywick"), QStringLiteral("Tallywick"));
}

QJsonObject refreshScenario(int status, const QJsonObject& body)
{
    QJsonObject route = TestSupport::route("instagram", "/refresh_access_token", body, status);
    return {{"routes", QJsonArray{route}}};
}

} // namespace

class TokenRenewalTest : public QObject {
    Q_OBJECT

    FakeGraph* m_server = nullptr;
    const QDateTime m_now = QDateTime(QDate(2026, 12, 16), QTime(12, 0), Qt::UTC);

private Q_SLOTS:
    void initTestCase()
    {
        TestSupport::requireIsolatedHome();
        m_server = new FakeGraph({}, this);
        QVERIFY(TestSupport::serve(*m_server));
    }

    void init()
    {
        m_server->setScenario(refreshScenario(200, {{"access_token", kNew}, {"expires_in", 5183944}}));
        m_server->clearRequests();
        QVERIFY(await(Keychain::save(kOld)));
        settings().remove("tokenRefreshedAt");
    }

    void dueAfterMoreThanAWeek_data()
    {
        QTest::addColumn<QVariant>("recorded");
        QTest::addColumn<bool>("renewed");
        QTest::newRow("604801 s old") << QVariant(m_now.addSecs(-604801)) << true;
        QTest::newRow("exactly 604800 s old") << QVariant(m_now.addSecs(-604800)) << false;
        QTest::newRow("an hour old") << QVariant(m_now.addSecs(-3600)) << false;
        // A clock set wrong or a restored backup must not hold renewal off until the token expires.
        QTest::newRow("a second ahead") << QVariant(m_now.addSecs(1)) << true;
        QTest::newRow("a year ahead") << QVariant(m_now.addDays(365)) << true;
        QTest::newRow("never recorded") << QVariant() << true;
        QTest::newRow("not a date") << QVariant("last tuesday") << true;
        QTest::newRow("text that reads like a date")
            << QVariant(m_now.addSecs(-3600).toString(Qt::ISODate)) << true;
    }
    void dueAfterMoreThanAWeek()
    {
        QFETCH(QVariant, recorded);
        QFETCH(bool, renewed);
        if (recorded.isValid())
            settings().setValue("tokenRefreshedAt", recorded);

        const TestSupport::FixedClock clock(m_now.addSecs(7));
        const QString used = await(TokenRenewal::refreshTokenIfDue(kOld, m_now));
        QCOMPARE(used, renewed ? kNew : kOld);
        QCOMPARE(m_server->requests().size(), renewed ? 1 : 0);
        QCOMPARE(await(Keychain::load()), std::optional(renewed ? kNew : kOld));
        if (renewed) {
            const FakeGraph::Request request = m_server->requests().first();
            QCOMPARE(request.path, QString("/refresh_access_token"));
            QCOMPARE(request.value("grant_type"), QString("ig_refresh_token"));
            QCOMPARE(request.value("access_token"), kOld);
            QCOMPARE(settings().value("tokenRefreshedAt").toDateTime(), clock.time());
        } else {
            QCOMPARE(settings().value("tokenRefreshedAt"), recorded);
        }
    }

    void failureKeepsTheOldTokenAndClock_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QJsonObject>("body");
        QTest::newRow("error body") << 400 << QJsonObject{{"error", QJsonObject{{"message", "nope"}}}};
        QTest::newRow("no token in the answer") << 200 << QJsonObject{{"expires_in", 1}};
    }
    void failureKeepsTheOldTokenAndClock()
    {
        QFETCH(int, status);
        QFETCH(QJsonObject, body);
        m_server->setScenario(refreshScenario(status, body));
        const QDateTime old = m_now.addDays(-30);
        settings().setValue("tokenRefreshedAt", old);

        QCOMPARE(await(TokenRenewal::refreshTokenIfDue(kOld, m_now)), kOld);
        QCOMPARE(await(Keychain::load()), std::optional(kOld));
        QCOMPARE(settings().value("tokenRefreshedAt").toDateTime(), old);
        // Still due, so the next refresh tries again.
        QCOMPARE(await(TokenRenewal::refreshTokenIfDue(kOld, m_now)), kOld);
        QCOMPARE(m_server->requests().size(), 2);
    }

    // A renewed token goes into every request and the keyring: one that a user could not pipe to
    // --with-token must not replace the good one (every later request would fail).
    void unusableRenewalKeepsTheToken_data()
    {
        QTest::addColumn<QJsonValue>("answer"); // an object is sent as JSON, text as it is
        const auto token = [](const QString& value) { return QJsonObject{{"access_token", value}}; };
        QTest::newRow("two lines") << QJsonValue(token(kNew + "\n" + kNew));
        QTest::newRow("CR between two") << QJsonValue(token(kNew + "\r" + kNew));
        QTest::newRow("1 MiB") << QJsonValue(token(kNew + QString(1024 * 1024, u'x')));
        QTest::newRow("just over 64 KiB") << QJsonValue(token(kNew + QString(64 * 1024, u'x')));
        QTest::newRow("NUL inside") << QJsonValue(token(kNew + QChar(u'\0') + "x"));
        QTest::newRow("lone surrogate") << QJsonValue(QStringLiteral(R"({"access_token":"IGAA\ud800x"})"));
    }
    void unusableRenewalKeepsTheToken()
    {
        QFETCH(QJsonValue, answer);
        QJsonObject route = TestSupport::route("instagram", "/refresh_access_token", answer);
        m_server->setScenario({{"routes", QJsonArray{route}}});
        const QDateTime old = m_now.addDays(-30);
        settings().setValue("tokenRefreshedAt", old);

        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("renewed token is no usable token"));
        QCOMPARE(await(TokenRenewal::refreshTokenIfDue(kOld, m_now)), kOld);
        QCOMPARE(m_server->requests().size(), 1);
        QCOMPARE(await(Keychain::load()), std::optional(kOld));
        // Still due: the next refresh asks again.
        QCOMPARE(settings().value("tokenRefreshedAt").toDateTime(), old);
    }

    // What --with-token would store is stored: blank lines and spaces around the token go.
    void renewedTokenIsTrimmed()
    {
        m_server->setScenario(refreshScenario(200, {{"access_token", "\n  " + kNew + " \r\n"}}));
        QCOMPARE(await(TokenRenewal::refreshTokenIfDue(kOld, m_now)), kNew);
        QCOMPARE(await(Keychain::load()), std::optional(kNew));
    }

    void signedOutMeanwhileStoresNothing()
    {
        // The token was replaced while the exchange ran: the renewed old token must not come back.
        QVERIFY(await(Keychain::save("EAAsomeone-else")));
        QCOMPARE(await(TokenRenewal::refreshTokenIfDue(kOld, m_now)), kNew);
        QCOMPARE(await(Keychain::load()), std::optional<QString>("EAAsomeone-else"));
        QVERIFY(!settings().contains("tokenRefreshedAt"));
    }

    // A sign-out that reaches the keyring while the renewal is asking it goes after the renewed
    // token is stored, never between the look and the store, where the old account came back.
    void signOutQueuedBehindTheRenewalStays()
    {
        TestSupport::KeyringHold hold;
        const QObject scope; // the connection ends with the hold
        connect(m_server, &FakeGraph::requested, &scope, [&hold] { hold.arm(); });
        QCoro::Task<QString> renewal = TokenRenewal::refreshTokenIfDue(kOld, m_now);
        QTRY_VERIFY(hold.isHeld());
        QCoro::Task<Keychain::Change> signOut = Keychain::remove();
        hold.release();

        QCOMPARE(await(std::move(renewal)), kNew);
        QVERIFY(await(std::move(signOut)));
        QCOMPARE(await(Keychain::load()), std::nullopt);
    }

    // The same through the store: the sign-out's own refresh shows the demo posts, and the
    // account of the renewed token stays away.
    void signOutDuringARefreshsRenewalShowsTheDemo()
    {
        m_server->setScenario(
            FakeGraph::loadScenario(TALLYWICK_SOURCE_DIR "/tools/fakegraph/scenarios/sample-40.json"));
        settings().setValue("igUserID", "17841400000000999");
        TestSupport::KeyringHold hold;
        const QObject scope;
        connect(m_server, &FakeGraph::requested, &scope, [&hold](const QString& path) {
            if (path.endsWith(u"/refresh_access_token"))
                hold.arm();
        });
        Store store(false);
        QCoro::Task<void> refresh = store.refresh();
        QTRY_VERIFY(hold.isHeld());
        QCoro::Task<bool> signOut = store.signOut();
        hold.release();

        QVERIFY(await(std::move(signOut)));
        await(std::move(refresh));
        await(store.refresh());
        QCOMPARE(await(Keychain::load()), std::nullopt);
        QVERIFY(!settings().contains("igUserID"));
        QVERIFY(store.isDemo());
        QCOMPARE(store.username(), QString("demo"));
        QVERIFY(!store.isLoading());
    }
};

QTEST_MAIN(TokenRenewalTest)
#include "tst_tokenrenewal.moc"

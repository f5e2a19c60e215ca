#include "base/DiagnosticLog.h"
#include "graph/APIError.h"
#include "graph/GraphRequests.h"
#include "graph/Http.h"
#include "graph/InstagramAPI.h"
#include "support/Async.h"
#include "support/GraphFixture.h"
#include "support/TestEnvironment.h"

#include "FakeGraph.h"

#include <QFile>
#include <QJsonArray>
#include <QNetworkAccessManager>
#include <QSettings>
#include <QTest>

using namespace InstagramAPI;
using TestSupport::await;
using TestSupport::logEntries;
using TestSupport::route;

namespace {

const QString kToken = QStringLiteral("IGQWRtoken0123456789");
const QString kInstagram = QStringLiteral("instagram");
const QString kFacebook = QStringLiteral("facebook");

QJsonObject object(std::initializer_list<std::pair<QString, QJsonValue>> members)
{
    return QJsonObject(members);
}

QJsonObject scope(const QString& name, const QJsonArray& ids)
{
    return {{QStringLiteral("scope"), name}, {QStringLiteral("target_ids"), ids}};
}

QJsonObject debugAnswer(const QJsonArray& scopes)
{
    return {{QStringLiteral("data"),
             QJsonObject{{QStringLiteral("is_valid"), true}, {QStringLiteral("granular_scopes"), scopes}}}};
}

QSettings settings()
{
    return QSettings(QStringLiteral("Tallywick"), QStringLiteral("Tallywick"));
}

QString failureMessage()
{
    return QStringLiteral("Couldn't find your Instagram account with this token. Details are in %1.")
        .arg(DiagnosticLog::pathForUser());
}

} // namespace

class ResolutionTest : public QObject {
    Q_OBJECT

    FakeGraph m_graph;
    std::optional<QString> m_remembered; // what the caller remembers from an earlier resolution

    void serve(const QJsonArray& routes) { m_graph.setScenario({{QStringLiteral("routes"), routes}}); }
    void remember(const QString& id) { m_remembered = id; }
    Resolution resolve(const QString& token) { return await(resolveAccount(token, m_remembered)); }

    QStringList requestedPaths(const QString& host) const
    {
        QStringList paths;
        for (const FakeGraph::Request& request : m_graph.requests()) {
            if (request.host == host)
                paths.append(request.path);
        }
        return paths;
    }

private Q_SLOTS:
    void initTestCase()
    {
        TestSupport::requireIsolatedHome();
        QVERIFY(TestSupport::serve(m_graph));
    }

    void init()
    {
        TestSupport::resetGraph(m_graph);
        m_remembered.reset();
    }

    void instagramTokenNeedsOneRequest()
    {
        remember(QStringLiteral("kept"));
        serve({route(kInstagram, QStringLiteral("/v24.0/me"),
                     object({{QStringLiteral("user_id"), QStringLiteral("1784")},
                             {QStringLiteral("username"), QStringLiteral("creator")}}))});
        const Resolution account = resolve(kToken);

        QCOMPARE(IGAccount(account),
                 (IGAccount{instagramRoot(), QStringLiteral("me"), QStringLiteral("creator"), kToken}));
        QCOMPARE(m_graph.requests().size(), 1);
        QCOMPARE(m_graph.requestCount(kFacebook), 0);
        const FakeGraph::Request request = m_graph.requests().first();
        QCOMPARE(request.value(QStringLiteral("fields")), QStringLiteral("user_id,username"));
        QCOMPARE(request.value(QStringLiteral("access_token")), kToken);
        QCOMPARE(account.learnedID, std::nullopt);
        QCOMPARE(logEntries().size(), 2);
        QVERIFY(logEntries().at(1).startsWith(QStringLiteral("OK   instagram /me: ")));
    }

    void nullUsernameIsAccepted()
    {
        serve({route(kInstagram, QStringLiteral("/v24.0/me"),
                     object({{QStringLiteral("username"), QJsonValue::Null}}))});
        const Resolution account = resolve(kToken);
        QCOMPARE(account.userID, QStringLiteral("me"));
        QCOMPARE(account.username, QString());
        QCOMPARE(m_graph.requests().size(), 1);
    }

    void linkedPageAfterPagesWithout()
    {
        const QJsonArray pages{
            object({{QStringLiteral("name"), QStringLiteral("No account")}}),
            object({{QStringLiteral("name"), QStringLiteral("No id")},
                    {QStringLiteral("instagram_business_account"),
                     object({{QStringLiteral("username"), QStringLiteral("x")}})}}),
            object({{QStringLiteral("name"), QStringLiteral("Shop")},
                    {QStringLiteral("instagram_business_account"),
                     object({{QStringLiteral("id"), QStringLiteral("17841")},
                             {QStringLiteral("username"), QStringLiteral("shop")}})}}),
        };
        serve({route(kInstagram, QStringLiteral("/v24.0/me"),
                     object({{QStringLiteral("id"), QStringLiteral("1")}})),
               route(kFacebook, QStringLiteral("/v24.0/me/accounts"),
                     object({{QStringLiteral("data"), pages}}))});
        const Resolution account = resolve(kToken);

        QCOMPARE(IGAccount(account),
                 (IGAccount{facebookRoot(), QStringLiteral("17841"), QStringLiteral("shop"), kToken}));
        QCOMPARE(requestedPaths(kFacebook), QStringList{QStringLiteral("/v24.0/me/accounts")});
        const FakeGraph::Request request = m_graph.requests().last();
        QCOMPARE(request.value(QStringLiteral("fields")),
                 QStringLiteral("name,instagram_business_account{id,username}"));
        QCOMPARE(request.value(QStringLiteral("limit")), QStringLiteral("100"));
        QCOMPARE(account.learnedID, std::nullopt);
    }

    void candidatesInOrder_data()
    {
        QTest::addColumn<QJsonObject>("answerOfA");
        QTest::newRow("A without username") << object({{QStringLiteral("id"), QStringLiteral("A")}});
        QTest::newRow("A with a numeric username")
            << object({{QStringLiteral("id"), QStringLiteral("A")}, {QStringLiteral("username"), 7}});
        QTest::newRow("A failing") << object(
            {{QStringLiteral("error"), object({{QStringLiteral("message"), QStringLiteral("nope")}})}});
    }

    void candidatesInOrder()
    {
        QFETCH(QJsonObject, answerOfA);
        remember(QStringLiteral("B"));
        const QJsonArray scopes{
            scope(QStringLiteral("instagram_basic"), {QStringLiteral("A"), QStringLiteral("B")}),
            scope(QStringLiteral("pages_show_list"), {QStringLiteral("C")}),
            scope(QStringLiteral("instagram_manage_insights"), {QStringLiteral("A")})};
        serve({route(kFacebook, QStringLiteral("/v24.0/debug_token"), debugAnswer(scopes)),
               route(kFacebook, QStringLiteral("/v24.0/A"), answerOfA),
               route(kFacebook, QStringLiteral("/v24.0/B"),
                     object({{QStringLiteral("id"), QStringLiteral("B")},
                             {QStringLiteral("username"), QStringLiteral("bee")}})),
               route(kFacebook, QStringLiteral("/v24.0/C"),
                     object({{QStringLiteral("username"), QStringLiteral("sea")}}))});
        const Resolution account = resolve(kToken);

        QCOMPARE(IGAccount(account),
                 (IGAccount{facebookRoot(), QStringLiteral("B"), QStringLiteral("bee"), kToken}));
        QCOMPARE(requestedPaths(kFacebook),
                 (QStringList{QStringLiteral("/v24.0/me/accounts"), QStringLiteral("/v24.0/debug_token"),
                              QStringLiteral("/v24.0/A"), QStringLiteral("/v24.0/B")}));
        const FakeGraph::Request debug = m_graph.requests().at(2);
        QCOMPARE(debug.value(QStringLiteral("input_token")), kToken);
        QCOMPARE(debug.value(QStringLiteral("access_token")), kToken);
        QCOMPARE(m_graph.requests().at(3).value(QStringLiteral("fields")), QStringLiteral("id,username"));
        QCOMPARE(account.learnedID, std::optional<QString>("B"));
        QVERIFY(logEntries().contains(QStringLiteral(R"(OK   facebook /B: {"id":"B","username":"bee"})")));
    }

    void capitalInstagramScopeContributesNothing()
    {
        serve({route(kFacebook, QStringLiteral("/v24.0/debug_token"),
                     debugAnswer({scope(QStringLiteral("Instagram_basic"), {QStringLiteral("X")})})),
               route(kFacebook, QStringLiteral("/v24.0/X"),
                     object({{QStringLiteral("username"), QStringLiteral("x")}})),
               route(kFacebook, QStringLiteral("/v24.0/me"),
                     object({{QStringLiteral("id"), QStringLiteral("F1")},
                             {QStringLiteral("username"), QStringLiteral("fb")}}))});
        const Resolution account = resolve(kToken);

        QCOMPARE(IGAccount(account),
                 (IGAccount{facebookRoot(), QStringLiteral("F1"), QStringLiteral("fb"), kToken}));
        QVERIFY(!requestedPaths(kFacebook).contains(QStringLiteral("/v24.0/X")));
        QCOMPARE(m_graph.requests().last().value(QStringLiteral("fields")),
                 QStringLiteral("id,username,name"));
        QCOMPARE(account.learnedID, std::nullopt);
    }

    void acceptedCandidateIsRemembered()
    {
        remember(QStringLiteral("old"));
        serve({route(kFacebook, QStringLiteral("/v24.0/debug_token"),
                     debugAnswer({scope(QStringLiteral("instagram_basic"), {QStringLiteral("D")})})),
               route(kFacebook, QStringLiteral("/v24.0/D"),
                     object({{QStringLiteral("username"), QStringLiteral("dee")}}))});
        const Resolution account = resolve(kToken);
        QCOMPARE(account.userID, QStringLiteral("D"));
        QCOMPARE(account.learnedID, std::optional<QString>("D"));
        QVERIFY(!requestedPaths(kFacebook).contains(QStringLiteral("/v24.0/old")));
    }

    // The client keeps nothing of its own: only the id it is handed is tried, and the settings
    // stay as they were whatever it finds.
    void rememberedIdIsTheCallersOnly()
    {
        settings().setValue(QStringLiteral("igUserID"), QStringLiteral("S"));
        serve({route(kFacebook, QStringLiteral("/v24.0/debug_token"),
                     debugAnswer({scope(QStringLiteral("instagram_basic"), {QStringLiteral("D")})})),
               route(kFacebook, QStringLiteral("/v24.0/D"),
                     object({{QStringLiteral("username"), QStringLiteral("dee")}})),
               route(kFacebook, QStringLiteral("/v24.0/S"),
                     object({{QStringLiteral("username"), QStringLiteral("ess")}}))});
        const Resolution found = resolve(kToken);
        QCOMPARE(found.learnedID, std::optional<QString>("D"));
        QCOMPARE(settings().value(QStringLiteral("igUserID")), QVariant(QStringLiteral("S")));

        m_graph.clearRequests();
        serve({});
        QVERIFY_THROWS_EXCEPTION(APIError, resolve(kToken));
        QVERIFY(!requestedPaths(kFacebook).contains(QStringLiteral("/v24.0/S")));
        settings().remove(QStringLiteral("igUserID"));
    }

    void rememberedIdIsOneSegment()
    {
        remember(QStringLiteral("../me"));
        serve({});
        QVERIFY_THROWS_EXCEPTION(APIError, resolve(kToken));
        QVERIFY(requestedPaths(kFacebook).contains(QStringLiteral("/v24.0/..%2Fme")));
        QVERIFY(logEntries().contains(QStringLiteral(
            "FAIL facebook /../me: Unsupported get request. Please read the Graph API documentation")));
    }

    void everyStepFailing()
    {
        serve({});
        try {
            resolve(kToken);
            QFAIL("resolution should fail");
        } catch (const APIError& error) {
            QCOMPARE(error.message, failureMessage());
        }
        const QStringList entries = logEntries();
        const QStringList labels{QStringLiteral("--- resolving account (token type IGQ..., length 20)"),
                                 QStringLiteral("FAIL instagram /me: "),
                                 QStringLiteral("FAIL facebook /me/accounts: "),
                                 QStringLiteral("FAIL facebook /debug_token: "),
                                 QStringLiteral("FAIL facebook /me: "),
                                 QStringLiteral("FAIL facebook /me/permissions: ")};
        QCOMPARE(entries.size(), labels.size());
        for (qsizetype i = 0; i < labels.size(); ++i)
            QVERIFY2(entries.at(i).startsWith(labels.at(i)), qPrintable(entries.at(i)));
        QCOMPARE(m_graph.requests().size(), 5);
    }

    void tokenTypeLine_data()
    {
        QTest::addColumn<QString>("token");
        QTest::addColumn<QString>("line");
        QTest::newRow("two characters")
            << QStringLiteral("ab") << QStringLiteral("--- resolving account (token type ab..., length 2)");
        QTest::newRow("placeholder-like start")
            << QStringLiteral("%2%1token")
            << QStringLiteral("--- resolving account (token type %2%..., length 9)");
    }

    void tokenTypeLine()
    {
        QFETCH(QString, token);
        serve({});
        QVERIFY_THROWS_EXCEPTION(APIError, resolve(token));
        QTEST(logEntries().first(), "line");
    }

    // Transport failures, echoing error messages and echoing answers: the token reaches neither
    // the log nor the error.
    void tokenNeverLogged()
    {
        QJsonObject silent = route(kInstagram, QStringLiteral("/v24.0/me"), QJsonObject());
        silent.insert(QStringLiteral("hang"), true);
        QJsonObject huge = route(kFacebook, QStringLiteral("/v24.0/me/accounts"), QJsonObject());
        huge.remove(QStringLiteral("body"));
        huge.insert(QStringLiteral("bodyBytes"), 17 * 1024 * 1024);
        const QString echo = QStringLiteral("Invalid token %1 (access_token=%1)").arg(kToken);
        remember(QStringLiteral("R"));
        serve({silent, huge,
               route(kFacebook, QStringLiteral("/v24.0/debug_token"),
                     object({{QStringLiteral("data"), object({{QStringLiteral("input_token"), kToken}})}})),
               route(kFacebook, QStringLiteral("/v24.0/R"),
                     object({{QStringLiteral("error"), object({{QStringLiteral("message"), echo}})}}), 400),
               route(kFacebook, QStringLiteral("/v24.0/me"), object({{QStringLiteral("name"), kToken}})),
               route(kFacebook, QStringLiteral("/v24.0/me/permissions"),
                     QStringLiteral("denied for ") + kToken, 403)});
        Http::network().setTransferTimeout(300);
        auto restore = qScopeGuard([] { Http::network().setTransferTimeout(60'000); });

        // A probe without an answer makes it a failure of the network.
        try {
            resolve(kToken);
            QFAIL("resolution should fail");
        } catch (const TransportError& error) {
            QVERIFY(error.noAnswer);
            QVERIFY(!error.description.contains(kToken));
        }
        DiagnosticLog::flush();
        QFile file(DiagnosticLog::path());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray log = file.readAll();
        QVERIFY2(!log.contains(kToken.toUtf8()), log.constData());
        QVERIFY2(!log.contains(kToken.left(10).toUtf8()), log.constData());
        QVERIFY(log.contains("FAIL instagram /me: The request timed out"));
        QVERIFY(log.contains("FAIL facebook /R: Invalid token [redacted]"));
    }

    // A page's own token in an answer, and the user's token echoed percent-encoded.
    void secretsInAnswersNeverLogged()
    {
        const QString token = QStringLiteral("EAAG+tok/en=0123456789");
        const QString pageToken = QStringLiteral("EAApage-secret-9876543210");
        const QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(token));
        serve({route(kInstagram, QStringLiteral("/v24.0/me"),
                     object({{QStringLiteral("error"),
                              object({{QStringLiteral("message"),
                                       QStringLiteral("Bad token in /me?access_token=%1 and %2")
                                           .arg(encoded, encoded.toLower())}})}}),
                     400),
               route(kFacebook, QStringLiteral("/v24.0/me/accounts"),
                     object({{QStringLiteral("data"),
                              QJsonArray{object({{QStringLiteral("id"), QStringLiteral("P1")},
                                                 {QStringLiteral("name"), QStringLiteral("Page")},
                                                 {QStringLiteral("access_token"), pageToken}})}}}))});
        try {
            resolve(token);
        } catch (const APIError&) {
        }
        DiagnosticLog::flush();
        QFile file(DiagnosticLog::path());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray log = file.readAll();
        QVERIFY2(log.contains("\"access_token\":\"[redacted]\""), log.constData());
        for (const QString& secret : {token, pageToken, encoded, encoded.toLower()})
            QVERIFY2(!log.contains(secret.toUtf8()), log.constData());
    }
};

QTEST_MAIN(ResolutionTest)
#include "tst_resolution.moc"

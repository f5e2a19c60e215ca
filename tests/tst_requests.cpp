/*
 * Tests the Graph API calls, the HTTP layer below them and the diagnostic log against servers on
 * the loopback address and files in the test's home. Most Graph cases install one route in the
 * shared fake, fetch it, and then check the result or exception, the requests the fake recorded
 * and the lines logged. init() runs before each test and each data row, and the tests count on
 * starting with no recorded requests. The network manager, the clock, the environment and the
 * writer thread are shared by the whole process, so a test that changes one puts it back before
 * the next. Log checks need a flush first, as lines are written on another thread.
 */
#include "base/Clock.h"
#include "base/DiagnosticLog.h"
#include "base/WriterThread.h"
#include "graph/APIError.h"
#include "graph/GraphRequests.h"
#include "graph/Http.h"
#include "graph/InstagramAPI.h"
#include "support/Async.h"
#include "support/GraphFixture.h"
#include "support/ImageServer.h"
#include "support/TestEnvironment.h"
#include "support/TlsFront.h"

#include "FakeGraph.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QJsonArray>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSemaphore>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

#include <memory>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Lets the enum be a data column, which QTest stores as a QVariant; errorKinds() fetches it by
// this type.
Q_DECLARE_METATYPE(APIError::Kind)

using namespace InstagramAPI;
using TestSupport::await;
using TestSupport::logEntries;
using TestSupport::route;

namespace {

// Keeps the writer thread in a job of its own until it goes out of scope.
class BusyWriter {
public:
    // Returns only once the job is running, so the writer is known to be occupied and not merely
    // about to be. It must not be constructed on the writer thread, which would then wait for a
    // job that it has to run itself.
    BusyWriter()
    {
        // Shared with the job because release() may still be executing there when the constructor
        // has already returned and dropped its own reference.
        auto started = std::make_shared<QSemaphore>();
        WriterThread::run([started, done = m_done] {
            started->release();
            done->acquire();
        });
        started->acquire();
    }
    // Lets the job end but does not wait for it. Code after the scope still needs a flush or
    // finish before it looks at the file.
    ~BusyWriter() { m_done->release(); }
    // A copy would share the semaphore and free the writer as soon as either object went away.
    BusyWriter(const BusyWriter&) = delete;
    BusyWriter& operator=(const BusyWriter&) = delete;

private:
    // Initialised before the constructor's body runs, so the job captures a valid pointer. Sharing
    // it keeps the semaphore alive while the job is still inside acquire().
    std::shared_ptr<QSemaphore> m_done = std::make_shared<QSemaphore>();
};

// The log's entries as the file holds them now, without waiting for the writer thread.
QStringList entriesOnDisk()
{
    // A missing file reads as no entries, so an empty list also covers a log that has not been
    // created.
    QFile file(DiagnosticLog::path());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList entries;
    // Drops the time stamp, which ends at the first space: "2026-03-01T09:30:00Z caller" becomes
    // "caller". Later spaces stay in the entry.
    for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts))
        entries.append(line.section(u' ', 1));
    return entries;
}

} // namespace

// One fake Graph server lives as long as the suite, and tests replace its scenario. Cases that
// need control over raw bytes, connections or TLS start a server of their own.
class RequestsTest : public QObject {
    Q_OBJECT

    FakeGraph m_graph;

    // Replaces the whole scenario, so the given answer is the one route left. The address returned
    // fits answers routed at /v24.0/case; refreshToken() uses another path and ignores it.
    QString serve(const QJsonObject& answer)
    {
        m_graph.setScenario({{QStringLiteral("routes"), QJsonArray{answer}}});
        return instagramRoot() + QStringLiteral("/case");
    }

private Q_SLOTS:
    void initTestCase()
    {
        TestSupport::requireIsolatedHome();
        // Qualified because the member serve() hides the helper of the same name.
        QVERIFY(TestSupport::serve(m_graph));
    }

    void init() { TestSupport::resetGraph(m_graph); }

    void getAnswers_data()
    {
        // The rows fix the order of the rules. An error object fails at any status and its text
        // message wins; without one, a status from 400 up fails. Other answers succeed, and a body
        // that is not a JSON object counts as an empty one.
        QTest::addColumn<QJsonObject>("answer");
        QTest::addColumn<QString>("error"); // empty: success
        QTest::addColumn<QJsonObject>("result");

        const QString path = QStringLiteral("/v24.0/case");
        const auto error = [](const QJsonValue& inner) {
            return QJsonObject{{QStringLiteral("error"), inner}};
        };
        const QJsonObject plain{{QStringLiteral("name"), QStringLiteral("creator")}};
        QJsonObject html =
            route(QStringLiteral("instagram"), path, QStringLiteral("<html>Bad gateway</html>"), 502);
        html.insert(QStringLiteral("contentType"), QStringLiteral("text/html"));

        QTest::newRow("200 with an error object")
            << route(QStringLiteral("instagram"), path,
                     error(QJsonObject{
                         {QStringLiteral("message"), QStringLiteral("Invalid OAuth access token.")}}))
            << QStringLiteral("Invalid OAuth access token.") << QJsonObject();
        // The message is a number, so it cannot be shown. The general text replaces it, and not
        // the HTTP status, because an error object was present.
        QTest::newRow("400 with an error object without text message")
            << route(QStringLiteral("instagram"), path, error(QJsonObject{{QStringLiteral("message"), 17}}),
                     400)
            << QStringLiteral("Instagram returned an error") << QJsonObject();
        QTest::newRow("500 whose error message wins over the status")
            << route(QStringLiteral("instagram"), path,
                     error(QJsonObject{{QStringLiteral("message"), QStringLiteral("Try later")}}), 500)
            << QStringLiteral("Try later") << QJsonObject();
        QTest::newRow("502 with an HTML page")
            << html << QStringLiteral("Instagram returned HTTP 502") << QJsonObject();
        // Unlike the 502 above, a page with status 200 is no failure: there is simply nothing to
        // read in it.
        QTest::newRow("200 with an HTML page")
            << route(QStringLiteral("instagram"), path, QStringLiteral("<html>hi</html>")) << QString()
            << QJsonObject();
        QTest::newRow("200 with an empty body")
            << route(QStringLiteral("instagram"), path, QString()) << QString() << QJsonObject();
        QTest::newRow("200 with a JSON array")
            << route(QStringLiteral("instagram"), path, QJsonArray{1, 2}) << QString() << QJsonObject();
        // Only an object under "error" marks a failure; a text there is passed on to the caller as
        // ordinary data.
        QTest::newRow("200 whose error member is text")
            << route(QStringLiteral("instagram"), path, error(QStringLiteral("nope"))) << QString()
            << error(QStringLiteral("nope"));
        // This row and the next send the same body on both sides of the boundary: 399 returns it,
        // 400 throws it away and reports the status.
        QTest::newRow("399 is a success")
            << route(QStringLiteral("instagram"), path, plain, 399) << QString() << plain;
        QTest::newRow("400 with the same body fails")
            << route(QStringLiteral("instagram"), path, plain, 400)
            << QStringLiteral("Instagram returned HTTP 400") << QJsonObject();
    }

    void getAnswers()
    {
        QFETCH(QJsonObject, answer);
        QFETCH(QString, error);
        QFETCH(QJsonObject, result);

        const QString address = serve(answer);
        try {
            const QJsonObject object = await(get(address, {}));
            // Reached only when get() returned, so a row that expects an error fails here.
            QVERIFY2(error.isEmpty(), "the request should have failed");
            QCOMPARE(object, result);
        } catch (const APIError& failure) {
            // In a row that expects success `error` is empty, so an unexpected failure shows up as
            // its message compared with nothing.
            QCOMPARE(failure.message, error);
        }
        QVERIFY(logEntries().isEmpty()); // get itself never logs
    }

    // What an error answer says went wrong, from its status and Graph API codes; the message
    // stays the server's own.
    void errorKinds_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<APIError::Kind>("kind");
        // Wraps the given members in an error object. For `"code":102` the body is
        // `{"error":{"message":"m","code":102}}`.
        const auto graph = [](const QByteArray& members) {
            return R"({"error":{"message":"m",)" + members + "}}";
        };
        QTest::newRow("invalid token")
            << 400 << graph(R"("type":"OAuthException","code":190)") << APIError::Kind::tokenRefused;
        QTest::newRow("session invalid") << 400 << graph(R"("code":102)") << APIError::Kind::tokenRefused;
        // The same code 190 as in the first row; the subcode alone turns a refused token into an
        // expired one.
        QTest::newRow("expired subcode")
            << 400 << graph(R"("code":190,"error_subcode":463)") << APIError::Kind::tokenExpired;
        QTest::newRow("code as text is no code") << 400 << graph(R"("code":"190")") << APIError::Kind::other;
        // The type does not decide. With code 100 an OAuthException says nothing about the token,
        // and treating it as a refusal would misread other failed calls.
        QTest::newRow("OAuthException alone")
            << 400 << graph(R"("type":"OAuthException","code":100)") << APIError::Kind::other;
        // These limits arrive with status 400, so they can be told from other failures by their
        // code only.
        QTest::newRow("app limit") << 400 << graph(R"("code":4)") << APIError::Kind::rateLimited;
        QTest::newRow("user limit") << 400 << graph(R"("code":17)") << APIError::Kind::rateLimited;
        QTest::newRow("page limit") << 400 << graph(R"("code":32)") << APIError::Kind::rateLimited;
        QTest::newRow("hourly limit") << 400 << graph(R"("code":613)") << APIError::Kind::rateLimited;
        QTest::newRow("business limit") << 400 << graph(R"("code":80004)") << APIError::Kind::rateLimited;
        // The opposite case: with no body to hold a code, the status has to be enough.
        QTest::newRow("429 without a body") << 429 << QByteArray() << APIError::Kind::rateLimited;
        QTest::newRow("500") << 500 << QByteArray("<html>") << APIError::Kind::other;
    }

    void errorKinds()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(APIError::Kind, kind);
        try {
            // Parses the answer directly, without a server, so a row needs nothing but a status
            // and bytes.
            readAnswer(status, body, {});
            QFAIL("the answer should have failed");
        } catch (const APIError& error) {
            QCOMPARE(error.kind, kind);
        }
    }

    void parametersAreQueryComponents()
    {
        const QString address =
            serve(route(QStringLiteral("instagram"), QStringLiteral("/v24.0/case"), QJsonObject()));
        // The second value holds the characters that have a meaning in a query, and text that
        // looks like an escape. Sent unescaped, `&` would begin another item, `#` would end the
        // query and `%41` would arrive as `A`.
        const Parameters parameters{
            {QStringLiteral("fields"), QStringLiteral("name,instagram_business_account{id,username}")},
            {QStringLiteral("odd"), QStringLiteral("a+b&c=d %41 é#")}};
        await(get(address, parameters));

        QCOMPARE(m_graph.requests().size(), 1);
        const FakeGraph::Request request = m_graph.requests().first();
        QCOMPARE(request.path, QStringLiteral("/v24.0/case"));
        // Two items prove that no value was split at its own `&`.
        QCOMPARE(request.query.queryItems().size(), 2);
        for (auto it = parameters.begin(); it != parameters.end(); ++it)
            QCOMPARE(request.value(it.key()), it.value());
    }

    void idsAreOnePathSegment_data()
    {
        // An id is data, so its delimiters must not shape the address. Unescaped, `../me` would
        // climb to another resource and `1?x=2` would cut off /insights and move it into the
        // query.
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("segment"); // as sent
        QTest::newRow("parent and slash") << QStringLiteral("../me") << QStringLiteral("..%2Fme");
        QTest::newRow("query") << QStringLiteral("1?x=2") << QStringLiteral("1%3Fx%3D2");
        QTest::newRow("fragment") << QStringLiteral("1#x") << QStringLiteral("1%23x");
        // The percent sign itself is escaped, so the server decodes the id back to `%41` and not
        // to `A`.
        QTest::newRow("percent") << QStringLiteral("%41") << QStringLiteral("%2541");
        QTest::newRow("space and non-ASCII") << QStringLiteral("a é") << QStringLiteral("a%20%C3%A9");
        QTest::newRow("plain") << QStringLiteral("17841400000000001") << QStringLiteral("17841400000000001");
    }

    void idsAreOnePathSegment()
    {
        QFETCH(QString, id);
        QFETCH(QString, segment);
        // With no routes the fake answers with an error, which is expected; the request is
        // recorded all the same.
        m_graph.setScenario({});
        try {
            await(get(endpoint(instagramRoot(), {id}) + QStringLiteral("/insights"), {}));
        } catch (const APIError&) {
            // The fake knows no such media; only the path matters here.
        }
        QCOMPARE(m_graph.requests().size(), 1);
        // The path is compared as it was sent, still escaped. A decoded path could not tell an
        // escaped slash from a real one.
        QCOMPARE(m_graph.requests().first().path,
                 QStringLiteral("/v24.0/") + segment + QStringLiteral("/insights"));
        QVERIFY(m_graph.requests().first().query.isEmpty());
    }

    void idsThatCannotBeASegment_data()
    {
        // Escaping cannot help these ids. Dots need no escape, and a dot segment is resolved away
        // in a URL, while an empty id leaves no segment at all. So they must fail before anything
        // is sent.
        QTest::addColumn<QString>("id");
        QTest::newRow("empty") << QString();
        QTest::newRow("dot") << QStringLiteral(".");
        QTest::newRow("dot dot") << QStringLiteral("..");
    }

    void idsThatCannotBeASegment()
    {
        QFETCH(QString, id);
        QVERIFY_THROWS_EXCEPTION(
            TransportError, await(get(endpoint(instagramRoot(), {id}) + QStringLiteral("/insights"), {})));
        // The failure came from the address itself: the server never saw a request.
        QVERIFY(m_graph.requests().isEmpty());
    }

    void hostSettings_data()
    {
        QTest::addColumn<QByteArray>("instagram");
        QTest::addColumn<QByteArray>("facebook");
        QTest::addColumn<QString>("instagramRoot");
        QTest::addColumn<QString>("facebookRoot");
        // Empty variables mean the public hosts. The version is appended to whatever root is set.
        QTest::newRow("defaults") << QByteArray() << QByteArray()
                                  << QStringLiteral("https://graph.instagram.com/v24.0")
                                  << QStringLiteral("https://graph.facebook.com/v24.0");
        // One root ends in a slash and the other does not; neither result may contain a double
        // slash before the version.
        QTest::newRow("trailing slash")
            << QByteArray("http://127.0.0.1:9/ig/") << QByteArray("http://127.0.0.1:9/fb")
            << QStringLiteral("http://127.0.0.1:9/ig/v24.0") << QStringLiteral("http://127.0.0.1:9/fb/v24.0");
    }

    void hostSettings()
    {
        QFETCH(QByteArray, instagram);
        QFETCH(QByteArray, facebook);
        qputenv("TALLYWICK_INSTAGRAM_GRAPH_URL", instagram);
        qputenv("TALLYWICK_FACEBOOK_GRAPH_URL", facebook);
        // Both roots are read before the fake's addresses are put back, and compared only
        // afterwards. A failing QTEST returns at once and would otherwise leave the wrong hosts
        // set for later tests.
        const QString igRoot = instagramRoot(), fbRoot = facebookRoot();
        m_graph.exportEnvironment();
        QTEST(igRoot, "instagramRoot");
        QTEST(fbRoot, "facebookRoot");
    }

    void attemptLogsWithoutPaging()
    {
        // The paging member is left out of the log line only; the caller still gets the complete
        // object, as the two comparisons below show.
        const QJsonObject body{
            {QStringLiteral("data"), QJsonArray{QJsonObject{{QStringLiteral("id"), QStringLiteral("1")}}}},
            {QStringLiteral("paging"),
             QJsonObject{{QStringLiteral("next"), QStringLiteral("http://x/next")}}}};
        const QString address =
            serve(route(QStringLiteral("instagram"), QStringLiteral("/v24.0/case"), body));
        const auto object = await(attempt(QStringLiteral("instagram /case"), address, {}));
        QCOMPARE(object, std::optional(body));
        // "OK" is padded to the width of "FAIL", so the labels line up.
        QCOMPARE(logEntries(), QStringList{QStringLiteral(R"(OK   instagram /case: {"data":[{"id":"1"}]})")});
    }

    void attemptFailingLogsOneLine()
    {
        const QString address =
            serve(route(QStringLiteral("instagram"), QStringLiteral("/v24.0/case"), QJsonObject(), 400));
        // attempt() turns the exception into an empty optional. The label is the caller's own
        // text: the line says /me although the request went to /case.
        QCOMPARE(await(attempt(QStringLiteral("instagram /me"), address, {})), std::nullopt);
        QCOMPARE(logEntries(),
                 QStringList{QStringLiteral("FAIL instagram /me: Instagram returned HTTP 400")});
    }

    void transportFailures()
    {
        // A port that nobody listens on any more.
        QTcpServer closed;
        // Listening without a port makes the system pick a free one; once the server has closed,
        // connections to it are refused.
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        // The port must be read while the server still listens, because a closed server reports 0.
        const QString refused = QStringLiteral("http://127.0.0.1:%1/v24.0/me").arg(closed.serverPort());
        closed.close();
        try {
            await(get(refused, {}));
            QFAIL("the request should have failed");
        } catch (const TransportError& error) {
            QVERIFY(error.noAnswer); // the network's failure, told apart from a refused answer
        }

        QCOMPARE(await(attempt(QStringLiteral("instagram /me"), refused, {})), std::nullopt);
        const QStringList entries = logEntries();
        QCOMPARE(entries.size(), 1);
        QVERIFY2(entries.first().startsWith(QStringLiteral("FAIL instagram /me: ")),
                 qPrintable(entries.first()));
        // The text after the label comes from the network layer, so the test asks only that there
        // is some.
        QVERIFY(entries.first().size() > QStringLiteral("FAIL instagram /me: ").size());
    }

    void timeout()
    {
        QJsonObject silent = route(QStringLiteral("instagram"), QStringLiteral("/v24.0/case"), QJsonObject());
        silent.insert(QStringLiteral("hang"), true);
        const QString address = serve(silent);
        // The manager is shared by the process, so the short time-out holds for later requests too
        // until the guard restores it. The guard also runs when a failed check returns early.
        Http::network().setTransferTimeout(300);
        auto restore = qScopeGuard([] { Http::network().setTransferTimeout(60'000); });
        try {
            // The 10 seconds are only the test's own patience. They are far above the 300 ms, so
            // the request's time-out comes first and is what gets reported.
            await(get(address, {}), 10'000);
            QFAIL("a request without an answer should time out");
        } catch (const TransportError& error) {
            QCOMPARE(error.description, QStringLiteral("The request timed out"));
        }
    }

    // Headers arrive and then the transfer fails: a cut-off or refused answer is no answer,
    // whatever its status.
    void transferFailingAfterHeaders_data()
    {
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<bool>("close"); // else the server goes silent until the time-out
        // Announces 100 bytes and delivers 8, so the body can never be complete, whether the
        // server then hangs up or stays silent.
        const QByteArray cut = "Content-Type: application/json\r\nContent-Length: 100\r\n\r\n{\"data\":";
        QTest::newRow("connection closed mid-body") << "HTTP/1.1 200 OK\r\n" + cut << true;
        QTest::newRow("silence mid-body") << "HTTP/1.1 200 OK\r\n" + cut << false;
        QTest::newRow("silence mid-body after 302") << "HTTP/1.1 302 Found\r\n" + cut << false;
        // The address points back to itself and the server gives the same answer each time, so the
        // client's own redirect limit has to end it. The two-byte body is complete, which leaves
        // the redirects as the sole fault.
        QTest::newRow("endless redirects")
            << QByteArray("HTTP/1.1 302 Found\r\nLocation: /v24.0/me\r\nContent-Length: 2\r\n\r\n{}")
            << false;
    }

    void transferFailingAfterHeaders()
    {
        QFETCH(QByteArray, head);
        QFETCH(bool, close);
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        connect(&server, &QTcpServer::newConnection, &server, [&server, head, close] {
            while (QTcpSocket* socket = server.nextPendingConnection()) {
                // Writes fixed bytes without parsing the request. That makes answers possible
                // which break off in the middle.
                connect(socket, &QTcpSocket::readyRead, socket, [socket, head, close] {
                    socket->readAll();
                    socket->write(head);
                    if (close)
                        socket->disconnectFromHost();
                });
            }
        });
        Http::network().setTransferTimeout(300);
        // Two rows end only through the time-out, so it is shortened here and restored for the
        // tests that follow.
        auto restore = qScopeGuard([] { Http::network().setTransferTimeout(60'000); });
        const QString address = QStringLiteral("http://127.0.0.1:%1/v24.0/me").arg(server.serverPort());
        QVERIFY_THROWS_EXCEPTION(TransportError, await(get(address, {}), 10'000));
    }

    // A timed-out request must free its connection: with every connection to the host taken by a
    // silent answer, nothing else would reach that host again.
    void timedOutRequestsFreeTheirConnections()
    {
        QJsonObject silent =
            route(QStringLiteral("instagram"), QStringLiteral("/v24.0/silent"), QJsonObject());
        silent.insert(QStringLiteral("hang"), true);
        m_graph.setScenario(
            {{QStringLiteral("routes"),
              QJsonArray{silent, route(QStringLiteral("instagram"), QStringLiteral("/v24.0/case"),
                                       QJsonObject{{QStringLiteral("ok"), true}})}}});
        Http::network().setTransferTimeout(300);
        auto restore = qScopeGuard([] { Http::network().setTransferTimeout(60'000); });

        // More than the six connections a host gets, all silent, all at once.
        std::vector<QCoro::Task<QJsonObject>> pending;
        // A QCoro task starts running when it is created, so the eight requests are under way
        // together before the first is awaited.
        for (int i = 0; i < 8; ++i)
            pending.push_back(get(instagramRoot() + QStringLiteral("/silent"), {}));
        // Awaited one after another, but their time-outs run side by side, so the loop takes about
        // as long as one of them.
        for (auto& task : pending)
            QVERIFY_THROWS_EXCEPTION(TransportError, await(std::move(task), 10'000));
        // Those still queued for a connection may time out before they are sent.
        QVERIFY(m_graph.requestsEndingWith(QStringLiteral("/silent")).size() >= 6);

        // The 300 ms still apply. If the silent requests had kept their connections, these would
        // sit in the queue and time out as well.
        std::vector<QCoro::Task<QJsonObject>> later;
        for (int i = 0; i < 8; ++i)
            later.push_back(get(instagramRoot() + QStringLiteral("/case"), {}));
        for (auto& task : later)
            QCOMPARE(await(std::move(task), 10'000), (QJsonObject{{QStringLiteral("ok"), true}}));
    }

    // Once a refresh is over its kept connections close, so that nothing wakes the idle process
    // to close them later; a request still under way is left to finish on its own.
    void idleConnectionsClose()
    {
        // Before the server: its sockets still count while it deletes them.
        int accepted = 0;
        int closed = 0;
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        connect(&server, &QTcpServer::newConnection, &server, [&] {
            // One signal may stand for several waiting connections, so the queue is emptied each
            // time.
            while (QTcpSocket* socket = server.nextPendingConnection()) {
                ++accepted;
                connect(socket, &QTcpSocket::disconnected, socket, [&closed, socket] {
                    ++closed;
                    socket->deleteLater();
                });
                connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                    const bool slow = socket->readAll().contains("/slow");
                    // The delay keeps the slow request open long enough for closeIdleConnections()
                    // to be called while it is under way. Using the socket as the timer's context
                    // drops the answer if the client has gone.
                    QTimer::singleShot(slow ? 300 : 0, socket, [socket] {
                        socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n"
                                      "Content-Length: 11\r\n\r\n{\"ok\":true}");
                    });
                });
            }
        });
        const QString root = QStringLiteral("http://127.0.0.1:%1/v24.0/").arg(server.serverPort());
        const QJsonObject ok{{QStringLiteral("ok"), true}};

        QCOMPARE(await(get(root + QStringLiteral("me"), {}), 10'000), ok);
        QCOMPARE(accepted, 1);
        // Gives a connection that closes too early the time to show it; without the wait the next
        // check would pass too easily.
        QTest::qWait(50);
        QCOMPARE(closed, 0); // kept for the next request
        Http::closeIdleConnections();
        QTRY_COMPARE_WITH_TIMEOUT(closed, 1, 5'000);

        QCoro::Task<QJsonObject> slow = get(root + QStringLiteral("slow"), {});
        // A second connection proves that the first was gone and, at the same time, that the
        // request has reached the server before the next call.
        QTRY_COMPARE_WITH_TIMEOUT(accepted, 2, 5'000);
        Http::closeIdleConnections();
        QCOMPARE(await(std::move(slow), 10'000), ok);
        // Still 1: the connection in use was spared, and the request on it was answered.
        QCOMPARE(closed, 1);
        // And the next request simply opens a connection again.
        Http::closeIdleConnections();
        QCOMPARE(await(get(root + QStringLiteral("me"), {}), 10'000), ok);
        // One connection for each request: the first was closed when idle, and so was the second
        // once its answer had arrived.
        QCOMPARE(accepted, 3);
    }

    // The cap stops the transfer itself: the body is not read on behind the caller's back.
    void endlessBodyIsCutOff()
    {
        QJsonObject endless =
            route(QStringLiteral("instagram"), QStringLiteral("/v24.0/case"), QJsonObject());
        endless.insert(QStringLiteral("endless"), true);
        const QString address = serve(endless);
        // The body never ends, so this returns only if the client gives up by itself.
        QVERIFY_THROWS_EXCEPTION(TransportError, await(get(address, {}), 20'000));
        const qint64 sent = m_graph.endlessBytesSent();
        // The server must have written more than the 16 MiB limit, which shows that the failure
        // came from the cap and not from an earlier error.
        QVERIFY(sent > 16 * 1024 * 1024);
        // Until the server sees the hang-up, and all it wrote after the failure.
        QTRY_COMPARE_WITH_TIMEOUT(m_graph.endlessBodiesOpen(), 0, 10'000);
        // The server can write on for a moment, into socket buffers, before it notices the closed
        // connection. The 8 MiB allow for that, while a client that went on reading would pass
        // them.
        QVERIFY2(m_graph.endlessBytesSent() - sent < 8 * 1024 * 1024,
                 qPrintable(QString::number(m_graph.endlessBytesSent() - sent)));
    }

    void bodyOver16MiB()
    {
        QJsonObject huge = route(QStringLiteral("instagram"), QStringLiteral("/v24.0/case"), QJsonObject());
        // The size given by bodyBytes takes the place of the body that route() put in.
        huge.remove(QStringLiteral("body"));
        huge.insert(QStringLiteral("bodyBytes"), 17 * 1024 * 1024);
        try {
            await(get(serve(huge), {}));
            QFAIL("the request should have failed");
        } catch (const TransportError& error) {
            QVERIFY(!error.noAnswer); // an answer came, and was refused here
        }

        // Together with the 17 MiB above, this marks the limit as inclusive: 16 777 216 bytes are
        // still accepted.
        huge.insert(QStringLiteral("bodyBytes"), 16 * 1024 * 1024); // exactly the limit still arrives
        QCOMPARE(await(get(serve(huge), {})), QJsonObject());
    }

    void refreshToken_data()
    {
        // In these rows either `token` or `error` is set. An empty token means that the call must
        // throw, with `error` as its message.
        QTest::addColumn<QJsonObject>("answer");
        QTest::addColumn<QString>("token"); // empty: fails
        QTest::addColumn<QString>("error");

        const QString path = QStringLiteral("/refresh_access_token");
        const auto answer = [&path](const QJsonValue& body, int status = 200) {
            return route(QStringLiteral("instagram"), path, body, status);
        };
        QTest::newRow("new token") << answer(QJsonObject{
                                          {QStringLiteral("access_token"), QStringLiteral("IGnew")},
                                          {QStringLiteral("expires_in"), 5184000}})
                                   << QStringLiteral("IGnew") << QString();
        // The old token may come back unchanged and without a lifetime; both are accepted.
        QTest::newRow("same token") << answer(QJsonObject{
                                           {QStringLiteral("access_token"), QStringLiteral("IGold")}})
                                    << QStringLiteral("IGold") << QString();
        QTest::newRow("token as a number") << answer(QJsonObject{{QStringLiteral("access_token"), 42}})
                                           << QString() << QStringLiteral("No token returned");
        QTest::newRow("empty object")
            << answer(QJsonObject()) << QString() << QStringLiteral("No token returned");
        QTest::newRow("not JSON") << answer(QStringLiteral("ok")) << QString()
                                  << QStringLiteral("No token returned");
        // The server's own message is kept, where an answer without a usable token gets the
        // general text.
        QTest::newRow("error object")
            << answer(QJsonObject{{QStringLiteral("error"),
                                   QJsonObject{
                                       {QStringLiteral("message"), QStringLiteral("Session has expired")}}}},
                      400)
            << QString() << QStringLiteral("Session has expired");
        QTest::newRow("status only") << answer(QString(), 500) << QString()
                                     << QStringLiteral("Instagram returned HTTP 500");
        // Stored, a blank token would sign the user out without a word.
        QTest::newRow("empty token") << answer(QJsonObject{{QStringLiteral("access_token"), QString()}})
                                     << QString() << QStringLiteral("No token returned");
        QTest::newRow("blank token") << answer(QJsonObject{
                                            {QStringLiteral("access_token"), QStringLiteral(" \t\n")}})
                                     << QString() << QStringLiteral("No token returned");
        QTest::newRow("token is null") << answer(QJsonObject{{QStringLiteral("access_token"), QJsonValue()}})
                                       << QString() << QStringLiteral("No token returned");
    }

    void refreshToken()
    {
        QFETCH(QJsonObject, answer);
        QFETCH(QString, token);
        QFETCH(QString, error);
        // Installs the answer only; refreshToken() works out its address itself, so the returned
        // one is not needed.
        serve(answer);
        try {
            QCOMPARE(await(InstagramAPI::refreshToken(QStringLiteral("IGold"))), token);
            // In a row that should fail, returning an empty token would satisfy the comparison
            // above. This check catches it.
            QVERIFY(!token.isEmpty());
        } catch (const APIError& failure) {
            QCOMPARE(failure.message, error);
        }
        // One request in failing rows too: a refused refresh is not tried again.
        QCOMPARE(m_graph.requests().size(), 1);
        const FakeGraph::Request request = m_graph.requests().first();
        QCOMPARE(request.host, QStringLiteral("instagram"));
        // Unlike the other calls, this path carries no version.
        QCOMPARE(request.path, QStringLiteral("/refresh_access_token"));
        QCOMPARE(request.query.queryItems().size(), 2);
        QCOMPARE(request.value(QStringLiteral("grant_type")), QStringLiteral("ig_refresh_token"));
        QCOMPARE(request.value(QStringLiteral("access_token")), QStringLiteral("IGold"));
        QVERIFY(logEntries().isEmpty());
    }

    void logFileIsCreatedPrivateAndAppended()
    {
        const QString folder = QFileInfo(DiagnosticLog::path()).path();
        // Removes the folder as well, so that its permissions below are those the log gave it.
        QVERIFY(QDir(folder).removeRecursively());

        DiagnosticLog::write(QStringLiteral("first"));
        DiagnosticLog::flush();
        // Qt reports the owner's rights again as those of the current user, so 0700 appears as six
        // flags. The comparison is exact: a right for group or others would fail it.
        QCOMPARE(QFileInfo(folder).permissions() & 0x7777, QFile::ReadOwner | QFile::WriteOwner |
                                                               QFile::ExeOwner | QFile::ReadUser |
                                                               QFile::WriteUser | QFile::ExeUser);
        // The file must come out as 0600, without the execute right that its folder needs.
        QCOMPARE(QFileInfo(DiagnosticLog::path()).permissions() & 0x7777,
                 QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
        DiagnosticLog::write(QStringLiteral(R"(second: with "quotes" and spaces)"));
        // A line break inside the text would let it begin a line that looks like a real entry, so
        // breaks have to arrive escaped.
        DiagnosticLog::write(QStringLiteral("third\nFAIL forged\r"));
        DiagnosticLog::flush();

        QFile file(DiagnosticLog::path());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray content = file.readAll();
        QVERIFY(content.endsWith('\n') && !content.contains('\r'));
        // The final line break is cut off first; otherwise split() would add an empty fourth line.
        const QList<QByteArray> lines = content.chopped(1).split('\n');
        QCOMPARE(lines.size(), 3);
        static const QRegularExpression stamp(QStringLiteral(R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ $)"));
        // The stamp has 20 characters and one space follows it, so the entry's own text begins at
        // index 21.
        for (const QByteArray& line : lines)
            QVERIFY2(stamp.match(QString::fromUtf8(line.left(21))).hasMatch(), line.constData());
        QCOMPARE(lines.at(0).mid(21), QByteArray("first"));
        QCOMPARE(lines.at(1).mid(21), QByteArray(R"(second: with "quotes" and spaces)"));
        QCOMPARE(lines.at(2).mid(21), QByteArray(R"(third\nFAIL forged\r)"));
    }

    // A huge answer in an error message, logged once per refresh, must not flood the disk.
    void logEntriesAndFileAreBounded()
    {
        // Both the current and the rotated file go, so that the sizes below count only what this
        // test writes.
        QFile::remove(DiagnosticLog::path());
        QFile::remove(DiagnosticLog::path() + QStringLiteral(".1"));
        DiagnosticLog::write(QStringLiteral("FAIL instagram /me: ") + QString(15 * 1024 * 1024, u'x'));
        DiagnosticLog::flush();
        const qint64 oneEntry = QFileInfo(DiagnosticLog::path()).size();
        // 15 Mi characters shrink to less than 8 KiB, and the cut is marked at the end of the
        // entry.
        QVERIFY2(oneEntry < 8 * 1024, qPrintable(QString::number(oneEntry)));
        QVERIFY(logEntries().first().endsWith(QStringLiteral("more characters]")));

        // 1500 lines of about 4 KB come to some 6 MB, more than the 5 MiB allowed for both files
        // together. Some of them therefore have to be dropped.
        for (int i = 0; i < 1500; ++i)
            DiagnosticLog::write(QStringLiteral("line %1 ").arg(i) + QString(4000, u'y'));
        DiagnosticLog::flush();
        const qint64 current = QFileInfo(DiagnosticLog::path()).size();
        const qint64 previous = QFileInfo(DiagnosticLog::path() + QStringLiteral(".1")).size();
        // Without this, a log that never rotated could pass by losing lines in another way.
        QVERIFY(previous > 0);
        QVERIFY2(current + previous < 5 * 1024 * 1024, qPrintable(QString::number(current + previous)));
        // Room is made by giving up old lines: the newest must still be there.
        QVERIFY(logEntries().last().startsWith(QStringLiteral("line 1499 ")));
    }

    // Text from the server is shown by `cat` of the log, never obeyed: no cursor moves, no clipboard
    // writes, no line that seems to start where it does not, no text turned around.
    void logShowsControlsEscaped_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("logged");
        QTest::newRow("erase and move up")
            << QStringLiteral("a\x1b[2K\x1b[1Ab") << QStringLiteral(R"(a\x1b[2K\x1b[1Ab)");
        QTest::newRow("clipboard (OSC 52)")
            << QStringLiteral("\x1b]52;c;SGk=\x07") << QStringLiteral(R"(\x1b]52;c;SGk=\x07)");
        QTest::newRow("bell and tab") << QStringLiteral("\a\t") << QStringLiteral(R"(\x07\x09)");
        // The NUL is joined in as a character of its own, so that it is part of the string and
        // does not end it.
        QTest::newRow("NUL") << QStringLiteral("a") + QChar(u'\0') + QStringLiteral("b")
                             << QStringLiteral(R"(a\x00b)");
        // U+009B does in one character what escape and `[` do in two, so escaping U+001B alone
        // would not be enough.
        QTest::newRow("C1 controls") << QStringLiteral("\u009b2J\u0085") << QStringLiteral(R"(\x9b2J\x85)");
        QTest::newRow("line and paragraph separators")
            << QStringLiteral("a\u2028FAIL b\u2029c") << QStringLiteral(R"(a\u2028FAIL b\u2029c)");
        QTest::newRow("direction overrides") << QStringLiteral("\u202eKO   \u202c\u2066x\u2069")
                                             << QStringLiteral(R"(\u202eKO   \u202c\u2066x\u2069)");
        QTest::newRow("line breaks as before") << QStringLiteral("a\r\nb") << QStringLiteral(R"(a\r\nb)");
        // Guards against escaping too much. The joiner inside the emoji is invisible but belongs
        // to the text, right-to-left letters need no override, and quotes and a typed backslash
        // stay as they are.
        QTest::newRow("ordinary text untouched")
            << QStringLiteral(
                   "studio.k\u00f6ln \U0001F469\u200D\U0001F4BB \u05e9\u05dc\u05d5\u05dd \"q\" \\n")
            << QStringLiteral(
                   "studio.k\u00f6ln \U0001F469\u200D\U0001F4BB \u05e9\u05dc\u05d5\u05dd \"q\" \\n");
    }

    void logShowsControlsEscaped()
    {
        QFETCH(QString, text);
        QFile::remove(DiagnosticLog::path());
        DiagnosticLog::write(QStringLiteral("FAIL x: ") + text);
        DiagnosticLog::flush();

        QFile file(DiagnosticLog::path());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray content = file.readAll();
        // Whatever the text held, the file has exactly one line break, the one that ends the
        // entry.
        QCOMPARE(content.count('\n'), 1);
        QVERIFY(content.endsWith('\n'));
        QFETCH(QString, logged);
        QCOMPARE(QString::fromUtf8(content.chopped(1).mid(21)), QStringLiteral("FAIL x: ") + logged);
    }

    // Something other than a file at the log's name: the line is dropped, the app goes on at once.
    void logTakesOnlyARegularFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("FIFO without a reader") << "fifo";
        QTest::newRow("FIFO with a reader") << "fifo+reader";
        QTest::newRow("link to a dotfile") << "link";
    }

    void logTakesOnlyARegularFile()
    {
        QFETCH(QString, kind);
        const QString path = DiagnosticLog::path();
        // Lies in the isolated home that initTestCase insists on, so the file overwritten here is
        // not the user's own.
        const QString dotfile = QDir::homePath() + QStringLiteral("/.profile");
        QFile::remove(path);
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        int reader = -1;
        if (kind == QLatin1String("link")) {
            // Known contents, compared again at the end: a log that followed the link would change
            // them.
            QFile target(dotfile);
            QVERIFY(target.open(QIODevice::WriteOnly | QIODevice::Truncate));
            target.write("umask 077\n");
            target.close();
            QVERIFY(QFile::link(dotfile, path));
        } else {
            QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
            // Non-blocking, because opening a FIFO for reading would otherwise wait for a writer.
            // With a reader present a writer's open succeeds, so in this row the log cannot rely
            // on that open failing.
            if (kind.endsWith(QLatin1String("reader")))
                reader = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK);
        }

        // A blocking open of the FIFO would never let the writer thread go: the suite's time
        // limit is the guard.
        DiagnosticLog::write(QStringLiteral("FAIL forged"));
        DiagnosticLog::flush();
        if (reader >= 0) {
            char byte;
            // 0 means that no writer has the pipe open and -1 that nothing is waiting in it; a
            // positive count would be a byte of the log line.
            QVERIFY(::read(reader, &byte, 1) <= 0); // nothing went down the pipe
            ::close(reader);
        }
        if (kind == QLatin1String("link")) {
            QFile target(dotfile);
            QVERIFY(target.open(QIODevice::ReadOnly));
            QCOMPARE(target.readAll(), QByteArray("umask 077\n"));
        }
        // Clears the name again, so that later tests find no FIFO or link where the log belongs.
        QFile::remove(path);
    }

    // What an older version left readable by all is the user's alone after the next line.
    void olderLogIsTightened()
    {
        const QString path = DiagnosticLog::path();
        const QString folder = QFileInfo(path).path();
        QVERIFY(QDir().mkpath(folder));
        QFile old(path);
        // Creates the file if there is none and leaves an existing one as it is.
        QVERIFY(old.open(QIODevice::WriteOnly | QIODevice::Append));
        old.close();
        // Set outright, because the modes of newly created files depend on the umask and might
        // already be strict.
        QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0755) == 0);
        QVERIFY(::chmod(QFile::encodeName(path).constData(), 0644) == 0);

        DiagnosticLog::write(QStringLiteral("next"));
        DiagnosticLog::flush();
        // One further line must bring both back to the user alone: the folder from 0755 to 0700
        // and the file from 0644 to 0600.
        QCOMPARE(QFileInfo(folder).permissions() & 0x7777, QFile::ReadOwner | QFile::WriteOwner |
                                                               QFile::ExeOwner | QFile::ReadUser |
                                                               QFile::WriteUser | QFile::ExeUser);
        QCOMPARE(QFileInfo(path).permissions() & 0x7777,
                 QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
    }

    // The caller never waits on the disk: while the writer thread is busy the line returns at once,
    // and it reaches the file, stamped with the time of the call, only once the writer has run.
    void logIsWrittenOnTheWriterThread()
    {
        const QString folder = QFileInfo(DiagnosticLog::path()).path();
        QVERIFY(QDir(folder).removeRecursively());
        // The fixed time holds for the whole process, so the guard ends it even when a check
        // fails.
        const auto realTime = qScopeGuard([] { Clock::setFixed(std::nullopt); });
        const QDateTime called(QDate(2026, 3, 1), QTime(9, 30), Qt::UTC);
        {
            const BusyWriter busy;
            Clock::setFixed(called);
            DiagnosticLog::write(QStringLiteral("while the writer is busy"));
            // Moves the clock on an hour before the writer can run. A stamp taken on the writer
            // thread would read 10:30 instead of 09:30.
            Clock::setFixed(called.addSecs(3600));
            QVERIFY(!QFileInfo::exists(folder)); // not even the folder is made on this thread
        }
        // Has to come after the block: while the writer is held, a flush would have nothing to
        // wait for but the test itself.
        DiagnosticLog::flush();
        QFile file(DiagnosticLog::path());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("2026-03-01T09:30:00Z while the writer is busy\n"));
    }

    // Lines from a job on the writer thread and from the caller keep the order of their calls,
    // and a flush on the writer thread returns instead of waiting for itself.
    void logKeepsTheOrderOfCallsAcrossThreads()
    {
        QFile::remove(DiagnosticLog::path());
        // Two semaphores fix the order of the calls: "writer 1" comes first, the caller's line
        // follows while the job is held, and only then does the job go on.
        auto writerWrote = std::make_shared<QSemaphore>();
        auto callerWrote = std::make_shared<QSemaphore>();
        QFuture<void> job = WriterThread::run([writerWrote, callerWrote] {
            DiagnosticLog::write(QStringLiteral("writer 1"));
            writerWrote->release();
            callerWrote->acquire();
            DiagnosticLog::write(QStringLiteral("writer 2"));
            // The job occupies the very thread that a flush normally waits for, so waiting here
            // would never end.
            DiagnosticLog::flush();
            DiagnosticLog::write(QStringLiteral("writer 3"));
        });
        writerWrote->acquire();
        // Called while the job still holds the writer, and yet it has to land ahead of "writer 2",
        // which is written directly on that thread.
        DiagnosticLog::write(QStringLiteral("caller"));
        callerWrote->release();
        job.waitForFinished();
        QCOMPARE(logEntries(), QStringList({"writer 1", "caller", "writer 2", "writer 3"}));
    }

    // At exit WriterThread::finish() is all it takes: the lines queued before it, and those that
    // queued jobs write, are all in the file when it returns.
    void finishWritesEveryQueuedLine()
    {
        QFile::remove(DiagnosticLog::path());
        {
            const BusyWriter busy;
            DiagnosticLog::write(QStringLiteral("queued"));
            // This line is written when the job runs and not when it is queued. That is why it
            // comes last below, after a line whose call was made earlier.
            WriterThread::run([] { DiagnosticLog::write(QStringLiteral("from a queued job")); });
            DiagnosticLog::write(QStringLiteral("queued after the job"));
            // The writer is still held, so nothing may have reached the disk yet.
            QCOMPARE(entriesOnDisk(), QStringList());
        }
        WriterThread::finish();
        // Read straight from the file, so that it is finish() that completed the lines and no
        // flush made by the test.
        QCOMPARE(entriesOnDisk(), QStringList({"queued", "queued after the job", "from a queued job"}));
    }

    void logLocation_data()
    {
        QTest::addColumn<QByteArray>("stateHome");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("forUser");
        const QString home = QDir::homePath();
        QTest::newRow("unset") << QByteArray()
                               << home + QStringLiteral("/.local/state/Tallywick/Tallywick.log")
                               << QStringLiteral("~/.local/state/Tallywick/Tallywick.log");
        // A relative value gives the same result as an unset variable, so the log never depends on
        // the current folder.
        QTest::newRow("relative is ignored")
            << QByteArray("state") << home + QStringLiteral("/.local/state/Tallywick/Tallywick.log")
            << QStringLiteral("~/.local/state/Tallywick/Tallywick.log");
        QTest::newRow("under home") << (home + QStringLiteral("/st")).toUtf8()
                                    << home + QStringLiteral("/st/Tallywick/Tallywick.log")
                                    << QStringLiteral("~/st/Tallywick/Tallywick.log");
        // Outside the home folder there is nothing to shorten, and the text for the user is the
        // full path.
        QTest::newRow("elsewhere") << QByteArray("/var/tmp/st")
                                   << QStringLiteral("/var/tmp/st/Tallywick/Tallywick.log")
                                   << QStringLiteral("/var/tmp/st/Tallywick/Tallywick.log");
    }

    void logLocation()
    {
        QFETCH(QByteArray, stateHome);
        QString path, forUser;
        {
            // Both paths are read while the variable is set; the comparisons wait until the old
            // value is back.
            const TestSupport::ScopedEnvironment state("XDG_STATE_HOME", stateHome);
            path = DiagnosticLog::path();
            forUser = DiagnosticLog::pathForUser();
        }
        QTEST(path, "path");
        QTEST(forUser, "forUser");
    }

    void publicAddresses_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("isPublic");
        const QList<std::pair<const char*, bool>> rows{
            {"157.240.1.35", true},
            {"8.8.8.8", true},
            {"172.32.0.1", true},
            {"2a03:2880:f12f:83:face:b00c:0:25de", true},
            {"::ffff:8.8.8.8", true},
            {"64:ff9b::8.8.8.8", true},
            {"127.0.0.1", false},
            {"127.255.255.254", false},
            {"::1", false},
            {"::ffff:127.0.0.1", false},
            {"::127.0.0.1", false},
            {"0.0.0.0", false},
            {"0.1.2.3", false},
            {"::", false},
            {"10.0.0.1", false},
            {"172.16.0.1", false},
            {"172.31.255.255", false},
            {"192.168.1.1", false},
            {"::ffff:10.1.2.3", false},
            {"100.64.0.1", false},
            {"169.254.169.254", false},
            {"fe80::1", false},
            {"fd00::1", false},
            {"fc00::1", false},
            {"fec0::1", false},
            {"224.0.0.1", false},
            {"ff02::1", false},
            {"255.255.255.255", false},
            {"240.0.0.1", false},
            {"198.18.0.1", false},
            {"192.0.0.8", false},
            {"100::1", false},
            {"64:ff9b::10.0.0.1", false},
            {"64:ff9b:1::192.168.0.1", false},
            {"2002:c0a8:0101::1", false},
            {"2002:0808:0808::1", true},
        };
        for (const auto& [address, isPublic] : rows)
            QTest::newRow(address) << QString::fromLatin1(address) << isPublic;
    }

    void publicAddresses()
    {
        QFETCH(QString, address);
        const QHostAddress parsed(address);
        // A mistyped row would give a null address, and one that expects false might then pass
        // without testing anything.
        QVERIFY(!parsed.isNull());
        QTEST(Http::isPublic(parsed), "isPublic");
    }

    // A redirect is checked like the first address: out of reach, it is refused, not connected to.
    void redirectOutOfReach_data()
    {
        QTest::addColumn<QByteArray>("location");
        QTest::newRow("private network") << QByteArray("http://10.0.0.1/x");
        QTest::newRow("private network, https") << QByteArray("https://172.20.1.1/x");
        QTest::newRow("cloud metadata") << QByteArray("http://169.254.169.254/latest/meta-data/");
        QTest::newRow("IPv6 link-local") << QByteArray("https://[fe80::1]/x");
        QTest::newRow("IPv6 unique local") << QByteArray("https://[fd12:3456::1]/x");
        QTest::newRow("shared network") << QByteArray("https://100.64.0.1/x");
        // The address is public, but outside loopback the scheme has to be https as well.
        QTest::newRow("public over http") << QByteArray("http://8.8.8.8/x");
    }

    void redirectOutOfReach()
    {
        QFETCH(QByteArray, location);
        TestSupport::ImageServer server;
        server.redirect(QStringLiteral("/r"), location);
        try {
            // Loopback is within this reach, so the first request goes through and it is the
            // redirect that gets refused.
            await(Http::get(server.url(QStringLiteral("/r")),
                            Http::Limits{1024, nullptr, Http::Reach::PublicOrLoopback}));
            QFAIL("the redirect was followed");
        } catch (const TransportError& error) {
            QCOMPARE(error.description, QStringLiteral("Refused to connect: not a public https address"));
        }
        // One request: the server delivered the redirect and was not asked again.
        QCOMPARE(server.requestCount(), 1);
    }

    // A picture host named by the page is reached at the address that was checked, and still over
    // HTTP/2 when the server offers it: all pictures at once on one TLS connection, the name in the
    // server's Host, in TLS's server name (which picks the certificate) and in the certificate check.
    void pinnedPicturesComeOverHttp2_data()
    {
        QTest::addColumn<QStringList>("certificates"); // the default first, then chosen by server name
        QTest::newRow("one certificate") << QStringList{QStringLiteral("localhost")};
        QTest::newRow("chosen by server name")
            << QStringList{QStringLiteral("wrong.example"), QStringLiteral("localhost")};
    }

    void pinnedPicturesComeOverHttp2()
    {
        QFETCH(QStringList, certificates);
        TestSupport::ImageServer server;
        constexpr int kPictures = 12;
        // The sizes differ, so a body handed to the wrong request shows up in the comparison
        // below.
        for (int i = 0; i < kPictures; ++i)
            server.serve(QStringLiteral("/p%1.jpg").arg(i), QByteArray(1000 + i, 'x'));
        // Every answer waits until all requests are in: only a client that sends them at once gets any.
        server.holdUntil(kPictures);
        // Speaks TLS to the client and passes the requests on to the plain image server behind it.
        const TestSupport::TlsFront front(server.port(), certificates);
        QVERIFY(front.started());
        int handshakes = 0;
        int overHttp2 = 0;
        // Owns the two connections below. The manager outlives this test while the lambdas refer
        // to local counters, so the connections must end with the scope.
        const QObject context;
        QObject::connect(&Http::network(), &QNetworkAccessManager::encrypted, &context,
                         [&](QNetworkReply*) { ++handshakes; });
        QObject::connect(
            &Http::network(), &QNetworkAccessManager::finished, &context, [&](QNetworkReply* reply) {
                overHttp2 += reply->attribute(QNetworkRequest::Http2WasUsedAttribute).toBool() ? 1 : 0;
            });

        // The twelve downloads must have started before the first is awaited, since the server
        // answers none until it has them all. Over HTTP/1 a host's six connections could not carry
        // them, and the test would stall.
        std::vector<QCoro::Task<Http::Response>> downloads;
        for (int i = 0; i < kPictures; ++i)
            downloads.push_back(
                Http::get(QUrl(QStringLiteral("https://localhost:%1/p%2.jpg").arg(front.port()).arg(i)),
                          Http::Limits{1024 * 1024, nullptr, Http::Reach::PublicOrLoopback}));
        for (int i = 0; i < kPictures; ++i) {
            const Http::Response response = await(std::move(downloads[size_t(i)]));
            QCOMPARE(response.status, 200);
            QCOMPARE(response.body.size(), 1000 + i);
        }
        QCOMPARE(overHttp2, kPictures);
        // One handshake for twelve pictures means that they shared a single connection.
        QCOMPARE(handshakes, 1);
        // The server sees the name from the URL and not the address that the connection was made
        // to.
        QCOMPARE(server.lastHost(), QStringLiteral("localhost:%1").arg(front.port()).toLatin1());
    }

    // The connection goes to the checked address, but the certificate must name the host.
    void pinnedPictureWithAnotherNameIsRefused_data()
    {
        QTest::addColumn<QString>("certificate");
        QTest::newRow("another host") << QStringLiteral("wrong.example");
        // A certificate made out to the connected address must fail too. Accepting it would mean
        // that the check had used the address in place of the name.
        QTest::newRow("the address connected to") << QStringLiteral("IP:127.0.0.1");
    }

    void pinnedPictureWithAnotherNameIsRefused()
    {
        QFETCH(QString, certificate);
        TestSupport::ImageServer server;
        server.serve(QStringLiteral("/p.jpg"), QByteArray(100, 'x'));
        const TestSupport::TlsFront front(server.port(), {certificate});
        QVERIFY(front.started());
        QVERIFY_THROWS_EXCEPTION(
            TransportError,
            await(Http::get(QUrl(QStringLiteral("https://localhost:%1/p.jpg").arg(front.port())),
                            Http::Limits{1024, nullptr, Http::Reach::PublicOrLoopback})));
        // The connection ended during the handshake, before a request was sent.
        QCOMPARE(server.requestCount(), 0);
    }

    // The bytes of a body stay drawn from the budget while its response lives; a body the budget
    // cannot hold fails and leaves nothing drawn.
    void budgetHoldsBodies()
    {
        TestSupport::ImageServer server;
        server.serve(QStringLiteral("/small"), QByteArray(600 * 1024, 'x'));
        server.serve(QStringLiteral("/large"), QByteArray(2 * 1024 * 1024, 'x'));
        Http::ByteBudget budget(1024 * 1024);
        // The cap for one body, 8 MiB, is larger than either file, so a failure below can come
        // only from the budget.
        const Http::Limits limits{8 * 1024 * 1024, &budget, Http::Reach::PublicOrLoopback};
        {
            const Http::Response small = await(Http::get(server.url(QStringLiteral("/small")), limits));
            QCOMPARE(small.body.size(), 600 * 1024);
            // 600 of the 1024 KiB are now taken. The 424 left cannot hold another 600, so the
            // second download has to fail.
            QCOMPARE(budget.held(), 600 * 1024);
            // The rest of the budget is too little for a second one now.
            QVERIFY_THROWS_EXCEPTION(TransportError,
                                     await(Http::get(server.url(QStringLiteral("/small")), limits)));
            // Whatever the failed download had drawn before it gave up has been returned; the
            // first response still holds its share.
            QCOMPARE(budget.held(), 600 * 1024);
        }
        // The response went out of scope, and its bytes went back to the budget with it.
        QCOMPARE(budget.held(), 0);
        // 2 MiB do not fit even into an empty budget of 1 MiB.
        QVERIFY_THROWS_EXCEPTION(TransportError,
                                 await(Http::get(server.url(QStringLiteral("/large")), limits)));
        QCOMPARE(budget.held(), 0);
        // The budget still works after the failures. The response here is a temporary, so its
        // share is free again by the next line.
        QCOMPARE(await(Http::get(server.url(QStringLiteral("/small")), limits)).body.size(), 600 * 1024);
        QCOMPARE(budget.held(), 0);
    }

    void onlyHttpAddresses_data()
    {
        // Qt's network manager can load file and data addresses itself, so the refusal has to come
        // from Http::get. An address without a scheme must not be given a default one.
        QTest::addColumn<QUrl>("url");
        QTest::newRow("local file") << QUrl(QStringLiteral("file:///etc/hostname"));
        QTest::newRow("data") << QUrl(QStringLiteral("data:text/plain,hello"));
        QTest::newRow("no scheme") << QUrl(QStringLiteral("//127.0.0.1/x"));
    }
    void onlyHttpAddresses()
    {
        QFETCH(QUrl, url);
        QVERIFY_THROWS_EXCEPTION(TransportError, TestSupport::await(Http::get(url, 1024)));
    }
};

QTEST_MAIN(RequestsTest)
#include "tst_requests.moc"

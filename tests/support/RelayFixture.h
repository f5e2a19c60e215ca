#pragma once

#include "relay/RelayConfig.h"

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QProcessEnvironment>
#include <QString>
#include <QUrl>

#include <QCoro/QCoroTask>

class FakeGraph;
class QProcess;

// The sign-in relay against the fake Instagram Login, and a client that walks a browser's way
// through them: for the relay's suites and its benchmark.
namespace TestSupport {

// The app secret the fake knows; a log or an address that shows it has leaked it.
inline constexpr char kRelaySecret[] = "relay-Secret-7f3a9c21";
inline constexpr char kLongLivedToken[] = "IGAAlong-lived-token";
inline constexpr char kRelayUserID[] = "17841400000000123"; // more digits than a double keeps
// The relay's state key; a log that shows it has leaked it.
inline constexpr char kRelayStateKey[] = "state-Key-0f6c2b8e9d4a71355c0e8f2a9b7d6e41";

// `scenario` with the fake's Instagram Login registered for relayConfig(), plus `oauth` members.
QJsonObject withOAuth(QJsonObject scenario, const QJsonObject& oauth = {});
// A relay on a free port of 127.0.0.1 that sends browsers to `graph` and trades codes there.
RelayConfig relayConfig(const FakeGraph& graph);
// This process's environment plus the variables that set tallywick-relay up as `config`: the
// relay as deployed, in its own process. The rates and the trusted proxies are passed on too.
QProcessEnvironment relayEnvironment(const RelayConfig& config);
// Starts tallywick-relay set up as `config` in `process`, its standard error going to `logFile`,
// and waits until it answers /health. False when it does not within 30 s.
bool startRelayProcess(QProcess* process, const RelayConfig& config, const QString& logFile);

struct HttpReply {
    int status = 0;                        // 0: no answer
    QHash<QByteArray, QByteArray> headers; // names in lower case
    QByteArray body;
    QUrl location() const { return QUrl(QString::fromLatin1(headers.value("location"))); }
};
// A port of 127.0.0.1 that nothing listened on a moment ago.
quint16 freePort();

// One request as it is sent (request line and headers, CRLF line ends), read to its end. No
// redirect is followed.
QCoro::Task<HttpReply> exchangeRaw(quint16 port, QByteArray request, int timeoutMs = 30'000);
// GET, with `headers` ("Name: value\r\n" each) beside the Host.
QCoro::Task<HttpReply> fetch(QUrl url, int timeoutMs = 30'000, QByteArray headers = {});

// The tallywick: link of the relay's "return to Tallywick" page; empty when there is none.
QUrl appLinkIn(const QByteArray& page);
// The items of a tallywick: link's fragment, decoded.
QHash<QString, QString> linkItems(const QUrl& link);

// /login?state=S, Instagram's authorisation page, and the callback it redirects to: the callback's
// reply, or the first one that is no redirect.
QCoro::Task<HttpReply> signInThrough(QUrl relay, QString state);
// /login?state=S and Instagram's authorisation page: the callback address the browser is sent
// back to, or an empty one. `login` carries the reply of /login.
QCoro::Task<QUrl> beginSignIn(QUrl relay, QString state, HttpReply* login = nullptr);

} // namespace TestSupport

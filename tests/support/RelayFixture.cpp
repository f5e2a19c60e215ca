#include "support/RelayFixture.h"

#include "FakeGraph.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QUrlQuery>

#include <QCoro/QCoroAbstractSocket>
#include <QCoro/QCoroIODevice>

#include <chrono>

namespace TestSupport {

quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

namespace {

// The head and, once it is all there, the body: whole when Content-Length says so.
bool parse(const QByteArray& bytes, HttpReply* reply, bool closed)
{
    const qsizetype end = bytes.indexOf("\r\n\r\n");
    if (end < 0)
        return false;
    const QList<QByteArray> lines = bytes.left(end).split('\n');
    reply->headers.clear();
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines.at(i).indexOf(':');
        if (colon > 0)
            reply->headers.insert(lines.at(i).left(colon).trimmed().toLower(),
                                  lines.at(i).mid(colon + 1).trimmed());
    }
    bool known = false;
    const qsizetype length = reply->headers.value("content-length").toLongLong(&known);
    if (!closed && (!known || bytes.size() - end - 4 < length))
        return false;
    reply->status = lines.first().split(' ').value(1).toInt();
    reply->body = bytes.mid(end + 4, known ? length : -1);
    return true;
}

} // namespace

QJsonObject withOAuth(QJsonObject scenario, const QJsonObject& oauth)
{
    QJsonObject registered{{QStringLiteral("clientId"), QStringLiteral("1234567890")},
                           {QStringLiteral("clientSecret"), QLatin1String(kRelaySecret)},
                           {QStringLiteral("userId"), QLatin1String(kRelayUserID)},
                           {QStringLiteral("longToken"), QLatin1String(kLongLivedToken)}};
    for (auto it = oauth.begin(); it != oauth.end(); ++it)
        registered.insert(it.key(), it.value());
    scenario.insert(QStringLiteral("oauth"), registered);
    return scenario;
}

RelayConfig relayConfig(const FakeGraph& graph)
{
    const quint16 port = freePort();
    QString error;
    std::optional<RelayConfig> config = RelayConfig::fromValues(
        {{QStringLiteral("TALLYWICK_RELAY_APP_ID"), QStringLiteral("1234567890")},
         {QStringLiteral("TALLYWICK_RELAY_APP_SECRET"), QLatin1String(kRelaySecret)},
         {QStringLiteral("TALLYWICK_RELAY_PUBLIC_URL"), QStringLiteral("http://127.0.0.1:%1").arg(port)},
         {QStringLiteral("TALLYWICK_RELAY_PORT"), QString::number(port)},
         {QStringLiteral("TALLYWICK_RELAY_AUTHORIZE_URL"), graph.authorizeURL()},
         {QStringLiteral("TALLYWICK_RELAY_TOKEN_URL"), graph.tokenURL()},
         {QStringLiteral("TALLYWICK_RELAY_GRAPH_URL"), graph.instagramURL()},
         {QStringLiteral("TALLYWICK_RELAY_STATE_KEY"), QLatin1String(kRelayStateKey)}},
        &error);
    if (!config)
        qFatal("relay settings refused: %s", qPrintable(error));
    return *config;
}

QProcessEnvironment relayEnvironment(const RelayConfig& config)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TALLYWICK_RELAY_APP_ID"), config.appId);
    environment.insert(QStringLiteral("TALLYWICK_RELAY_APP_SECRET"), config.appSecret);
    environment.insert(QStringLiteral("TALLYWICK_RELAY_PUBLIC_URL"), config.publicUrl.toString());
    environment.insert(QStringLiteral("TALLYWICK_RELAY_PORT"), QString::number(config.port));
    environment.insert(QStringLiteral("TALLYWICK_RELAY_AUTHORIZE_URL"), config.authorizeUrl.toString());
    environment.insert(QStringLiteral("TALLYWICK_RELAY_TOKEN_URL"), config.tokenUrl.toString());
    environment.insert(QStringLiteral("TALLYWICK_RELAY_GRAPH_URL"), config.graphUrl.toString());
    environment.insert(QStringLiteral("TALLYWICK_RELAY_STATE_KEY"), QString::fromLatin1(config.stateKey));
    environment.insert(QStringLiteral("TALLYWICK_RELAY_STATE_KEY_OLD"),
                       QString::fromLatin1(config.oldStateKey));
    QStringList proxies;
    for (const QHostAddress& proxy : config.trustedProxies)
        proxies.append(proxy.toString());
    environment.insert(QStringLiteral("TALLYWICK_RELAY_TRUSTED_PROXY"), proxies.join(u','));
    environment.insert(QStringLiteral("TALLYWICK_RELAY_EXCHANGES_PER_SECOND"),
                       QString::number(config.exchangesPerSecond));
    environment.insert(QStringLiteral("TALLYWICK_RELAY_CLIENT_BURST"), QString::number(config.clientBurst));
    environment.insert(QStringLiteral("TALLYWICK_RELAY_CLIENT_PER_MINUTE"),
                       QString::number(config.clientPerMinute));
    if (!config.caFile.isEmpty())
        environment.insert(QStringLiteral("TALLYWICK_RELAY_CA_FILE"), config.caFile);
    if (config.metricsPort != 0)
        environment.insert(
            QStringLiteral("TALLYWICK_RELAY_METRICS_LISTEN"),
            QStringLiteral("%1:%2").arg(config.metricsAddress.toString()).arg(config.metricsPort));
    return environment;
}

bool startRelayProcess(QProcess* process, const RelayConfig& config, const QString& logFile)
{
    process->setProcessEnvironment(relayEnvironment(config));
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(logFile);
    process->start(QStringLiteral(TALLYWICK_RELAY_BINARY), {});
    if (!process->waitForStarted(10'000))
        return false;
    const QDeadlineTimer deadline(30'000);
    while (!deadline.hasExpired() && process->state() == QProcess::Running) {
        QTcpSocket probe;
        probe.connectToHost(QHostAddress::LocalHost, config.port);
        if (probe.waitForConnected(1000)) {
            probe.write("GET /health HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
            QByteArray answer;
            while (probe.waitForReadyRead(1000))
                answer += probe.readAll();
            answer += probe.readAll();
            if (answer.startsWith("HTTP/1.1 200"))
                return true;
        }
        QThread::msleep(50);
    }
    return false;
}

QCoro::Task<HttpReply> exchangeRaw(quint16 port, QByteArray request, int timeoutMs)
{
    // This coroutine resumes inside the socket's own signals: the socket must outlive the frame.
    const auto later = [](QTcpSocket* socket) { socket->deleteLater(); };
    const std::unique_ptr<QTcpSocket, decltype(later)> socket(new QTcpSocket, later);
    socket->connectToHost(QHostAddress::LocalHost, port);
    HttpReply reply;
    auto waiting = qCoro(socket.get());
    if (!co_await waiting.waitForConnected(timeoutMs))
        co_return reply;
    socket->write(request);
    QByteArray bytes;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < deadline) {
        bytes += socket->readAll();
        const bool closed = socket->state() != QAbstractSocket::ConnectedState;
        if (parse(bytes, &reply, closed) || closed)
            break;
        co_await waiting.waitForReadyRead(250);
    }
    co_return reply;
}

QCoro::Task<HttpReply> fetch(QUrl url, int timeoutMs, QByteArray headers)
{
    QByteArray target =
        url.toString(QUrl::RemoveScheme | QUrl::RemoveAuthority | QUrl::RemoveFragment | QUrl::FullyEncoded)
            .toLatin1();
    if (target.isEmpty())
        target = "/";
    // Built before the co_await: GCC 12 mishandles temporaries inside one.
    QByteArray request =
        "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n" + headers + "\r\n";
    const quint16 port = quint16(url.port());
    HttpReply reply = co_await exchangeRaw(port, std::move(request), timeoutMs);
    co_return reply;
}

QUrl appLinkIn(const QByteArray& page)
{
    static const QRegularExpression link(QStringLiteral("<a id=\"return\" href=\"([^\"]*)\""));
    const QRegularExpressionMatch match = link.match(QString::fromUtf8(page));
    if (!match.hasMatch())
        return {};
    QString href = match.captured(1);
    href.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return QUrl(href, QUrl::StrictMode);
}

QHash<QString, QString> linkItems(const QUrl& link)
{
    QHash<QString, QString> items;
    const QUrlQuery fragment(link.fragment(QUrl::FullyEncoded));
    for (const auto& [name, value] : fragment.queryItems(QUrl::FullyDecoded))
        items.insert(name, value);
    return items;
}

QCoro::Task<HttpReply> signInThrough(QUrl relay, QString state)
{
    QUrl login = relay;
    login.setPath(QStringLiteral("/login"));
    login.setQuery(QStringLiteral("state=") + state);
    HttpReply reply = co_await fetch(login);
    for (int hops = 0; hops < 2 && reply.status == 302; ++hops) {
        QUrl next = reply.location();
        reply = co_await fetch(std::move(next));
    }
    co_return reply;
}

QCoro::Task<QUrl> beginSignIn(QUrl relay, QString state, HttpReply* login)
{
    QUrl address = relay;
    address.setPath(QStringLiteral("/login"));
    address.setQuery(QStringLiteral("state=") + state);
    HttpReply reply = co_await fetch(std::move(address));
    if (login)
        *login = reply;
    if (reply.status != 302)
        co_return QUrl();
    QUrl authorize = reply.location();
    const HttpReply instagram = co_await fetch(std::move(authorize));
    co_return instagram.status == 302 ? instagram.location() : QUrl();
}

} // namespace TestSupport

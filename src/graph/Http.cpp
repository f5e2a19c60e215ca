#include "graph/Http.h"

#include "graph/APIError.h"

#include <QFuture>
#include <QHostAddress>
#include <QHostInfo>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPromise>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroNetworkReply>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <utility>

namespace Http {

namespace {

constexpr qint64 kReadChunk = 256 * 1024;
constexpr std::chrono::milliseconds kTransferTimeout = std::chrono::seconds(60);
// Followed by hand for requests of limited reach, each one checked like the first address.
constexpr int kMaxRedirects = 5;

// Only deleteLater: the reply may be inside its own abort() right now, and cutting all of its
// connections there would also cut Qt's own to the network thread, which then never frees the
// connection (or stops reading an endless body).
struct LaterDeleter {
    void operator()(QObject* object) const { object->deleteLater(); }
};

// One request's outcome, before the caller decides what it means.
struct Fetched {
    Response response;
    QUrl redirect;          // a redirect's target as sent, perhaps relative
    QString failure;        // empty when an HTTP response arrived in full
    bool unreached = false; // no connection was made at all: another address may do
    bool noAnswer = false;  // the failure is the network's, not a refusal of what came
};

QString refusedAddress()
{
    return QStringLiteral("Refused to connect: not a public https address");
}

QHostAddress unmapped(const QHostAddress& address)
{
    bool isIPv4 = false;
    const quint32 ipv4 = address.toIPv4Address(&isIPv4);
    return isIPv4 ? QHostAddress(ipv4) : address;
}

bool isLoopback(const QHostAddress& address)
{
    return unmapped(address).isLoopback();
}

// The IPv4 address inside a NAT64 or 6to4 address, which the network turns into that one.
std::optional<QHostAddress> embeddedIPv4(const QHostAddress& address)
{
    static const auto nat64 = QHostAddress::parseSubnet(QStringLiteral("64:ff9b::/96"));
    static const auto localNat64 = QHostAddress::parseSubnet(QStringLiteral("64:ff9b:1::/48"));
    static const auto sixToFour = QHostAddress::parseSubnet(QStringLiteral("2002::/16"));
    if (address.protocol() != QAbstractSocket::IPv6Protocol)
        return std::nullopt;
    const Q_IPV6ADDR bytes = address.toIPv6Address();
    const auto ipv4At = [&bytes](int at) {
        return QHostAddress(quint32(bytes[at]) << 24 | quint32(bytes[at + 1]) << 16 |
                            quint32(bytes[at + 2]) << 8 | bytes[at + 3]);
    };
    if (address.isInSubnet(nat64) || address.isInSubnet(localNat64))
        return ipv4At(12);
    if (address.isInSubnet(sixToFour))
        return ipv4At(2);
    return std::nullopt;
}

// Pinned https requests keep the host's name in their URL: Qt's HTTP/2 takes ":authority" from it,
// as TLS takes the server name and the name the certificate must carry. They go through this
// CONNECT proxy on 127.0.0.1, which connects to the address that was checked rather than to
// wherever the name resolves by then. The address and this process's secret travel in the URL's
// fragment, which never goes on the wire, and come back to the proxy in the CONNECT's headers.
class PinTunnel {
public:
    // Made with the first pinned request: a process that never pins one (the relay, a run on the
    // Graph API alone) has no tunnel and listens nowhere.
    static PinTunnel& instance()
    {
        // Deliberately never destroyed, like the network it serves.
        static PinTunnel* tunnel = [] {
            auto* made = new PinTunnel;
            s_made.store(made);
            return made;
        }();
        return *tunnel;
    }
    static PinTunnel* ifMade() { return s_made.load(); }

    QString mark(const QHostAddress& address) const
    {
        return QLatin1String(kMark) + QString::fromLatin1(m_secret) + u'-' + address.toString();
    }

    // The address that `url` was pinned to here, if any.
    std::optional<QHostAddress> pinOf(const QUrl& url) const
    {
        const QString fragment = url.fragment(QUrl::FullyDecoded);
        const QString prefix = QLatin1String(kMark) + QString::fromLatin1(m_secret) + u'-';
        if (m_port == 0 || !fragment.startsWith(prefix))
            return std::nullopt;
        QHostAddress address;
        if (!address.setAddress(fragment.mid(prefix.size())))
            return std::nullopt;
        return address;
    }

    QNetworkProxy proxyTo(const QHostAddress& address) const
    {
        QNetworkProxy proxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), m_port);
        // Qt's connections are kept by proxy and user: one for each address a name was pinned to.
        proxy.setUser(address.toString());
        proxy.setRawHeader(kHeader, m_secret + ' ' + address.toString().toLatin1());
        return proxy;
    }

    QString hidden(QString text) const { return text.remove(QString::fromLatin1(m_secret)); }

private:
    static inline std::atomic<PinTunnel*> s_made = nullptr;
    static constexpr char kMark[] = "tallywick-pin-";
    static constexpr char kHeader[] = "Tallywick-Pin";
    static constexpr qint64 kHeadBytes = 8 * 1024;
    static constexpr qint64 kWindow = 256 * 1024;

    class Server : public QTcpServer {
    public:
        explicit Server(QByteArray secret)
            : m_secret(std::move(secret))
        {
        }

    protected:
        void incomingConnection(qintptr descriptor) override { new Pipe(descriptor, m_secret, this); }

    private:
        const QByteArray m_secret;
    };

    // One tunnelled connection; goes once both sides are closed.
    class Pipe : public QObject {
    public:
        Pipe(qintptr descriptor, const QByteArray& secret, QObject* parent)
            : QObject(parent)
            , m_secret(secret)
        {
            m_client.setSocketDescriptor(descriptor);
            m_client.setReadBufferSize(kWindow);
            m_upstream.setReadBufferSize(kWindow);
            QObject::connect(&m_client, &QTcpSocket::readyRead, this, [this] {
                if (m_piping)
                    pump(m_client, m_upstream);
                else
                    readHead();
            });
            QObject::connect(&m_upstream, &QTcpSocket::readyRead, this,
                             [this] { pump(m_upstream, m_client); });
            QObject::connect(&m_client, &QTcpSocket::bytesWritten, this,
                             [this] { pump(m_upstream, m_client); });
            QObject::connect(&m_upstream, &QTcpSocket::bytesWritten, this,
                             [this] { pump(m_client, m_upstream); });
            QObject::connect(&m_upstream, &QTcpSocket::connected, this, [this] {
                m_piping = true;
                m_headTimer.stop();
                m_client.write("HTTP/1.1 200 Connection established\r\n\r\n");
                m_upstream.write(std::exchange(m_head, {}));
                pump(m_client, m_upstream);
            });
            QObject::connect(&m_upstream, &QTcpSocket::errorOccurred, this, [this] {
                // Read as a refused connection: the caller may try the host's next address.
                if (!m_piping)
                    m_client.write("HTTP/1.1 503 Service Unavailable\r\nContent-Length: 0\r\n\r\n");
                m_client.disconnectFromHost();
                closeIfDone();
            });
            QObject::connect(&m_client, &QTcpSocket::disconnected, this, [this] {
                if (m_piping)
                    m_upstream.write(m_client.readAll());
                m_upstream.disconnectFromHost();
                closeIfDone();
            });
            QObject::connect(&m_upstream, &QTcpSocket::disconnected, this, [this] {
                m_client.write(m_upstream.readAll());
                m_client.disconnectFromHost();
                closeIfDone();
            });
            m_headTimer.setSingleShot(true);
            QObject::connect(&m_headTimer, &QTimer::timeout, this, [this] {
                m_client.abort();
                m_upstream.abort();
                deleteLater();
            });
            m_headTimer.start(std::chrono::seconds(30));
        }

    private:
        void readHead()
        {
            m_head += m_client.read(kHeadBytes - m_head.size());
            const qsizetype end = m_head.indexOf("\r\n\r\n");
            if (end < 0) {
                if (m_head.size() >= kHeadBytes)
                    refuse();
                return;
            }
            const QList<QByteArray> lines = m_head.left(end).split('\n');
            const QList<QByteArray> request = lines.first().trimmed().split(' ');
            std::optional<QHostAddress> address;
            for (const QByteArray& line : lines.mid(1)) {
                const qsizetype colon = line.indexOf(':');
                if (colon < 0 || line.left(colon).trimmed().compare(kHeader, Qt::CaseInsensitive) != 0)
                    continue;
                const QList<QByteArray> value = line.mid(colon + 1).trimmed().split(' ');
                QHostAddress given;
                if (value.size() == 2 && value.first() == m_secret &&
                    given.setAddress(QString::fromLatin1(value.last())))
                    address = given;
            }
            bool portOk = false;
            const QByteArray target = request.value(1);
            const int port = target.mid(target.lastIndexOf(':') + 1).toInt(&portOk);
            if (request.size() != 3 || request.first() != "CONNECT" || !address || !portOk || port <= 0 ||
                port > 65535)
                return refuse();
            // What came after the head goes on once the tunnel stands.
            m_head.remove(0, end + 4);
            m_upstream.connectToHost(*address, quint16(port));
        }

        void refuse()
        {
            m_client.write("HTTP/1.1 403 Forbidden\r\nContent-Length: 0\r\n\r\n");
            m_client.disconnectFromHost();
            closeIfDone();
        }

        static void pump(QTcpSocket& from, QTcpSocket& to)
        {
            while (from.bytesAvailable() > 0 && to.state() == QAbstractSocket::ConnectedState &&
                   to.bytesToWrite() < kWindow) {
                const QByteArray chunk = from.read(kWindow - to.bytesToWrite());
                if (chunk.isEmpty())
                    break;
                to.write(chunk);
            }
        }

        void closeIfDone()
        {
            if (m_client.state() == QAbstractSocket::UnconnectedState &&
                (m_upstream.state() == QAbstractSocket::UnconnectedState || !m_piping)) {
                m_upstream.abort();
                deleteLater();
            }
        }

        const QByteArray m_secret;
        QTcpSocket m_client;
        QTcpSocket m_upstream;
        QByteArray m_head;
        QTimer m_headTimer;
        bool m_piping = false;
    };

    PinTunnel()
    {
        std::array<quint32, 4> words{};
        QRandomGenerator::system()->fillRange(words.data(), words.size());
        m_secret = QByteArray(reinterpret_cast<const char*>(words.data()), sizeof(words)).toHex();
        // Its own thread: picture bytes pass through it, and the main thread has the GUI to draw.
        auto* thread = new QThread;
        thread->setObjectName(QStringLiteral("pin tunnel"));
        thread->start();
        auto* anchor = new QObject;
        anchor->moveToThread(thread);
        QMetaObject::invokeMethod(
            anchor,
            [this, anchor] {
                auto* server = new Server(m_secret);
                server->setParent(anchor);
                if (server->listen(QHostAddress::LocalHost))
                    m_port = server->serverPort();
            },
            Qt::BlockingQueuedConnection);
    }

    QByteArray m_secret;
    quint16 m_port = 0;
};

// Pinned requests to the tunnel, the rest as Qt would send them.
class PinProxies : public QNetworkProxyFactory {
public:
    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery& query) override
    {
        const PinTunnel* tunnel = PinTunnel::ifMade();
        if (const std::optional<QHostAddress> pin = tunnel ? tunnel->pinOf(query.url()) : std::nullopt)
            return {tunnel->proxyTo(*pin)};
        return QNetworkProxyFactory::proxyForQuery(query);
    }
};

QCoro::Task<QHostInfo> lookUp(QString host)
{
    auto promise = std::make_shared<QPromise<QHostInfo>>();
    QFuture<QHostInfo> answer = promise->future();
    promise->start();
    QHostInfo::lookupHost(host, &network(), [promise](const QHostInfo& info) {
        promise->addResult(info);
        promise->finish();
    });
    co_return co_await answer;
}

// The addresses a request may connect to for `url`, all of them checked; TransportError when any
// is out of reach. A name is looked up here once, so that the check and the connection agree.
QCoro::Task<QList<QHostAddress>> checkedAddresses(QUrl url, Reach reach)
{
    const bool secure = url.scheme() == QLatin1String("https");
    if (!url.isValid() || (!secure && url.scheme() != QLatin1String("http")))
        throw TransportError(QStringLiteral("Invalid request address"));
    const QString host = url.host(QUrl::FullyEncoded);
    QHostAddress literal;
    QList<QHostAddress> addresses;
    if (literal.setAddress(host)) {
        addresses = {literal};
    } else {
        // Plain http goes to this machine only: no need to ask the network where a name is.
        if (!secure && reach != Reach::PublicOrLoopback)
            throw TransportError(refusedAddress());
        const QHostInfo info = co_await lookUp(host);
        addresses = info.addresses();
        if (info.error() != QHostInfo::NoError || addresses.isEmpty())
            throw TransportError(QStringLiteral("Host %1 not found").arg(host), true);
    }
    for (const QHostAddress& address : std::as_const(addresses)) {
        const bool allowed =
            isLoopback(address) ? reach == Reach::PublicOrLoopback : secure && isPublic(address);
        if (!allowed)
            throw TransportError(refusedAddress());
    }
    co_return addresses;
}

// A request that connects to `address`, which was checked, and not to whatever the name
// resolves to by the time the connection is made. The name still goes to the server and the
// certificate is checked against it.
QNetworkRequest pinnedTo(const QUrl& url, const QHostAddress& address)
{
    const QString host = url.host(QUrl::FullyEncoded);
    QUrl target = url;
    QNetworkRequest request;
    if (QHostAddress(host) != address && url.scheme() == QLatin1String("https")) {
        target.setFragment(PinTunnel::instance().mark(address));
    } else if (QHostAddress(host) != address) {
        // Plain http goes to this machine only, and never over HTTP/2: the address in the URL
        // and the name in the Host header do.
        target.setHost(address.toString());
        QByteArray hostHeader = host.toLatin1();
        if (url.port() != -1)
            hostHeader += ':' + QByteArray::number(url.port());
        request.setRawHeader("Host", hostHeader);
    }
    request.setUrl(target);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    return request;
}

bool isRedirect(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// A GET, or a POST of `form` when one is given.
QCoro::Task<Fetched> fetch(QNetworkRequest request, Limits limits,
                           std::optional<QByteArray> form = std::nullopt)
{
    if (form)
        request.setHeader(QNetworkRequest::ContentTypeHeader,
                          QByteArrayLiteral("application/x-www-form-urlencoded"));
    // The reply finishes inside its own signals (time-out, abort), and this coroutine resumes right
    // there: deleting it at once would pull it from under the emitting code.
    auto reply = std::unique_ptr<QNetworkReply, LaterDeleter>(form ? network().post(request, *form)
                                                                   : network().get(request));
    // The body is taken as it arrives, through a small buffer: the network thread then never runs
    // far ahead, and an endless body is cut off at the cap instead of filling memory.
    reply->setReadBufferSize(kReadChunk);
    ByteBudget* const budget = limits.budget;
    qint64 drawn = 0; // from the budget, for the body so far
    const auto giveBack = [&drawn, budget] {
        if (budget)
            budget->giveBack(drawn);
        drawn = 0;
    };
    // Our handlers refer to this frame's locals: their context goes with the frame, before the reply.
    const QObject context;
    QByteArray body;
    QString refusal;
    const auto refuse = [&, r = reply.get()](QString why) {
        refusal = std::move(why);
        body.clear();
        giveBack();
        QMetaObject::invokeMethod(r, &QNetworkReply::abort, Qt::QueuedConnection);
    };
    const auto tooLarge = [&limits] {
        return QStringLiteral("The response was larger than %1 bytes").arg(limits.maxBytes);
    };
    // False once the body is refused.
    const auto append = [&](const QByteArray& chunk) {
        if (!refusal.isEmpty())
            return false;
        if (body.size() + chunk.size() > limits.maxBytes) {
            refuse(tooLarge());
            return false;
        }
        if (budget && !chunk.isEmpty()) {
            if (!budget->take(chunk.size())) {
                refuse(QStringLiteral("Too many bytes in flight at once"));
                return false;
            }
            drawn += chunk.size();
        }
        body += chunk;
        return true;
    };
    QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, &context, [&, r = reply.get()] {
        const QVariant length = r->header(QNetworkRequest::ContentLengthHeader);
        if (refusal.isEmpty() && length.isValid() && length.toLongLong() > limits.maxBytes)
            refuse(tooLarge());
    });
    QObject::connect(reply.get(), &QNetworkReply::readyRead, &context,
                     [&, r = reply.get()] { append(r->readAll()); });
    QTimer deadline;
    if (limits.timeout.count() > 0) {
        deadline.setSingleShot(true);
        QObject::connect(&deadline, &QTimer::timeout, &context,
                         [&] { refuse(QStringLiteral("The request timed out")); });
        deadline.start(limits.timeout);
    }

    co_await reply.get();

    Fetched fetched;
    if (!refusal.isEmpty()) {
        fetched.failure = refusal;
        co_return fetched;
    }
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // Headers may have come before the transfer broke off (time-out, closed connection, refused
    // redirect): a cut-off body is no answer. Errors Qt derives from an HTTP status of 400 or
    // more are left to the caller, who reads the status and the body.
    const QNetworkReply::NetworkError error = reply->error();
    const bool brokenOff = error != QNetworkReply::NoError &&
                           (error <= QNetworkReply::UnknownNetworkError || status.toInt() < 400);
    if (!status.isValid() || brokenOff) {
        giveBack();
        fetched.failure = error == QNetworkReply::OperationCanceledError
                              ? QStringLiteral("The request timed out")
                          : PinTunnel::ifMade() ? PinTunnel::ifMade()->hidden(reply->errorString())
                                                : reply->errorString();
        fetched.unreached = !status.isValid() && (error == QNetworkReply::ConnectionRefusedError ||
                                                  error == QNetworkReply::UnknownNetworkError);
        fetched.noAnswer = true;
        co_return fetched;
    }
    if (!append(reply->readAll())) {
        fetched.failure = refusal;
        co_return fetched;
    }
    fetched.response.status = status.toInt();
    fetched.response.body = std::move(body);
    if (budget && drawn > 0)
        fetched.response.held =
            std::shared_ptr<ByteBudget>(budget, [drawn](ByteBudget* b) { b->giveBack(drawn); });
    fetched.redirect = reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
    co_return fetched;
}

} // namespace

bool ByteBudget::take(qint64 bytes)
{
    qint64 held = m_held.load();
    do {
        if (bytes > m_limit - held)
            return false;
    } while (!m_held.compare_exchange_weak(held, held + bytes));
    return true;
}

namespace {

// Deliberately never destroyed: replies may outlive static destruction order.
QNetworkAccessManager* g_network = nullptr;

} // namespace

QNetworkAccessManager& network()
{
    if (!g_network) {
        g_network = new QNetworkAccessManager;
        g_network->setTransferTimeout(int(kTransferTimeout.count()));
        g_network->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
        g_network->setProxyFactory(new PinProxies);
    }
    return *g_network;
}

void closeIdleConnections()
{
    if (!g_network)
        return;
    // Replies are the manager's children until they are deleted.
    const QList<QNetworkReply*> replies = g_network->findChildren<QNetworkReply*>(Qt::FindDirectChildrenOnly);
    if (std::any_of(replies.cbegin(), replies.cend(),
                    [](const QNetworkReply* reply) { return !reply->isFinished(); }))
        return;
    g_network->clearConnectionCache();
}

bool isPublic(const QHostAddress& given)
{
    const QHostAddress address = unmapped(given);
    if (const std::optional<QHostAddress> inside = embeddedIPv4(address))
        return isPublic(*inside);
    if (address.isNull() || address.isLoopback() || address.isLinkLocal() || address.isSiteLocal() ||
        address.isUniqueLocalUnicast() || address.isMulticast() || address.isBroadcast())
        return false;
    // What the checks above leave: "this network", private and shared (carrier) networks, IETF
    // protocol use, benchmarking, reserved; IPv6 unspecified, loopback and IPv4-compatible, discard.
    static const auto closed = [] {
        std::array<QPair<QHostAddress, int>, 11> subnets;
        const std::array<const char*, 11> texts{"0.0.0.0/8",     "10.0.0.0/8",   "100.64.0.0/10",
                                                "172.16.0.0/12", "192.0.0.0/24", "192.168.0.0/16",
                                                "198.18.0.0/15", "240.0.0.0/4",  "::/96",
                                                "100::/64",      "fc00::/7"};
        for (size_t i = 0; i < texts.size(); ++i)
            subnets[i] = QHostAddress::parseSubnet(QLatin1String(texts[i]));
        return subnets;
    }();
    for (const auto& subnet : closed) {
        if (address.isInSubnet(subnet))
            return false;
    }
    return true;
}

QString redactSecrets(QString text)
{
    static const QRegularExpression secrets(
        QStringLiteral("((?:access_token|input_token|client_secret)(?:=|%3D))[^&\\s#\"']*"),
        QRegularExpression::CaseInsensitiveOption);
    // The same as JSON members, as a page's own token in an answer of /me/accounts.
    static const QRegularExpression members(
        QStringLiteral("(\"(?:access_token|input_token|client_secret)\"\\s*:\\s*\")(?:[^\"\\\\]|\\\\.)*\""),
        QRegularExpression::CaseInsensitiveOption);
    text.replace(secrets, QStringLiteral("\\1[redacted]"));
    return text.replace(members, QStringLiteral("\\1[redacted]\""));
}

QCoro::Task<Response> get(QUrl url, qint64 maxBytes)
{
    co_return co_await get(std::move(url), Limits{maxBytes});
}

QCoro::Task<Response> get(QUrl url, Limits limits)
{
    // Addresses come from the network (thumbnail URLs): never let one read a local file.
    const QString scheme = url.scheme();
    if (!url.isValid() || (scheme != QLatin1String("https") && scheme != QLatin1String("http")))
        throw TransportError(QStringLiteral("Invalid request address"));

    if (limits.reach == Reach::Anywhere) {
        Fetched fetched = co_await fetch(QNetworkRequest(url), limits);
        if (!fetched.failure.isEmpty())
            throw TransportError(redactSecrets(fetched.failure), fetched.noAnswer);
        co_return std::move(fetched.response);
    }

    for (int redirects = 0;; ++redirects) {
        const QList<QHostAddress> addresses = co_await checkedAddresses(url, limits.reach);
        Fetched fetched;
        // As a connection by name would: the next address when one cannot be reached.
        for (const QHostAddress& address : addresses) {
            fetched = co_await fetch(pinnedTo(url, address), limits);
            if (!fetched.unreached)
                break;
        }
        if (!fetched.failure.isEmpty())
            throw TransportError(redactSecrets(fetched.failure), fetched.noAnswer);
        if (!isRedirect(fetched.response.status) || fetched.redirect.isEmpty())
            co_return std::move(fetched.response);
        if (redirects == kMaxRedirects)
            throw TransportError(QStringLiteral("Too many redirects"));
        // Relative to the address as it was named, not to the address connected to.
        url = url.resolved(fetched.redirect);
    }
}

QCoro::Task<Response> post(QUrl url, QByteArray form, Limits limits)
{
    const QString scheme = url.scheme();
    if (!url.isValid() || (scheme != QLatin1String("https") && scheme != QLatin1String("http")))
        throw TransportError(QStringLiteral("Invalid request address"));

    Fetched fetched;
    if (limits.reach == Reach::Anywhere) {
        QNetworkRequest request(url);
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        fetched = co_await fetch(request, limits, form);
    } else {
        const QList<QHostAddress> addresses = co_await checkedAddresses(url, limits.reach);
        for (const QHostAddress& address : addresses) {
            fetched = co_await fetch(pinnedTo(url, address), limits, form);
            if (!fetched.unreached)
                break;
        }
    }
    if (!fetched.failure.isEmpty())
        throw TransportError(redactSecrets(fetched.failure));
    co_return std::move(fetched.response);
}

} // namespace Http

#include "relay/HttpListener.h"

#include <QPointer>
#include <QSocketNotifier>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <cerrno>

#include <sys/socket.h>
#include <unistd.h>

namespace {

// Per connection, on the socket: the bytes of a head still arriving, and whether it is complete.
constexpr const char* kPending = "tallywickHead";
constexpr const char* kDone = "tallywickDone";
// Accepts per wake of the listening socket, so that a rush of clients does not starve the others.
constexpr int kAcceptsPerWake = 64;
// Connections the kernel queues for accepting (capped by net.core.somaxconn). Qt's default of 50
// drops the rest of a rush, such as nginx opening one connection per sign-in, and a dropped
// connection is tried again only after a second.
constexpr int kListenBacklog = 4096;
// Paused, and no connection of ours closed meanwhile: try again after this long.
constexpr std::chrono::milliseconds kPausedFor{1000};

QByteArray reason(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 302:
        return "Found";
    case 400:
        return "Bad Request";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 408:
        return "Request Timeout";
    case 413:
        return "Content Too Large";
    case 429:
        return "Too Many Requests";
    case 431:
        return "Request Header Fields Too Large";
    case 500:
        return "Internal Server Error";
    case 503:
        return "Service Unavailable";
    default:
        return "Status";
    }
}

// The newline is part of the body and so of its Content-Length: "busy" counts 5 bytes.
HttpListener::Answer plain(int status, const QByteArray& text)
{
    return {status, "text/plain; charset=utf-8", text + '\n'};
}

} // namespace

HttpListener::HttpListener(Handler handler, Limits limits, QObject* parent)
    : QObject(parent)
    , m_handler(std::move(handler))
    , m_limits(limits)
    , m_server(new QTcpServer(this))
    , m_resume(new QTimer(this))
{
    m_resume->setSingleShot(true);
    connect(m_resume, &QTimer::timeout, this, &HttpListener::resume);
}

HttpListener::~HttpListener()
{
    // Before the server closes the descriptor it watches.
    delete m_incoming;
}

bool HttpListener::listen(const QHostAddress& address, quint16 port)
{
    m_server->setListenBacklogSize(kListenBacklog);
    if (!m_server->listen(address, port))
        return false;
    // The server sets the socket up; the accepting is done here. Qt's own loop retries a failing
    // accept() at once for as long as the descriptors run short.
    m_server->pauseAccepting();
    m_incoming = new QSocketNotifier(m_server->socketDescriptor(), QSocketNotifier::Read, this);
    connect(m_incoming, &QSocketNotifier::activated, this, &HttpListener::accept);
    return true;
}

// After listening on port 0 this is the port the system picked.
quint16 HttpListener::port() const
{
    return m_server->serverPort();
}

// Content-Length is the body's size for HEAD too, although send() then leaves the body out, as
// HTTP wants it.
QByteArray HttpListener::head(const Answer& answer)
{
    QByteArray head = "HTTP/1.1 " + QByteArray::number(answer.status) + ' ' + reason(answer.status) +
                      "\r\nContent-Type: " + answer.contentType +
                      "\r\nContent-Length: " + QByteArray::number(answer.body.size()) +
                      "\r\nConnection: close"
                      // Nothing the relay answers is for a cache or another site's frame, and no
                      // page of it hands its address on.
                      "\r\nCache-Control: no-store"
                      "\r\nReferrer-Policy: no-referrer"
                      "\r\nX-Content-Type-Options: nosniff"
                      "\r\nX-Frame-Options: DENY"
                      "\r\nContent-Security-Policy: default-src 'none'; "
                      "frame-ancestors 'none'; form-action 'none'; base-uri 'none'";
    for (const auto& [name, value] : answer.headers)
        head += "\r\n" + name + ": " + value;
    return head + "\r\n\r\n";
}

void HttpListener::accept()
{
    for (int i = 0; i < kAcceptsPerWake && !m_paused; ++i) {
        // Each refusal holds a descriptor until its answer is out: no more of them at once than this.
        if (m_open >= m_limits.maxConnections && m_refusing >= m_limits.maxRefusing) {
            pause();
            return;
        }
        const int descriptor =
            ::accept4(int(m_server->socketDescriptor()), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (descriptor < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM)
                pause();
            return;
        }
        auto* socket = new QTcpSocket(this);
        if (!socket->setSocketDescriptor(descriptor)) {
            ::close(descriptor);
            delete socket;
            continue;
        }
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        if (m_open >= m_limits.maxConnections) {
            ++m_turnedAway;
            ++m_refusing;
            connect(socket, &QObject::destroyed, this, [this] {
                --m_refusing;
                connectionClosed();
            });
            socket->write(head(plain(503, "busy")) + "busy\n");
            socket->disconnectFromHost();
            continue;
        }
        ++m_open;
        connect(socket, &QObject::destroyed, this, [this] {
            --m_open;
            connectionClosed();
        });
        auto* timer = new QTimer(socket);
        timer->setObjectName(QStringLiteral("head"));
        timer->setSingleShot(true);
        connect(timer, &QTimer::timeout, socket,
                [this, socket] { respond(socket, "GET", plain(408, "too slow")); });
        timer->start(m_limits.headTimeout);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
        read(socket);
    }
}

// UBSan's vptr check validates a vtable it has not seen through a pipe(), which fails exactly when
// the descriptors are out; it then reports a sound object as invalid and aborts. These two run then.
#define TALLYWICK_NO_VPTR_CHECK __attribute__((no_sanitize("vptr")))

// Out of descriptors, or as many connections as allowed open and refused.
TALLYWICK_NO_VPTR_CHECK void HttpListener::pause()
{
    m_paused = true;
    m_incoming->setEnabled(false);
    m_resume->start(kPausedFor);
}

TALLYWICK_NO_VPTR_CHECK void HttpListener::resume()
{
    m_resume->stop();
    if (!m_paused)
        return;
    m_paused = false;
    m_incoming->setEnabled(true);
}

void HttpListener::connectionClosed()
{
    // A descriptor came free: worth one more try.
    if (m_paused)
        resume();
}

HttpListener::Head HttpListener::parse(const QByteArray& received, const Limits& limits)
{
    const auto refuse = [](const QByteArray& method, Answer answer) {
        return Head{Head::Kind::Refused, {method, {}}, std::move(answer)};
    };
    const qsizetype end = received.indexOf("\r\n\r\n");
    if (end < 0 || end > limits.maxHeadBytes) {
        if (received.size() > limits.maxHeadBytes)
            return refuse("GET", plain(431, "request too large"));
        return {};
    }

    const QList<QByteArray> lines = received.left(end).split('\n');
    const QList<QByteArray> requestLine = lines.first().trimmed().split(' ');
    if (requestLine.size() != 3 || !requestLine.at(2).startsWith("HTTP/1.") ||
        !requestLine.at(1).startsWith('/'))
        return refuse("GET", plain(400, "bad request"));
    const QByteArray method = requestLine.at(0);
    if (lines.size() - 1 > limits.maxHeaders)
        return refuse(method, plain(431, "too many headers"));
    QByteArray forwardedFor;
    QByteArray acceptLanguage;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines.at(i).trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            return refuse(method, plain(400, "bad header"));
        const QByteArray name = line.left(colon).trimmed().toLower();
        const QByteArray value = line.mid(colon + 1).trimmed();
        // No route takes a body, so none is read: a request that brings one is refused whole.
        if (name == "transfer-encoding" || (name == "content-length" && value != "0"))
            return refuse(method, plain(413, "no request bodies"));
        if (name == "x-forwarded-for")
            forwardedFor += (forwardedFor.isEmpty() ? "" : ",") + value;
        if (name == "accept-language")
            acceptLanguage += (acceptLanguage.isEmpty() ? "" : ",") + value;
    }
    if (method != "GET" && method != "HEAD")
        return refuse(method, {405, "text/plain; charset=utf-8", "GET only\n", {{"Allow", "GET, HEAD"}}});
    const QUrl url(QString::fromLatin1(requestLine.at(1)), QUrl::StrictMode);
    if (!url.isValid() || !url.isRelative() || !url.host().isEmpty())
        return refuse(method, plain(400, "bad request"));
    return {Head::Kind::Request, {method, url, {}, forwardedFor, acceptLanguage}, {}};
}

void HttpListener::read(QTcpSocket* socket)
{
    if (socket->property(kDone).toBool()) {
        socket->readAll(); // the head is complete: whatever follows is dropped
        return;
    }
    QByteArray buffer = socket->property(kPending).toByteArray();
    buffer += socket->read(m_limits.maxHeadBytes + 4 - buffer.size());
    Head parsed = parse(buffer, m_limits);
    if (parsed.kind == Head::Kind::Incomplete) {
        socket->setProperty(kPending, buffer);
        return;
    }
    socket->setProperty(kPending, QVariant());
    socket->setProperty(kDone, true);
    socket->readAll();
    if (auto* timer = socket->findChild<QTimer*>(QStringLiteral("head")))
        timer->stop();
    if (parsed.kind == Head::Kind::Refused)
        respond(socket, parsed.request.method, parsed.refusal);
    else {
        parsed.request.peer = socket->peerAddress();
        serve(socket, std::move(parsed.request));
    }
}

// The listener and the socket may both be deleted while the handler is awaited, hence the two
// guards. Method and path are copied out before the request is moved away.
QCoro::Task<void> HttpListener::serve(QTcpSocket* socket, Request request)
{
    const QPointer<QTcpSocket> guard(socket);
    const QByteArray method = request.method;
    const QString path = request.url.path(QUrl::FullyEncoded).left(100);
    const QPointer<HttpListener> self(this);
    Answer answer;
    try {
        answer = co_await m_handler(std::move(request));
    } catch (...) {
        answer = plain(500, "internal error");
    }
    // Has to come before the signal and send(), which both need the listener.
    if (!self)
        co_return;
    Q_EMIT answered(method, path, answer.status);
    // The client may have gone meanwhile; its answer goes nowhere.
    if (guard && guard->state() == QAbstractSocket::ConnectedState)
        send(guard, method, answer);
}

void HttpListener::respond(QTcpSocket* socket, const QByteArray& method, const Answer& answer)
{
    // Refused before any route saw it: the path is not worth logging.
    Q_EMIT answered(method.left(16), QString(), answer.status);
    send(socket, method, answer);
}

// Repeats what read() did for a finished head, because the timeout gets here without passing
// through it.
void HttpListener::send(QTcpSocket* socket, const QByteArray& method, const Answer& answer)
{
    if (auto* timer = socket->findChild<QTimer*>(QStringLiteral("head")))
        timer->stop();
    socket->setProperty(kDone, true);
    socket->setProperty(kPending, QVariant());
    socket->write(head(answer) + (method == "HEAD" ? QByteArray() : answer.body));
    // Closes after the pending bytes are written; `disconnected` then deletes the socket.
    socket->disconnectFromHost();
}

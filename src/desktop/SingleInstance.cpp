#include "desktop/SingleInstance.h"

#include "base/Logging.h"
#include "base/Paths.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QThread>
#include <QTimer>

#include <cerrno>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

// Requests from one start are handled in a moment; more waiting at once than this is not a start.
constexpr int kMaxPendingClients = 8;
const QByteArray kAnswer = QByteArrayLiteral("{\"ok\":true}\n");

// The socket's permissions already keep other users out; this also covers a socket file in the
// shared temporary folder that someone else put there first.
bool peerIsSameUser(qintptr fd)
{
#if defined(SO_PEERCRED)
    ucred credentials{};
    socklen_t length = sizeof credentials;
    if (::getsockopt(int(fd), SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0)
        return false;
    return credentials.uid == ::getuid();
#else
    uid_t uid = 0;
    gid_t gid = 0;
    if (::getpeereid(int(fd), &uid, &gid) != 0)
        return false;
    return uid == ::getuid();
#endif
}

bool readLine(QLocalSocket& socket, QByteArray& line)
{
    while (!socket.canReadLine()) {
        if (socket.bytesAvailable() > SingleInstance::maxMessageBytes ||
            !socket.waitForReadyRead(int(SingleInstance::answerTimeout.count())))
            return false;
    }
    line = socket.readLine(SingleInstance::maxMessageBytes + 1);
    return true;
}

QString privateTemporaryFolder()
{
    const QString path = QDir::tempPath() + QStringLiteral("/tallywick-%1").arg(::getuid());
    const QByteArray native = QFile::encodeName(path);
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST) {
        const int error = errno;
        qCWarning(lcApp).noquote() << "cannot make" << path << "(" << qt_error_string(error)
                                   << "); this start runs on its own";
        return {};
    }
    struct stat info {};
    const bool safe = ::lstat(native.constData(), &info) == 0 && S_ISDIR(info.st_mode) &&
                      info.st_uid == ::getuid() && (info.st_mode & 077) == 0;
    if (!safe) {
        qCWarning(lcApp).noquote() << path
                                   << "is not a folder of this user's that only this user can open; "
                                      "this start runs on its own until it is removed";
        return {};
    }
    return path;
}

} // namespace

QByteArray SingleInstance::requestLine(const std::optional<QUrl>& callbackUrl)
{
    QJsonObject message;
    if (callbackUrl) {
        message.insert(QStringLiteral("request"), QStringLiteral("callback"));
        message.insert(QStringLiteral("url"), callbackUrl->toString(QUrl::FullyEncoded));
    } else {
        message.insert(QStringLiteral("request"), QStringLiteral("toggle"));
    }
    return QJsonDocument(message).toJson(QJsonDocument::Compact) + '\n';
}

QString SingleInstance::defaultServerName()
{
    if (const QString runtime = Paths::runtimeFolder(); !runtime.isEmpty())
        return runtime + QStringLiteral("/tallywick.socket");
    // Anyone can make names in the temporary folder: one there is safe only inside a folder that
    // no one else can open.
    const QString folder = privateTemporaryFolder();
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/tallywick.socket");
}

SingleInstance::SingleInstance(QString serverName, QObject* parent)
    : QObject(parent)
    , m_serverName(std::move(serverName))
{
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::isListening() const
{
    return m_server && m_server->isListening();
}

SingleInstance::Claim SingleInstance::claim(const std::optional<QUrl>& callbackUrl)
{
    // The running instance would drop it, and the sender would wait for an answer that never comes.
    if (callbackUrl && requestLine(callbackUrl).size() > maxMessageBytes)
        return Claim::oversized;
    if (m_serverName.isEmpty())
        return callbackUrl ? Claim::untaken : Claim::primary;

    // Two starts at once must not both find the socket stale and both replace it.
    QLockFile lock(m_serverName + QStringLiteral(".lock"));
    if (!lock.tryLock(int(2 * answerTimeout.count())))
        qCWarning(lcApp) << "could not lock" << lock.fileName() << "- starting without it";

    // A running instance may be busy with other clients for a moment (it keeps a few at once and
    // drops silent ones after answerTimeout): asked again until that has passed twice.
    QDeadlineTimer patience(2 * answerTimeout);
    HandOff outcome = handOff(callbackUrl);
    while (outcome == HandOff::noAnswer && !patience.hasExpired()) {
        QThread::msleep(200);
        outcome = handOff(callbackUrl);
    }
    switch (outcome) {
    case HandOff::delivered:
        return Claim::handedOff;
    case HandOff::noAnswer:
        qCWarning(lcApp) << "the running instance did not answer";
        return Claim::failed;
    case HandOff::refused:
        return Claim::failed;
    case HandOff::noInstance:
        break;
    }
    if (callbackUrl)
        return Claim::untaken;
    if (!listen())
        qCWarning(lcApp).noquote() << "cannot listen on" << m_serverName << "(" << m_server->errorString()
                                   << "); a later start will not reach this one";
    return Claim::primary;
}

SingleInstance::HandOff SingleInstance::handOff(const std::optional<QUrl>& callbackUrl) const
{
    QLocalSocket socket;
    socket.connectToServer(m_serverName);
    if (!socket.waitForConnected(int(answerTimeout.count())))
        return HandOff::noInstance; // nothing there, or a socket left by a crashed instance

    if (!peerIsSameUser(socket.socketDescriptor())) {
        qCWarning(lcApp) << m_serverName << "belongs to another user; not handing anything to it";
        return HandOff::refused;
    }
    socket.write(requestLine(callbackUrl));
    QByteArray answer;
    if (!socket.waitForBytesWritten(int(answerTimeout.count())) || !readLine(socket, answer) ||
        answer != kAnswer)
        return HandOff::noAnswer;
    return HandOff::delivered;
}

bool SingleInstance::listen()
{
    if (!m_server) {
        m_server = new QLocalServer(this);
        m_server->setSocketOptions(QLocalServer::UserAccessOption);
        connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::accept);
    }
    // Only called once connecting failed, so a socket file still there is stale.
    QLocalServer::removeServer(m_serverName);
    return m_server->listen(m_serverName);
}

void SingleInstance::accept()
{
    while (QLocalSocket* client = m_server->nextPendingConnection()) {
        client->setParent(this);
        connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
        if (findChildren<QLocalSocket*>(Qt::FindDirectChildrenOnly).size() > kMaxPendingClients ||
            !peerIsSameUser(client->socketDescriptor())) {
            client->abort();
            client->deleteLater();
            continue;
        }
        // A client that says nothing is dropped rather than kept forever.
        QTimer::singleShot(answerTimeout, client, &QLocalSocket::abort);
        connect(client, &QLocalSocket::readyRead, this, [this, client] { read(client); });
        if (client->bytesAvailable() > 0)
            read(client);
    }
}

void SingleInstance::read(QLocalSocket* client)
{
    if (!client->canReadLine()) {
        if (client->bytesAvailable() > maxMessageBytes) {
            qCWarning(lcApp) << "dropped an oversized message on the instance socket";
            client->abort();
            client->deleteLater();
        }
        return;
    }
    const QByteArray line = client->readLine(maxMessageBytes + 1);
    disconnect(client, &QLocalSocket::readyRead, this, nullptr);
    const std::optional<Request> request = parse(line);
    if (!request) {
        qCWarning(lcApp) << "ignored a malformed message on the instance socket";
        client->abort();
        client->deleteLater();
        return;
    }
    // Answer first: the sender is free to end while this instance acts on the request.
    client->write(kAnswer);
    client->disconnectFromServer();
    if (request->callbackUrl)
        Q_EMIT callbackReceived(*request->callbackUrl);
    else
        Q_EMIT toggleRequested();
}

std::optional<SingleInstance::Request> SingleInstance::parse(const QByteArray& line)
{
    if (line.size() > maxMessageBytes)
        return std::nullopt;
    const QJsonObject message = QJsonDocument::fromJson(line).object();
    const QString kind = message.value(QStringLiteral("request")).toString();
    if (kind == u"toggle")
        return Request{};
    if (kind == u"callback") {
        const QUrl url(message.value(QStringLiteral("url")).toString(), QUrl::StrictMode);
        if (!url.isValid() || url.scheme() != u"tallywick")
            return std::nullopt;
        return Request{url};
    }
    return std::nullopt;
}

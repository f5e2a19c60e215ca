#include "support/FakeSway.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLocalServer>
#include <QLocalSocket>

#include <cstring>
#include <future>
#include <memory>

namespace TestSupport {

namespace {

constexpr qsizetype kHeaderSize = 14; // "i3-ipc", the payload's length, the message type
constexpr quint32 kRunCommand = 0;
constexpr quint32 kGetBarConfig = 6;

} // namespace

FakeSway::FakeSway(Answers answers, QHash<QByteArray, QByteArray> bars)
    : m_answers(std::move(answers))
    , m_bars(std::move(bars))
    , m_path(m_folder.filePath(QStringLiteral("sway-ipc.sock")))
    , m_socket("SWAYSOCK", m_path.toLocal8Bit())
{
    std::promise<void> listening;
    auto ready = listening.get_future();
    m_thread = std::thread([this, &listening] { serve(listening); });
    ready.wait();
}

FakeSway::~FakeSway()
{
    m_stop = true;
    m_thread.join();
}

QStringList FakeSway::barIds() const
{
    QStringList ids;
    for (const QByteArray& id : m_bars.keys())
        ids.append(QString::fromUtf8(id));
    return ids;
}

QStringList FakeSway::commands() const
{
    std::lock_guard lock(m_mutex);
    return m_commands;
}

void FakeSway::serve(std::promise<void>& listening)
{
    QLocalServer server;
    server.listen(m_path);
    listening.set_value();
    while (!m_stop) {
        if (!server.waitForNewConnection(20))
            continue;
        const std::unique_ptr<QLocalSocket> client(server.nextPendingConnection());
        QByteArray request;
        while (request.size() < kHeaderSize && client->waitForReadyRead(1000))
            request += client->readAll();
        if (request.size() < kHeaderSize)
            continue;
        quint32 header[2] = {};
        std::memcpy(header, request.constData() + 6, sizeof header);
        while (request.size() < kHeaderSize + qsizetype(header[0]) && client->waitForReadyRead(1000))
            request += client->readAll();
        const QByteArray payload = request.mid(kHeaderSize, header[0]);
        const quint32 type = header[1];
        if (type == kRunCommand) {
            std::lock_guard lock(m_mutex);
            m_commands.append(QString::fromUtf8(payload));
        }
        SwayAnswer reply = m_answers.value(type);
        if (!m_answers.contains(type)) {
            if (type == kRunCommand)
                reply.body = R"([{"success": true}])";
            else if (type == kGetBarConfig && payload.isEmpty())
                reply.body = QJsonDocument(QJsonArray::fromStringList(barIds())).toJson();
            else if (type == kGetBarConfig)
                reply.body = m_bars.value(payload, "{}");
            else
                reply.body = "[]";
        }
        answer(*client, reply, type);
    }
}

void FakeSway::answer(QLocalSocket& client, const SwayAnswer& answer, quint32 type)
{
    if (answer.silent) {
        while (!m_stop && client.state() == QLocalSocket::ConnectedState)
            client.waitForDisconnected(20);
        return;
    }
    const quint32 head[2] = {quint32(answer.announced < 0 ? answer.body.size() : answer.announced), type};
    QByteArray reply("i3-ipc");
    reply.append(reinterpret_cast<const char*>(head), sizeof head);
    reply.append(answer.body);
    const qsizetype step = answer.byteEveryMs > 0 ? 1 : reply.size();
    for (qsizetype at = 0; at < reply.size() && !m_stop; at += step) {
        if (client.state() != QLocalSocket::ConnectedState || client.write(reply.mid(at, step)) < 0)
            return;
        client.waitForBytesWritten(1000);
        if (answer.byteEveryMs > 0 && client.waitForDisconnected(answer.byteEveryMs))
            return;
    }
    client.waitForDisconnected(1000);
}

} // namespace TestSupport

#include "panel/Sway.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QLocalSocket>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QtEndian>

#include <chrono>
#include <cstdlib>
#include <cstring>

namespace {

Q_LOGGING_CATEGORY(lcSway, "tallywick.panel.sway", QtInfoMsg)

constexpr char kMagic[] = "i3-ipc";
constexpr qsizetype kMagicSize = 6;
static_assert(Sway::kHeaderSize == kMagicSize + 8);
// The replies this program asks for are small: GET_OUTPUTS takes a few KiB an output (mostly its
// list of modes), GET_WORKSPACES some hundred bytes a workspace, RUN_COMMAND a few bytes a command.
// This holds some seventy outputs or seven hundred workspaces; a longer reply is not sway's.
constexpr quint32 kMaxReply = 256 * 1024;
// For one whole exchange, from connecting to the reply's last byte: sway answers at once or is
// stuck, and every wait here holds up the GUI thread.
constexpr std::chrono::milliseconds kExchangeTime{300};

bool readExactly(QLocalSocket& socket, char* into, qsizetype size, const QDeadlineTimer& deadline)
{
    qsizetype done = 0;
    while (done < size) {
        if (socket.bytesAvailable() == 0 &&
            (deadline.hasExpired() || !socket.waitForReadyRead(int(deadline.remainingTime()))))
            return false;
        const qint64 read = socket.read(into + done, size - done);
        if (read < 0)
            return false;
        done += read;
    }
    return true;
}

std::optional<QJsonDocument> request(Sway::Message type, const QByteArray& payload,
                                     const QDeadlineTimer& deadline)
{
    const QString path = qEnvironmentVariable("SWAYSOCK");
    if (path.isEmpty())
        return std::nullopt;
    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(int(deadline.remainingTime())))
        return std::nullopt;

    QByteArray message(kMagic, kMagicSize);
    const quint32 header[2] = {quint32(payload.size()), type};
    message.append(reinterpret_cast<const char*>(header), sizeof header);
    message.append(payload);
    socket.write(message);
    if (!socket.waitForBytesWritten(int(deadline.remainingTime())))
        return std::nullopt;

    char head[Sway::kHeaderSize];
    if (!readExactly(socket, head, Sway::kHeaderSize, deadline))
        return std::nullopt;
    const std::optional<quint32> length = Sway::replyLength(QByteArrayView(head, Sway::kHeaderSize), type);
    if (!length)
        return std::nullopt;
    QByteArray body(qsizetype(*length), Qt::Uninitialized);
    if (!readExactly(socket, body.data(), body.size(), deadline))
        return std::nullopt;
    return Sway::replyDocument(body);
}

std::optional<QJsonDocument> request(Sway::Message type, const QByteArray& payload = {})
{
    return request(type, payload, QDeadlineTimer(kExchangeTime));
}

std::optional<QRect> rectOf(const QJsonValue& value)
{
    const QJsonObject rect = value.toObject();
    const auto number = [&](const char* key) { return rect.value(QLatin1String(key)); };
    for (const char* key : {"x", "y", "width", "height"}) {
        if (!number(key).isDouble())
            return std::nullopt;
    }
    const int x = number("x").toInt();
    const int y = number("y").toInt();
    const int width = number("width").toInt();
    const int height = number("height").toInt();
    // Sizes and places beyond any screen are not a screen, and their edges would not fit an int.
    constexpr int kFar = 1'000'000;
    if (width <= 0 || height <= 0 || width > 100000 || height > 100000 || std::abs(x) > kFar ||
        std::abs(y) > kFar)
        return std::nullopt;
    return QRect(x, y, width, height);
}

// A criterion's value inside double quotes: sway reads backslashes and quotes as syntax.
QString quoted(QString text)
{
    text.remove(u'"').remove(u'\\');
    return u'"' + text + u'"';
}

} // namespace

namespace Sway {

bool running()
{
    return !qEnvironmentVariableIsEmpty("SWAYSOCK");
}

std::optional<quint32> replyLength(QByteArrayView header, Message type)
{
    if (header.size() != kHeaderSize || std::memcmp(header.data(), kMagic, kMagicSize) != 0)
        return std::nullopt;
    quint32 length = 0;
    quint32 replyType = 0;
    std::memcpy(&length, header.data() + kMagicSize, 4);
    std::memcpy(&replyType, header.data() + kMagicSize + 4, 4);
    if (replyType != type || length > kMaxReply)
        return std::nullopt;
    return length;
}

std::optional<QJsonDocument> replyDocument(const QByteArray& payload)
{
    QJsonParseError error{};
    QJsonDocument document = QJsonDocument::fromJson(payload, &error);
    if (error.error != QJsonParseError::NoError)
        return std::nullopt;
    return document;
}

bool commandDone(const QJsonDocument& reply)
{
    const QJsonArray results = reply.array();
    return reply.isArray() && !results.isEmpty() &&
           results.first().toObject().value(QLatin1String("success")).toBool();
}

std::optional<Area> areaFrom(const QJsonDocument& workspaces, const QJsonDocument& outputs)
{
    if (!workspaces.isArray() || !outputs.isArray())
        return std::nullopt;
    for (const QJsonValue& workspace : workspaces.array()) {
        const QJsonObject object = workspace.toObject();
        if (!object.value(QLatin1String("focused")).toBool())
            continue;
        const QString outputName = object.value(QLatin1String("output")).toString();
        const std::optional<QRect> area = rectOf(object.value(QLatin1String("rect")));
        if (!area)
            return std::nullopt;
        for (const QJsonValue& output : outputs.array()) {
            const QJsonObject candidate = output.toObject();
            if (candidate.value(QLatin1String("name")).toString() != outputName)
                continue;
            const std::optional<QRect> frame = rectOf(candidate.value(QLatin1String("rect")));
            if (!frame || !frame->contains(*area))
                return std::nullopt;
            return Area{*frame, *area, std::nullopt};
        }
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<NotchShape::Edge> reservedEdge(const Area& area)
{
    const bool atTop = area.workspace.top() > area.output.top();
    const bool atBottom = area.workspace.bottom() < area.output.bottom();
    if (atTop == atBottom)
        return std::nullopt;
    return atTop ? NotchShape::Edge::top : NotchShape::Edge::bottom;
}

std::optional<NotchShape::Edge> configuredEdge(const QList<QJsonDocument>& bars)
{
    std::optional<NotchShape::Edge> edge;
    for (const QJsonDocument& bar : bars) {
        if (!bar.isObject())
            return std::nullopt;
        const QJsonObject config = bar.object();
        if (config.value(QLatin1String("mode")).toString() == u"invisible")
            continue;
        const QString position = config.value(QLatin1String("position")).toString();
        NotchShape::Edge here;
        if (position == u"top")
            here = NotchShape::Edge::top;
        else if (position == u"bottom")
            here = NotchShape::Edge::bottom;
        else
            return std::nullopt;
        if (edge && *edge != here)
            return std::nullopt;
        edge = here;
    }
    return edge;
}

std::optional<Area> focusedArea()
{
    // All answers within one exchange's time: the panel waits for them.
    const QDeadlineTimer deadline(kExchangeTime);
    const std::optional<QJsonDocument> workspaces = request(GetWorkspaces, {}, deadline);
    const std::optional<QJsonDocument> outputs =
        workspaces ? request(GetOutputs, {}, deadline) : std::nullopt;
    if (!outputs)
        return std::nullopt;
    std::optional<Area> area = areaFrom(*workspaces, *outputs);
    if (!area)
        return std::nullopt;
    area->barEdge = reservedEdge(*area);
    if (area->barEdge)
        return area;
    // sway's own bars say where they are; other bars (waybar) only show in the room they take.
    const std::optional<QJsonDocument> ids = request(GetBarConfig, {}, deadline);
    if (!ids || !ids->isArray())
        return area;
    QList<QJsonDocument> bars;
    constexpr qsizetype kMostBars = 8; // each one costs a round trip on the GUI thread
    for (const QJsonValue& id : ids->array()) {
        if (!id.isString() || bars.size() == kMostBars)
            return area;
        const std::optional<QJsonDocument> bar = request(GetBarConfig, id.toString().toUtf8(), deadline);
        if (!bar)
            return area;
        bars.append(*bar);
    }
    area->barEdge = configuredEdge(bars);
    return area;
}

static QString criteria(const QString& title)
{
    return QStringLiteral("[pid=%1 title=%2]")
        .arg(QCoreApplication::applicationPid())
        .arg(quoted(u'^' + QRegularExpression::escape(title) + u'$'));
}

void floatWhenMapped(const QString& title)
{
    request(RunCommand, QStringLiteral("for_window %1 floating enable, border none, sticky enable")
                            .arg(criteria(title))
                            .toUtf8());
}

Placement place(const QString& title, const QRect& frame)
{
    const QString command =
        QStringLiteral("%1 floating enable, border none, sticky enable, move absolute position %2 %3")
            .arg(criteria(title))
            .arg(frame.x())
            .arg(frame.y());
    const std::optional<QJsonDocument> reply = request(RunCommand, command.toUtf8());
    if (!reply)
        return Placement::noAnswer;
    if (!commandDone(*reply)) {
        qCDebug(lcSway) << "sway did not place the panel yet";
        return Placement::notYet;
    }
    return Placement::placed;
}

} // namespace Sway

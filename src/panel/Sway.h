#pragma once

#include "panel/NotchShape.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QJsonDocument>
#include <QList>
#include <QRect>

#include <optional>

// sway's IPC (the i3 protocol on $SWAYSOCK). A Wayland client cannot place its own window, but
// sway floats and moves a window on request, and says where its bars leave room.
namespace Sway {

// Whether this session runs under sway (SWAYSOCK is set).
bool running();

// The focused workspace's output and the part of it the bars leave, in layout coordinates, and the
// edge its bar (with the tray) sits on where sway's answers tell.
struct Area {
    QRect output;
    QRect workspace;
    std::optional<NotchShape::Edge> barEdge;
};
std::optional<Area> focusedArea();

// Has sway float this process's windows titled `title` without a border on every workspace as
// they map, so they never take a place in the tiling first.
void floatWhenMapped(const QString& title);

// Floats this process's window titled `title` without a border on every workspace, with its
// frame at `frame`. notYet when sway matched no window (not mapped yet), worth another try soon.
enum class Placement { placed, notYet, noAnswer };
Placement place(const QString& title, const QRect& frame);

// The requests this program sends; a reply carries the type of its request.
enum Message : quint32 { RunCommand = 0, GetWorkspaces = 1, GetOutputs = 3, GetBarConfig = 6 };

// Every message starts with "i3-ipc", then the payload's length and the message type as 32-bit
// integers in the host's byte order.
inline constexpr qsizetype kHeaderSize = 14;

// The payload length a reply's header announces; nothing when it is no reply to `type` or longer
// than sway ever answers.
std::optional<quint32> replyLength(QByteArrayView header, Message type);
// A reply's payload as JSON; nothing when it is not JSON.
std::optional<QJsonDocument> replyDocument(const QByteArray& payload);
// Whether a RUN_COMMAND reply says its (first) command was carried out.
bool commandDone(const QJsonDocument& reply);

// The workspace area out of GET_WORKSPACES and GET_OUTPUTS replies; nothing when they are not
// what sway sends. The bar's edge is left out: see barEdge.
std::optional<Area> areaFrom(const QJsonDocument& workspaces, const QJsonDocument& outputs);

// The edge of the output a bar takes room at, when it takes room at one edge only (waybar, and
// swaybar docked, reserve their height there).
std::optional<NotchShape::Edge> reservedEdge(const Area& area);
// The edge sway's own bars show at, out of GET_BAR_CONFIG replies for each bar: for a bar that
// reserves no room (swaybar hidden until a key) or bars at both edges. Nothing when no bar shows,
// when they disagree, or when a reply is not what sway sends.
std::optional<NotchShape::Edge> configuredEdge(const QList<QJsonDocument>& bars);

} // namespace Sway

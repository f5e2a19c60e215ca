#pragma once

#include <QByteArray>
#include <QJsonDocument>
#include <QRect>

#include <optional>

// sway's IPC (the i3 protocol on $SWAYSOCK). A Wayland client cannot place its own window, but
// sway floats and moves a window on request, and says where its bars leave room.
namespace Sway {

// Whether this session runs under sway (SWAYSOCK is set).
bool running();

// The focused workspace's output and the part of it the bars leave, in layout coordinates.
struct Area {
    QRect output;
    QRect workspace;
};
std::optional<Area> focusedArea();

// Has sway float this process's windows titled `title` without a border on every workspace as
// they map, so they never take a place in the tiling first.
void floatWhenMapped(const QString& title);

// Floats this process's window titled `title` without a border on every workspace, with its
// frame at `frame`. False when sway matched no window (not mapped yet) or did not answer.
bool place(const QString& title, const QRect& frame);

// The workspace area out of GET_WORKSPACES and GET_OUTPUTS replies; nothing when they are not
// what sway sends.
std::optional<Area> areaFrom(const QJsonDocument& workspaces, const QJsonDocument& outputs);

} // namespace Sway

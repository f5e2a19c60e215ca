#pragma once

#include "app/LaunchMode.h"

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>

#include <functional>
#include <optional>

namespace Platform {

// Whether Qt can load the platform plugin of this name ("xcb", "wayland").
using PluginCheck = std::function<bool(const QByteArray&)>;
bool pluginInstalled(const QByteArray& name);

// The Qt platform plugin a start should use, when it must not be left to Qt:
// - a snapshot or --with-token opens no window: offscreen;
// - no display at all: offscreen (the instance keeps refreshing without a tray);
// - sway with Qt's Wayland plugin: wayland, crisp at any scale; sway places the window on request;
// - another Wayland with an X server beside it (XWayland): xcb, since a Wayland client cannot put
//   its own window at the top centre of the screen;
// - Wayland alone: wayland.
// A QT_QPA_PLATFORM set by the user wins over all but the first.
std::optional<QByteArray> choose(LaunchMode::Kind kind, const QProcessEnvironment& environment,
                                 const PluginCheck& installed = pluginInstalled);

// One line to say instead of Qt's abort when the plugin that Qt is going to load is missing;
// empty when it is there.
QString missingPlugin(const std::optional<QByteArray>& chosen, const QProcessEnvironment& environment,
                      const PluginCheck& installed = pluginInstalled);

} // namespace Platform

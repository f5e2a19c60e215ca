#pragma once

#include "app/LaunchMode.h"

#include <QByteArray>
#include <QProcessEnvironment>

#include <optional>

namespace Platform {

// The Qt platform plugin a start should use, when it must not be left to Qt:
// - a snapshot or --with-token opens no window: offscreen;
// - no display at all: offscreen (the instance keeps refreshing without a tray);
// - Wayland with an X server beside it (XWayland): xcb, since a Wayland client cannot put its own
//   window at the top centre of the screen.
// A QT_QPA_PLATFORM set by the user wins over the last two.
std::optional<QByteArray> choose(LaunchMode::Kind kind, const QProcessEnvironment& environment);

} // namespace Platform

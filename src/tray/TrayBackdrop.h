#pragma once

#include <QColor>
#include <QRect>

#include <xcb/xcb.h>

#include <optional>

// What the X11 tray around our XEmbed icon looks like: the colour it asks icons to draw in, or the
// colour it paints behind them. Nothing where no X server answers.
namespace TrayBackdrop {

// The foreground of _NET_SYSTEM_TRAY_COLORS (`property`) on the tray's manager window, where the
// tray sets it.
std::optional<QColor> foreground(xcb_connection_t* connection, xcb_window_t manager, xcb_atom_t property);

// The typical colour of the pixels just outside `icon` (global, logical coordinates): the tray's
// background where the icon sits.
std::optional<QColor> colourAround(const QRect& icon);

} // namespace TrayBackdrop

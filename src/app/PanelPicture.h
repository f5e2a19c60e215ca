#pragma once

#include "app/LaunchMode.h"

#include <QImage>

// `tallywick --snapshot PATH [trials] [collapsed] [history]`: the panel with the demo posts, drawn offscreen
// at two pixels per point on a gradient, written to PATH as PNG whatever its extension.
namespace PanelPicture {

constexpr qreal scale = 2;
constexpr qreal topInset = 37;
constexpr qreal notchWidth = 200;
constexpr int margin = 40; // left, right and bottom; the outline touches the top

// The picture, without writing it.
QImage render(const LaunchMode& mode);
// Renders and writes; returns the exit status. A file that cannot be written is one line on
// stderr and status 1.
int run(const LaunchMode& mode);

} // namespace PanelPicture

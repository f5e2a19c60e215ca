#pragma once

#include <QPainterPath>
#include <QSizeF>

// The black outline that grows out of the camera housing: a body 12 points in from each side whose
// top corners flare out to meet the full width along the top edge, so it merges with the top bar,
// and whose bottom corners are rounded. Grown from a bottom edge it is the same outline upside down.
struct NotchShape {
    static constexpr qreal flare = 12;
    static constexpr qreal maxCornerRadius = 32;
    // Handle length of a cubic quarter circle, as a fraction of its radius.
    static constexpr qreal handle = 0.552;

    // The screen edge the panel grows from.
    enum class Edge { top, bottom };

    static qreal cornerRadius(qreal height);
    // The outline of a frame of this size, from its top-left corner.
    static QPainterPath path(QSizeF size, Edge edge = Edge::top);
};

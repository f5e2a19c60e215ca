#include "panel/NotchShape.h"

#include <QTransform>

#include <algorithm>

qreal NotchShape::cornerRadius(qreal height)
{
    return std::min(height / 2, maxCornerRadius);
}

QPainterPath NotchShape::path(QSizeF size, Edge edge)
{
    const qreal w = size.width();
    const qreal h = size.height();
    const qreal r = cornerRadius(h);
    const qreal k = handle * r;

    QPainterPath path;
    path.moveTo(0, 0);
    path.lineTo(w, 0);
    path.quadTo(w - flare, 0, w - flare, flare);
    path.lineTo(w - flare, h - r);
    path.cubicTo(w - flare, h - r + k, w - flare - r + k, h, w - flare - r, h);
    path.lineTo(flare + r, h);
    path.cubicTo(flare + r - k, h, flare, h - r + k, flare, h - r);
    path.lineTo(flare, flare);
    path.quadTo(flare, 0, 0, 0);
    path.closeSubpath();
    if (edge == Edge::bottom)
        return QTransform(1, 0, 0, -1, 0, h).map(path);
    return path;
}

#pragma once

#include <QPainter>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <Qt>

// Geometry laid out left to right, turned round for a right-to-left layout: a box at x, w wide,
// lands at width − x − w. What a box holds keeps its own order (a number stays left to right).
// Left to right it gives back exactly what it is given.
class Mirror {
public:
    Mirror(Qt::LayoutDirection direction, double width)
        : m_on(direction == Qt::RightToLeft)
        , m_width(width)
    {
    }

    bool on() const { return m_on; }
    // A point's x.
    double x(double x) const { return m_on ? m_width - x : x; }
    // The left edge of a box `w` wide.
    double left(double x, double w) const { return m_on ? m_width - x - w : x; }
    QPointF point(QPointF p) const { return {x(p.x()), p.y()}; }
    QRectF rect(const QRectF& r) const
    {
        return m_on ? QRectF(m_width - r.x() - r.width(), r.y(), r.width(), r.height()) : r;
    }
    // Whole pixels stay whole: a width in whole pixels gives back edges in whole pixels.
    QRect rect(const QRect& r) const
    {
        return m_on ? QRect(int(m_width) - r.x() - r.width(), r.y(), r.width(), r.height()) : r;
    }
    // Where to start a text `advance` wide whose left end is at `baseline` left to right.
    QPointF baseline(QPointF baseline, double advance) const
    {
        return {left(baseline.x(), advance), baseline.y()};
    }

private:
    bool m_on;
    double m_width;
};

// The direction a painter lays out text in, for one scope. Widget painters start out following
// each text's first strong letter; right to left the panel's sentences go its way instead, so that
// "%1 views" with a number first still reads from the right, while numbers and names keep their own.
class TextDirection {
public:
    TextDirection(QPainter& painter, Qt::LayoutDirection direction)
        : m_painter(painter)
        , m_was(painter.layoutDirection())
    {
        painter.setLayoutDirection(direction);
    }
    ~TextDirection() { m_painter.setLayoutDirection(m_was); }

    // Sentences: right to left on a right-to-left widget, left as they were otherwise.
    static Qt::LayoutDirection sentences(Qt::LayoutDirection widget, const QPainter& painter)
    {
        return widget == Qt::RightToLeft ? Qt::RightToLeft : painter.layoutDirection();
    }

    TextDirection(const TextDirection&) = delete;
    TextDirection& operator=(const TextDirection&) = delete;

private:
    QPainter& m_painter;
    Qt::LayoutDirection m_was;
};

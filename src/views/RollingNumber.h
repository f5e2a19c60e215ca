#pragma once

#include "views/Animation.h"

#include <QColor>
#include <QFont>
#include <QString>

#include <functional>

class QPainter;

// A number whose changed digits roll upwards: the old character moves up and fades while the new
// one comes up from below. Columns are aligned from the right, as digits of equal place are; only
// the columns that change move, and the total width eases from the old to the new.
class RollingNumber {
public:
    RollingNumber(QFont font, std::function<void()> update);

    // Shows `text`; with `animated` the change rolls, otherwise it is immediate.
    void setText(const QString& text, bool animated, int durationMs);
    const QString& text() const { return m_to; }
    // A count that would not fit at the usual size is drawn a little smaller.
    void setFont(const QFont& font) { m_font = font; }
    const QFont& font() const { return m_font; }
    bool rolling() const { return m_progress.animating(); }

    // Width on screen now (eases during a change).
    double width() const;
    double ascent() const;
    double height() const;

    // Paints with the left end of the baseline at `baseline`.
    void paint(QPainter& painter, QPointF baseline, const QColor& colour) const;

private:
    double textWidth(const QString& text) const;

    QFont m_font;
    std::function<void()> m_update;
    QString m_from;
    QString m_to;
    Animations::Simple m_progress;
};

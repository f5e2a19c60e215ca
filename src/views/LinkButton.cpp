#include "views/LinkButton.h"

#include "views/PainterHighQuality.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

LinkButton::LinkButton(const QString& text, const QFont& font, const QColor& colour, QWidget* parent)
    : QAbstractButton(parent)
    , m_colour(colour)
{
    setText(text);
    setFont(font);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize LinkButton::sizeHint() const
{
    const QFontMetricsF metrics(font());
    return {int(std::ceil(metrics.horizontalAdvance(text()))), int(std::ceil(metrics.height()))};
}

void LinkButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    PainterHighQuality hq(painter);
    if (isDown() || !isEnabled())
        painter.setOpacity(0.6);
    const QFontMetricsF metrics(font());
    painter.setPen(m_colour);
    painter.drawText(QPointF(0, (height() - metrics.height()) / 2 + metrics.ascent()), text());
}

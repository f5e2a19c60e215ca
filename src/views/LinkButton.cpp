#include "views/LinkButton.h"

#include "views/FocusRing.h"
#include "views/HitArea.h"
#include "views/Keys.h"
#include "views/Mirror.h"
#include "views/PainterHighQuality.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {

constexpr double kLinkRadius = 3; // the focus ring's corners round a bare text

} // namespace

LinkButton::LinkButton(const QString& text, const Theme::LinkStyle& style, QWidget* parent)
    : QAbstractButton(parent)
    , m_st(style)
{
    setText(text);
    setFont(Theme::font(style.fontSize));
    setFocusPolicy(Qt::TabFocus);
    FocusRing::setShape(this, kLinkRadius);
    HitArea::extend(this);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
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
        painter.setOpacity(m_st.dimmedOpacity);
    const QFontMetricsF metrics(font());
    painter.setPen(QColor(m_st.text));
    const TextDirection sentences(painter, TextDirection::sentences(layoutDirection(), painter));
    painter.drawText(Mirror(layoutDirection(), width())
                         .baseline(QPointF(0, (height() - metrics.height()) / 2 + metrics.ascent()),
                                   metrics.horizontalAdvance(text())),
                     text());
}

void LinkButton::keyPressEvent(QKeyEvent* event)
{
    if (Keys::activates(*event)) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

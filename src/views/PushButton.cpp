/*
 * Draws a push button by hand and sizes it from its own font and text. The constructor keeps only
 * a reference to the style, which sizing and painting read later, so the style must outlive the
 * button.
 */
#include "views/PushButton.h"

#include "views/FocusRing.h"
#include "views/HitArea.h"
#include "views/Keys.h"
#include "views/PainterHighQuality.h"
#include "views/Theme.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

PushButton::PushButton(const QString& text, const Theme::PushStyle& style, QWidget* parent)
    : QAbstractButton(parent)
    , m_st(style)
{
    setText(text);
    setFont(Theme::font(style.fontSize));
    setFocusPolicy(Qt::TabFocus);
    FocusRing::setShape(this, style.radius);
    HitArea::extend(this);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize PushButton::sizeHint() const
{
    // Rounded up so the label is not cut; the height grows past the style's when the font is
    // taller.
    const QFontMetricsF metrics(font());
    return {int(std::ceil(metrics.horizontalAdvance(text()) + 2 * m_st.paddingH)),
            int(std::ceil(std::max<double>(m_st.height, metrics.height())))};
}

void PushButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    PainterHighQuality hq(painter);
    const QRectF bounds(0, 0, width(), height());

    // Face
    const QColor face = isDown() ? m_st.facePressed : m_st.face;
    painter.fillPath(Theme::continuousRect(bounds, m_st.radius), face);

    // Label
    const QFontMetricsF metrics(font());
    const QString label = text();
    painter.setPen(QColor(isEnabled() ? m_st.text : m_st.textDisabled));
    painter.drawText(QPointF((width() - metrics.horizontalAdvance(label)) / 2,
                             (height() - metrics.height()) / 2 + metrics.ascent()),
                     label);
}

void PushButton::keyPressEvent(QKeyEvent* event)
{
    if (Keys::activates(*event)) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

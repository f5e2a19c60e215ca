/*
 * Draws a ring of spokes with a fading tail and turns it by one spoke per timer tick. The timer
 * starts in the show event and stops in the hide event, so a hidden spinner asks for no repaints.
 * Each tick moves m_phase, and painting works out a spoke's opacity from how far it lies behind
 * that phase.
 */
#include "views/Spinner.h"

#include "views/Animation.h"
#include "views/PainterHighQuality.h"
#include "views/Theme.h"

#include <QPainter>

#include <cmath>
#include <numbers>

Spinner::Spinner(double diameter, QWidget* parent)
    : QWidget(parent)
    , m_diameter(diameter)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedSize(sizeHint());
    // One spoke a step.
    m_timer.setInterval(Theme::spinner.turnMs / Theme::spinner.spokes);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        m_phase = (m_phase + 1) % Theme::spinner.spokes;
        update();
    });
}

QSize Spinner::sizeHint() const
{
    const int side = int(std::ceil(m_diameter));
    return {side, side};
}

void Spinner::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // With instant animations the timer stays off and the ring is drawn standing still.
    if (!Animations::instant())
        m_timer.start();
}

void Spinner::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_timer.stop();
}

void Spinner::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    PainterHighQuality hq(painter);

    const Theme::SpinnerStyle& st = Theme::spinner;
    const double radius = m_diameter / 2;
    const QPointF centre(width() / 2.0, height() / 2.0);
    QPen pen{QColor(st.colour)};
    pen.setWidthF(m_diameter * st.width);
    pen.setCapStyle(Qt::RoundCap);

    // The newest spoke is brightest; the ones behind it fade out.
    for (int i = 0; i < st.spokes; ++i) {
        // Adding the spoke count first keeps the remainder from going negative: with 12 spokes,
        // phase 1 and i = 3 give 10, near the end of the tail.
        const int age = (m_phase - i + st.spokes) % st.spokes;
        QColor colour = st.colour;
        colour.setAlphaF(float(1.0 - st.tailFade * age / (st.spokes - 1)));
        pen.setColor(colour);
        painter.setPen(pen);
        const double angle = 2 * std::numbers::pi * i / st.spokes - std::numbers::pi / 2;
        const QPointF direction(std::cos(angle), std::sin(angle));
        // A round cap reaches half a pen width past the line's end, so the outer end stops that
        // much short of the radius.
        painter.drawLine(centre + direction * radius * st.innerRadius,
                         centre + direction * (radius - pen.widthF() / 2));
    }
}

#include "views/Spinner.h"

#include "views/Animation.h"
#include "views/PainterHighQuality.h"
#include "views/Theme.h"

#include <QPainter>

#include <cmath>
#include <numbers>

namespace {

constexpr int kSpokes = 12;
constexpr int kStepMs = 1000 / kSpokes; // one turn a second

} // namespace

Spinner::Spinner(double diameter, QWidget* parent)
    : QWidget(parent)
    , m_diameter(diameter)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedSize(sizeHint());
    m_timer.setInterval(kStepMs);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        m_phase = (m_phase + 1) % kSpokes;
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

    const double radius = m_diameter / 2;
    const QPointF centre(width() / 2.0, height() / 2.0);
    QPen pen{QColor(Theme::white)};
    pen.setWidthF(m_diameter * 0.09);
    pen.setCapStyle(Qt::RoundCap);

    // The newest spoke is brightest; the ones behind it fade out.
    for (int i = 0; i < kSpokes; ++i) {
        const int age = (m_phase - i + kSpokes) % kSpokes;
        QColor colour = Theme::white;
        colour.setAlphaF(float(1.0 - 0.75 * age / (kSpokes - 1)));
        pen.setColor(colour);
        painter.setPen(pen);
        const double angle = 2 * std::numbers::pi * i / kSpokes - std::numbers::pi / 2;
        const QPointF direction(std::cos(angle), std::sin(angle));
        painter.drawLine(centre + direction * radius * 0.5, centre + direction * (radius - pen.widthF() / 2));
    }
}

#include "views/PushButton.h"

#include "views/PainterHighQuality.h"
#include "views/Theme.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {

constexpr double kPaddingH = 8;
constexpr double kHeight = 22; // the platform's regular push button
constexpr double kRadius = 5;

} // namespace

PushButton::PushButton(const QString& text, QWidget* parent)
    : QAbstractButton(parent)
{
    setText(text);
    setFont(Theme::font(Theme::controlFontSize));
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize PushButton::sizeHint() const
{
    const QFontMetricsF metrics(font());
    return {int(std::ceil(metrics.horizontalAdvance(text()) + 2 * kPaddingH)),
            int(std::ceil(std::max(kHeight, metrics.height())))};
}

void PushButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    PainterHighQuality hq(painter);
    const QRectF bounds(0, 0, width(), height());

    // Face
    const QColor face = isDown() ? Theme::controlFacePressed : Theme::controlFace;
    painter.fillPath(Theme::continuousRect(bounds, kRadius), face);

    // Label
    const QFontMetricsF metrics(font());
    const QString label = text();
    painter.setPen(QColor(isEnabled() ? Theme::controlText : Theme::controlDisabledText));
    painter.drawText(QPointF((width() - metrics.horizontalAdvance(label)) / 2,
                             (height() - metrics.height()) / 2 + metrics.ascent()),
                     label);
}

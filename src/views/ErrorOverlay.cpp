#include "views/ErrorOverlay.h"

#include "views/PainterHighQuality.h"
#include "views/Theme.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {

constexpr double kFontSize = Theme::scaled(6);
constexpr double kShift = Theme::scaled(11); // the panel's row spacing: the first line lands in the gap

QFont overlayFont()
{
    return Theme::font(kFontSize);
}

} // namespace

ErrorOverlay::ErrorOverlay(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ErrorOverlay::setMessage(const QString& message)
{
    if (m_message == message)
        return;
    m_message = message;
    update();
}

double ErrorOverlay::lineHeight() const
{
    return QFontMetricsF(overlayFont()).height();
}

double ErrorOverlay::textHeight(double width) const
{
    return Theme::wrappedSize(overlayFont(), m_message, width).height();
}

void ErrorOverlay::place(QPointF barTopLeft, double width)
{
    m_textWidth = width;
    // One line would start kShift above the bar; more lines keep that line's bottom and grow up.
    const double bottom = barTopLeft.y() - kShift + lineHeight();
    const double top = bottom - std::max(lineHeight(), textHeight(width));
    const int x0 = int(std::round(barTopLeft.x()));
    const int y0 = int(std::floor(top));
    setGeometry(x0, y0, int(std::ceil(barTopLeft.x() + width)) - x0, int(std::ceil(bottom)) - y0);
}

void ErrorOverlay::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    PainterHighQuality hq(painter);
    painter.setPen(QColor(Theme::red));
    const double textWidth = m_textWidth > 0 ? m_textWidth : width();
    // Bottom-aligned: the last line keeps its place whatever the number of lines.
    const double top = height() - Theme::wrappedSize(overlayFont(), m_message, textWidth).height();
    Theme::paintWrapped(painter, overlayFont(), m_message, QPointF(0, top), textWidth);
}

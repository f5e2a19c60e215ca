/*
 * Turns a scroll offset, its maximum and the visible page into a thumb rectangle, which is worked
 * out afresh at each paint. New values ask for a repaint only when one of them changed.
 */
#include "views/ScrollIndicator.h"

#include "views/PainterHighQuality.h"
#include "views/Theme.h"

#include <QPainter>

#include <algorithm>

ScrollIndicator::ScrollIndicator(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ScrollIndicator::setPosition(int offset, int maximum, int page)
{
    if (offset == m_offset && maximum == m_maximum && page == m_page)
        return;
    m_offset = offset;
    m_maximum = maximum;
    m_page = page;
    update();
}

QRectF ScrollIndicator::thumb() const
{
    if (m_maximum <= 0 || m_page <= 0)
        return {};
    const double track = height();
    // The page's share of the whole content, but at least twice the thickness: track 100, page 300
    // and maximum 100 give 75. At offset 50 the top is then 25 * 0.5 = 12.5.
    const double length = std::max(2 * thickness, track * m_page / (m_page + m_maximum));
    const double top = (track - length) * std::clamp(double(m_offset) / m_maximum, 0.0, 1.0);
    return {(width() - thickness) / 2, top, thickness, length};
}

void ScrollIndicator::paintEvent(QPaintEvent*)
{
    const QRectF thumb = this->thumb();
    if (thumb.isEmpty())
        return;
    QPainter painter(this);
    PainterHighQuality hq(painter);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(Theme::whiteScrollThumb));
    painter.drawRoundedRect(thumb, thickness / 2, thickness / 2);
}

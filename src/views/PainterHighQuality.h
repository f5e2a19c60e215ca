#pragma once

#include <QPainter>

// Turns on the smooth render hints for one paint and restores exactly the ones it turned on.
class PainterHighQuality {
public:
    explicit PainterHighQuality(QPainter& painter)
        : m_painter(painter)
    {
        constexpr QPainter::RenderHints wanted =
            QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing;
        m_added = wanted & ~painter.renderHints();
        if (m_added)
            painter.setRenderHints(m_added);
    }
    ~PainterHighQuality()
    {
        if (m_added)
            m_painter.setRenderHints(m_added, false);
    }

    PainterHighQuality(const PainterHighQuality&) = delete;
    PainterHighQuality& operator=(const PainterHighQuality&) = delete;

private:
    QPainter& m_painter;
    QPainter::RenderHints m_added;
};

#include "views/RollingNumber.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

RollingNumber::RollingNumber(QFont font, std::function<void()> update)
    : m_font(std::move(font))
    , m_update(std::move(update))
{
}

void RollingNumber::setText(const QString& text, bool animated, int durationMs)
{
    // The same text again (any other change of the store) leaves a roll running.
    if (text == m_to)
        return;
    // A value arriving mid-roll starts from what is settled, never from a half-drawn frame.
    m_from = m_to;
    m_to = text;
    // Columns from the right are a left-to-right text's: a count with right-to-left words in it
    // (Arabic "13 ألف") would roll its letters apart and backwards, so it changes at once.
    const auto rightToLeft = [](const QString& number) {
        return std::any_of(number.cbegin(), number.cend(), [](QChar c) {
            return c.direction() == QChar::DirR || c.direction() == QChar::DirAL;
        });
    };
    if (!animated || m_from.isEmpty() || m_from == m_to || rightToLeft(m_from) || rightToLeft(m_to)) {
        m_progress.stop();
        m_from = m_to;
        if (m_update)
            m_update();
        return;
    }
    m_progress.start(m_update, 0, 1, durationMs);
}

double RollingNumber::textWidth(const QString& text) const
{
    return QFontMetricsF(m_font).horizontalAdvance(text);
}

double RollingNumber::width() const
{
    const double p = m_progress.value(1);
    return textWidth(m_from) + (textWidth(m_to) - textWidth(m_from)) * p;
}

double RollingNumber::ascent() const
{
    return QFontMetricsF(m_font).ascent();
}

double RollingNumber::height() const
{
    return QFontMetricsF(m_font).height();
}

void RollingNumber::paint(QPainter& painter, QPointF baseline, const QColor& colour) const
{
    painter.save();
    painter.setFont(m_font);
    const QFontMetricsF metrics(m_font);
    const double p = m_progress.value(1);

    // Settled: one run of text, so kerning and shaping stay as the font wants them.
    if (p >= 1 || m_from == m_to) {
        painter.setPen(colour);
        painter.drawText(baseline, m_to);
        painter.restore();
        return;
    }

    // Rolling: column by column from the right end, inside the number's own line so the digits
    // pass behind its edges rather than over the rows around it.
    painter.setClipRect(QRectF(baseline.x() - metrics.height(), baseline.y() - metrics.ascent(),
                               width() + 2 * metrics.height(), metrics.height()),
                        Qt::IntersectClip);
    const double travel = metrics.capHeight() * 0.9;
    const qsizetype columns = std::max(m_from.size(), m_to.size());
    double right = baseline.x() + width();
    for (qsizetype i = 0; i < columns; ++i) {
        const qsizetype fromIndex = m_from.size() - 1 - i;
        const qsizetype toIndex = m_to.size() - 1 - i;
        const QString from = fromIndex >= 0 ? QString(m_from[fromIndex]) : QString();
        const QString to = toIndex >= 0 ? QString(m_to[toIndex]) : QString();
        const double fromWidth = from.isEmpty() ? 0 : metrics.horizontalAdvance(from);
        const double toWidth = to.isEmpty() ? 0 : metrics.horizontalAdvance(to);
        const double columnWidth = fromWidth + (toWidth - fromWidth) * p;
        const double left = right - columnWidth;
        if (from == to) {
            QColor settled = colour;
            painter.setPen(settled);
            painter.drawText(QPointF(left, baseline.y()), to);
        } else {
            if (!from.isEmpty()) {
                QColor leaving = colour;
                leaving.setAlphaF(colour.alphaF() * float(1 - p));
                painter.setPen(leaving);
                painter.drawText(QPointF(right - fromWidth, baseline.y() - travel * p), from);
            }
            if (!to.isEmpty()) {
                QColor arriving = colour;
                arriving.setAlphaF(colour.alphaF() * float(p));
                painter.setPen(arriving);
                painter.drawText(QPointF(right - toWidth, baseline.y() + travel * (1 - p)), to);
            }
        }
        right = left;
    }
    painter.restore();
}

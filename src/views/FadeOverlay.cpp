/*
 * Each tick of the opacity animation repaints the picture fainter, and the tick that finds it
 * finished hides the widget and lets go of the pixmap.
 */
#include "views/FadeOverlay.h"

#include <QPainter>

FadeOverlay::FadeOverlay(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
}

void FadeOverlay::start(const QPixmap& before, const QRect& area, int durationMs)
{
    m_before = before;
    setGeometry(area);
    // Siblings may have been raised since the last fade.
    raise();
    show();
    m_opacity.start(
        [this] {
            if (!m_opacity.animating()) {
                hide();
                m_before = QPixmap();
            }
            update();
        },
        1, 0, durationMs);
}

void FadeOverlay::paintEvent(QPaintEvent*)
{
    if (m_before.isNull())
        return;
    QPainter painter(this);
    painter.setOpacity(m_opacity.value(0));
    painter.drawPixmap(0, 0, m_before);
}

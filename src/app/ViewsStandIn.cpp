/*
 * Supplies a grey block as panel content, a flag for instant animations and a function that
 * renders a widget to an image. The flag is only kept and returned; the rendering here does not
 * consult it.
 */
#include "app/ViewsStandIn.h"

#include <QPainter>
#include <QWidget>

namespace {

class PlaceholderContent : public QWidget {
public:
    using QWidget::QWidget;
    QSize sizeHint() const override { return {364, 420}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect().adjusted(8, 8, -8, -8), QColor(0x80, 0x80, 0x80));
        painter.setPen(Qt::black);
        painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("Tallywick"));
    }
};

bool g_instant = false;

} // namespace

namespace ViewsStandIn {

QWidget* makePanelContent(Store&, QWidget* parent)
{
    return new PlaceholderContent(parent);
}

void setInstantAnimations(bool instant)
{
    g_instant = instant;
}

bool instantAnimations()
{
    return g_instant;
}

QImage renderWidget(QWidget& widget, qreal devicePixelRatio)
{
    widget.resize(widget.sizeHint());
    // The image is measured in device pixels: 364 by 420 points at ratio 2 become 728 by 840.
    const QSize pixels = (QSizeF(widget.size()) * devicePixelRatio).toSize();
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(Qt::transparent);
    // DrawChildren without DrawWindowBackground keeps the transparent fill wherever no widget
    // paints.
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

} // namespace ViewsStandIn

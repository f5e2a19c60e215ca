#include "views/Render.h"

#include "views/Animation.h"
#include "views/PanelView.h"

#include <QLayout>
#include <QPainter>
#include <QWidget>

#include <cmath>

QImage renderWidget(QWidget& widget, qreal devicePixelRatio)
{
    widget.ensurePolished();
    if (!widget.testAttribute(Qt::WA_Resized))
        widget.resize(widget.sizeHint());
    if (QLayout* layout = widget.layout())
        layout->activate();

    const QSize pixels(int(std::ceil(widget.width() * devicePixelRatio)),
                       int(std::ceil(widget.height() * devicePixelRatio)));
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(Qt::transparent);
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

QImage renderPanel(Store& store, const Render::ViewState& state, qreal devicePixelRatio)
{
    const bool wasInstant = Animations::instant();
    Animations::setInstant(true);
    PanelView view(store);
    view.selectedTab().setTab(state.tab);
    view.setShowSettings(state.showSettings);
    view.setHovered(state.hovered);
    view.resize(view.sizeHint());
    QImage image = renderWidget(view, devicePixelRatio);
    Animations::setInstant(wasInstant);
    return image;
}

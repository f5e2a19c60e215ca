#pragma once

// TEMPORARY: stands in for src/views until the panel views land; every use goes through these
// three functions so that switching to PanelView, Animations and renderWidget is one edit here.

#include <QImage>

class QWidget;
class Store;

namespace ViewsStandIn {

// The panel content: a fixed-size grey block.
QWidget* makePanelContent(Store& store, QWidget* parent = nullptr);

// Jumps every panel animation to its end (snapshot rendering, tests).
void setInstantAnimations(bool instant);
bool instantAnimations();

// Lays the widget out at its size hint and renders it with a transparent background.
QImage renderWidget(QWidget& widget, qreal devicePixelRatio);

} // namespace ViewsStandIn

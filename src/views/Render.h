#pragma once

#include "graph/Post.h"
#include "views/SelectedTab.h"

#include <QImage>

#include <optional>

class QWidget;
class Store;

// Off-screen pictures of views, for snapshots and tests.
namespace Render {

// What the panel shows besides the store.
struct ViewState {
    std::optional<Post> hovered;
    bool showSettings = false;
    Tab tab = Tab::posted;
};

} // namespace Render

// Lays the widget out at its size hint (or keeps its size once sized) and paints it with its
// children into a premultiplied ARGB image at `devicePixelRatio`, transparent where nothing is
// painted.
QImage renderWidget(QWidget& widget, qreal devicePixelRatio);

// The panel content alone for a store and view state, with every animation at its end.
QImage renderPanel(Store& store, const Render::ViewState& state, qreal devicePixelRatio);

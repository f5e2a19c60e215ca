#pragma once

#include "model/Post.h"
#include "store/Store.h"

#include <QList>
#include <QWidget>

#include <optional>

class Tile;

// The current tab's posts in rows of four tiles, or the tab's empty message. It does not scroll:
// every row is laid out and the panel grows with them.
class PostGrid : public QWidget {
    Q_OBJECT

public:
    static constexpr int columns = 4;

    explicit PostGrid(Store& store, QWidget* parent = nullptr);

    // Rebuilds the tiles from the store; `hovered` decides which tile shows its ring.
    void refresh(const std::optional<Post>& hovered);

    // Height of the grid at a width, from its rows (or the empty message).
    double contentHeight(double width) const;
    QList<Tile*> tiles() const;
    // The empty message, or nothing while there are posts.
    QString emptyMessage() const;

Q_SIGNALS:
    void tileEntered(const Post& post);
    // The pointer left the grid; a gap between tiles is still inside it.
    void pointerLeft();
    void tileClicked(const Post& post);

protected:
    void paintEvent(QPaintEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    double columnWidth(double width) const;
    void placeTiles();

    Store& m_store;
    QList<Post> m_posts;
    QList<Tile*> m_tiles;
};

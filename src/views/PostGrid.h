#pragma once

#include "graph/Post.h"
#include "store/Store.h"
#include "views/SelectedTab.h"

#include <QList>
#include <QWidget>

#include <optional>

class Tile;

// The current tab's posts in rows of four tiles, or the tab's empty message. Every row shows when
// the grid is as tall as its content; a shorter grid scrolls its rows (wheel, touchpad, Page Up
// and Page Down), and a tile that takes the keyboard focus scrolls into view.
// From the keyboard the grid is one stop: the arrows, Home and End move the focus between tiles,
// Return and Space open the focused post.
class PostGrid : public QWidget {
    Q_OBJECT

public:
    static constexpr int columns = 4;

    PostGrid(Store& store, const SelectedTab& tab, QWidget* parent = nullptr);

    // Rebuilds the tiles from the store; `hovered` decides which tile shows its ring.
    void showStore(const std::optional<Post>& hovered);

    // Height of the grid at a width, from its rows (or the empty message).
    double contentHeight(double width) const;
    // One row of tiles with the gap under it, at a width.
    double rowHeight(double width) const;
    QList<Tile*> tiles() const;
    // The tile the keyboard enters the grid at: the one focused last, else the first.
    Tile* focusTile() const;
    // The empty message, or nothing while there are posts.
    QString emptyMessage() const;

    // How far the rows are scrolled up, from 0 to maximumScroll().
    int scrollOffset() const { return m_scroll; }
    int maximumScroll() const;
    void scrollTo(int offset); // clamped
    // Scrolls the least that shows the whole tile at `index`.
    void ensureVisible(qsizetype index);

Q_SIGNALS:
    void tileEntered(const Post& post);
    // The pointer left the grid; a gap between tiles is still inside it.
    void pointerLeft();
    void tileClicked(const Post& post);
    void tileFocused(const Post& post);
    // The focus went from this tile to something outside the grid.
    void tileFocusLeft(const Post& post);
    void scrolled();

protected:
    void paintEvent(QPaintEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    double columnWidth(double width) const;
    void placeTiles();

    Store& m_store;
    const SelectedTab& m_tab;
    QList<Post> m_posts;
    QList<Tile*> m_tiles;
    QString m_focusId; // the post of the tile focused last
    int m_scroll = 0;
};

#include "views/PostGrid.h"

#include "views/PainterHighQuality.h"
#include "views/PostFigures.h"
#include "views/Theme.h"
#include "views/Tile.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {

constexpr double kGap = Theme::scaled(3); // between columns and between rows
constexpr double kMinColumn = 10;         // not scaled
constexpr double kEmptyMinHeight = Theme::scaled(60);
constexpr double kEmptyFontSize = Theme::scaled(6.5);

QString emptyText(Store::Tab tab)
{
    if (tab == Store::Tab::trials)
        return QStringLiteral(
            "No trial reels in your recent posts. Trial reels show up here when they haven't "
            "been shared to your followers yet.");
    return QStringLiteral("No posts found.");
}

} // namespace

PostGrid::PostGrid(Store& store, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
{
}

QList<Tile*> PostGrid::tiles() const
{
    return m_tiles;
}

QString PostGrid::emptyMessage() const
{
    return m_posts.isEmpty() ? emptyText(m_store.tab()) : QString();
}

void PostGrid::refresh(const std::optional<Post>& hovered)
{
    m_posts = m_store.posts(m_store.tab());
    const double median = m_store.median();

    // Tiles are kept and refilled, so the one under the pointer stays the same widget.
    while (m_tiles.size() > m_posts.size())
        delete m_tiles.takeLast();
    while (m_tiles.size() < m_posts.size()) {
        auto* tile = new Tile(this);
        connect(tile, &Tile::entered, this, &PostGrid::tileEntered);
        connect(tile, &Tile::clicked, this, &PostGrid::tileClicked);
        tile->show();
        m_tiles.append(tile);
    }
    for (qsizetype i = 0; i < m_posts.size(); ++i) {
        const Post& post = m_posts[i];
        m_tiles[i]->setContent(post, m_store.thumbs().value(post.id), PostFigures::multiple(post, median),
                               hovered && *hovered == post);
    }
    placeTiles();
    update();
}

double PostGrid::columnWidth(double width) const
{
    return std::max(kMinColumn, (width - (columns - 1) * kGap) / columns);
}

double PostGrid::contentHeight(double width) const
{
    const qsizetype count = m_store.posts(m_store.tab()).size();
    if (count == 0) {
        const QSizeF text = Theme::wrappedSize(Theme::font(kEmptyFontSize), emptyText(m_store.tab()), width);
        return std::max(kEmptyMinHeight, text.height());
    }
    const qsizetype rows = (count + columns - 1) / columns;
    const double tileHeight = columnWidth(width) / Tile::aspectRatio;
    return rows * tileHeight + (rows - 1) * kGap;
}

void PostGrid::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeTiles();
}

void PostGrid::placeTiles()
{
    // Edges are rounded one by one, so gaps never add up to a drift.
    const double column = columnWidth(width());
    const double tileHeight = column / Tile::aspectRatio;
    for (qsizetype i = 0; i < m_tiles.size(); ++i) {
        const qsizetype row = i / columns;
        const qsizetype col = i % columns;
        const double left = col * (column + kGap);
        const double top = row * (tileHeight + kGap);
        const int x0 = int(std::round(left));
        const int y0 = int(std::round(top));
        m_tiles[i]->setGeometry(x0, y0, int(std::round(left + column)) - x0,
                                int(std::round(top + tileHeight)) - y0);
    }
}

void PostGrid::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    Q_EMIT pointerLeft();
}

void PostGrid::paintEvent(QPaintEvent*)
{
    if (!m_posts.isEmpty())
        return;
    // The empty message, centred as a block, its lines aligned to the leading edge.
    QPainter painter(this);
    PainterHighQuality hq(painter);
    const QFont font = Theme::font(kEmptyFontSize);
    const QString text = emptyText(m_store.tab());
    const QSizeF block = Theme::wrappedSize(font, text, width());
    painter.setPen(QColor(Theme::label));
    Theme::paintWrapped(painter, font, text,
                        QPointF((width() - block.width()) / 2, (height() - block.height()) / 2), width());
}

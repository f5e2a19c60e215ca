#include "views/PostGrid.h"

#include "views/PainterHighQuality.h"
#include "views/PostFigures.h"
#include "views/Theme.h"
#include "views/Tile.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPainter>
#include <QShortcut>
#include <QWheelEvent>

#include <algorithm>

#include <cmath>

namespace {

constexpr Theme::Length kGap = Theme::scaled(3); // between columns and between rows
constexpr double kMinColumn = 10;                // not scaled
constexpr Theme::Length kEmptyMinHeight = Theme::scaled(60);
constexpr Theme::Length kEmptyFontSize = Theme::scaled(6.5);

QString emptyText(Tab tab)
{
    if (tab == Tab::trials)
        return QStringLiteral(
            "No trial reels in your recent posts. Trial reels show up here when they haven't "
            "been shared to your followers yet.");
    return QStringLiteral("No posts found.");
}

} // namespace

PostGrid::PostGrid(Store& store, const SelectedTab& tab, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_tab(tab)
{
    // Wherever the focus is in the panel: the panel window itself often holds it. A hidden grid
    // (the settings page) takes no shortcut.
    for (const auto& step : {std::pair{Qt::Key_PageDown, 1}, std::pair{Qt::Key_PageUp, -1}}) {
        const int pages = step.second; // not a structured binding: clang before 16 cannot capture one
        auto* shortcut = new QShortcut(QKeySequence(step.first), this, nullptr, nullptr, Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, pages] {
            // A page keeps one row in sight, so the eye finds its place.
            const double page = std::max(rowHeight(width()), height() - rowHeight(width()));
            scrollTo(m_scroll + pages * int(std::round(page)));
        });
    }
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        for (QWidget* widget = now; widget && widget != this; widget = widget->parentWidget()) {
            if (const auto index = m_tiles.indexOf(widget); index >= 0) {
                ensureVisible(index);
                return;
            }
        }
    });
}

QList<Tile*> PostGrid::tiles() const
{
    return m_tiles;
}

Tile* PostGrid::focusTile() const
{
    for (Tile* tile : m_tiles) {
        if (tile->post().id == m_focusId)
            return tile;
    }
    return m_tiles.value(0);
}

QString PostGrid::emptyMessage() const
{
    return m_posts.isEmpty() ? emptyText(m_tab.tab()) : QString();
}

void PostGrid::showStore(const std::optional<Post>& hovered)
{
    m_posts = m_tab.posts();
    const double median = m_tab.median();

    // Tiles are kept and refilled, so the one under the pointer stays the same widget.
    bool lostFocus = false;
    while (m_tiles.size() > m_posts.size()) {
        Tile* gone = m_tiles.takeLast();
        lostFocus = lostFocus || gone->hasFocus();
        delete gone;
    }
    while (m_tiles.size() < m_posts.size()) {
        auto* tile = new Tile(this);
        tile->installEventFilter(this);
        connect(tile, &Tile::entered, this, &PostGrid::tileEntered);
        connect(tile, &Tile::clicked, this, &PostGrid::tileClicked);
        tile->show();
        m_tiles.append(tile);
    }
    for (qsizetype i = 0; i < m_posts.size(); ++i) {
        const Post& post = m_posts[i];
        m_tiles[i]->setContent(post, m_store.thumbs().value(post.id),
                               PostFigures::standing(post, median, m_store.trends()),
                               hovered && *hovered == post);
    }
    const int scroll = std::clamp(m_scroll, 0, maximumScroll());
    if (scroll != m_scroll) {
        m_scroll = scroll;
        Q_EMIT scrolled();
    }
    placeTiles();
    update();
    // Fewer posts than before: the focus stays in the grid, on the last tile.
    if (lostFocus && !m_tiles.isEmpty())
        m_tiles.last()->setFocus(Qt::OtherFocusReason);
}

bool PostGrid::eventFilter(QObject* watched, QEvent* event)
{
    const qsizetype index = m_tiles.indexOf(qobject_cast<Tile*>(watched));
    if (index < 0)
        return false; // a tile on its way out
    const Post post = m_tiles[index]->post();
    switch (event->type()) {
    case QEvent::FocusIn:
        m_focusId = post.id;
        Q_EMIT tileFocused(post);
        return false;
    case QEvent::FocusOut: {
        // A popup or another window takes the keys only for a while.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        const QWidget* now = QApplication::focusWidget();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason && !isAncestorOf(now))
            Q_EMIT tileFocusLeft(post);
        return false;
    }
    case QEvent::KeyPress:
        break;
    default:
        return false;
    }

    const auto* key = static_cast<QKeyEvent*>(event);
    if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    qsizetype to = index;
    switch (key->key()) {
    case Qt::Key_Left:
        to = index - 1;
        break;
    case Qt::Key_Right:
        to = index + 1;
        break;
    case Qt::Key_Up:
        to = index - columns;
        break;
    case Qt::Key_Down:
        to = index + columns;
        break;
    case Qt::Key_Home:
        to = 0;
        break;
    case Qt::Key_End:
        to = m_tiles.size() - 1;
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // A held key opens the post once.
        if (!key->isAutoRepeat())
            Q_EMIT tileClicked(post);
        return true;
    default:
        return false;
    }
    if (to >= 0 && to < m_tiles.size() && to != index)
        m_tiles[to]->setFocus(Qt::OtherFocusReason);
    return true;
}

double PostGrid::columnWidth(double width) const
{
    return std::max(kMinColumn, (width - (columns - 1) * kGap) / columns);
}

double PostGrid::rowHeight(double width) const
{
    return columnWidth(width) / Tile::aspectRatio + kGap;
}

int PostGrid::maximumScroll() const
{
    // The grid's edges are rounded one by one: a pixel short of the content is no reason to scroll.
    const int overflow = int(std::ceil(contentHeight(width()))) - height();
    return overflow > 1 ? overflow : 0;
}

void PostGrid::scrollTo(int offset)
{
    offset = std::clamp(offset, 0, maximumScroll());
    if (offset == m_scroll)
        return;
    m_scroll = offset;
    placeTiles();
    Q_EMIT scrolled();
}

void PostGrid::ensureVisible(qsizetype index)
{
    if (index < 0 || index >= m_tiles.size())
        return;
    const QRect tile = m_tiles[index]->geometry();
    if (tile.top() < 0)
        scrollTo(m_scroll + tile.top());
    else if (tile.bottom() >= height())
        scrollTo(m_scroll + tile.bottom() + 1 - height());
}

void PostGrid::wheelEvent(QWheelEvent* event)
{
    if (maximumScroll() == 0) {
        event->ignore();
        return;
    }
    // A touchpad reports pixels; a wheel reports notches of 120, a third of a row each.
    const int delta = !event->pixelDelta().isNull()
                          ? event->pixelDelta().y()
                          : int(std::round(event->angleDelta().y() / 120.0 * rowHeight(width()) / 3));
    scrollTo(m_scroll - delta);
    event->accept();
}

double PostGrid::contentHeight(double width) const
{
    const qsizetype count = m_tab.posts().size();
    if (count == 0) {
        const QSizeF text = Theme::wrappedSize(Theme::font(kEmptyFontSize), emptyText(m_tab.tab()), width);
        return std::max<double>(kEmptyMinHeight, text.height());
    }
    const qsizetype rows = (count + columns - 1) / columns;
    const double tileHeight = columnWidth(width) / Tile::aspectRatio;
    return rows * tileHeight + (rows - 1) * kGap;
}

void PostGrid::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_scroll = std::clamp(m_scroll, 0, maximumScroll());
    placeTiles();
    Q_EMIT scrolled();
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
        const double top = row * (tileHeight + kGap) - m_scroll;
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
    const QString text = emptyText(m_tab.tab());
    const QSizeF block = Theme::wrappedSize(font, text, width());
    painter.setPen(QColor(Theme::label));
    Theme::paintWrapped(painter, font, text,
                        QPointF((width() - block.width()) / 2, (height() - block.height()) / 2), width());
}

#include "views/PanelView.h"

#include "desktop/DesktopServices.h"
#include "views/AccessibleViews.h"
#include "views/Animation.h"
#include "views/CapsuleButton.h"
#include "views/ErrorOverlay.h"
#include "views/FadeOverlay.h"
#include "views/FocusRing.h"
#include "views/Hero.h"
#include "views/HistoryView.h"
#include "views/Mirror.h"
#include "views/PostGrid.h"
#include "views/ScrollIndicator.h"
#include "views/SettingsView.h"
#include "views/SummaryBar.h"
#include "views/TabBar.h"
#include "views/Theme.h"
#include "views/Tile.h"
#include "views/TopBar.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QEvent>
#include <QKeyEvent>

#include <algorithm>
#include <cmath>

PanelView::PanelView(Store& store, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_selectedTab(new SelectedTab(store, this))
    , m_topBar(new TopBar(store, this))
    , m_hero(new Hero(store, *m_selectedTab, this))
    , m_tabBar(new TabBar(*m_selectedTab, this))
    , m_grid(new PostGrid(store, *m_selectedTab, this))
    , m_scrollIndicator(new ScrollIndicator(this))
    , m_summaryBar(new SummaryBar(store, *m_selectedTab, this))
    , m_errorOverlay(new ErrorOverlay(this))
    , m_gridFade(new FadeOverlay(this))
    , m_focusRing(new FocusRing(Theme::focusRing, this))
{
    setAttribute(Qt::WA_TranslucentBackground);
    Theme::followContrast(this, [this] { setPalette(Theme::darkPalette()); });
    setFont(Theme::font(Theme::controlFontSize));

    connect(m_topBar, &TopBar::settingsRequested, this, [this] { setShowSettings(true); });
    connect(m_topBar, &TopBar::historyRequested, this, [this] { setShowHistory(true); });
    connect(m_topBar, &TopBar::closeRequested, this, [this] {
        setShowSettings(false);
        setShowHistory(false);
    });
    connect(m_hero, &Hero::historyRequested, this, [this] { setShowHistory(true); });
    connect(m_tabBar, &TabBar::tabClicked, this, &PanelView::selectTab);
    connect(m_grid, &PostGrid::tileEntered, this, [this](const Post& post) { setHovered(post); });
    // Crossing a gap between tiles keeps the last one; only leaving the grid lets it go.
    // Leaving the grid lets the pointer's post go; a tile with the keyboard focus takes over.
    connect(m_grid, &PostGrid::pointerLeft, this, [this] { setHovered(focusedTilePost()); });
    connect(m_grid, &PostGrid::tileClicked, this, &PanelView::openPost);
    connect(m_grid, &PostGrid::tileFocused, this, [this](const Post& post) { setHovered(post); });
    connect(m_grid, &PostGrid::tileFocusLeft, this, &PanelView::onTileFocusLeft);
    connect(m_errorOverlay, &ErrorOverlay::dismissRequested, &m_store, &Store::dismissError);
    connect(m_grid, &PostGrid::scrolled, this, [this] {
        m_scrollIndicator->setPosition(m_grid->scrollOffset(), m_grid->maximumScroll(), m_grid->height());
    });

    // Once for each publish of the store, and for a tab set from outside.
    connect(&m_store, &Store::changed, this, [this] { showStore(); });
    connect(m_selectedTab, &SelectedTab::tabChanged, this, [this] {
        if (!m_switchingTab)
            showStore();
    });

    showStore();
}

PanelView::~PanelView() = default;

std::optional<Post> PanelView::focus() const
{
    if (m_hovered)
        return m_hovered;
    const QList<Post>& posts = m_selectedTab->posts();
    if (posts.isEmpty())
        return std::nullopt;
    return posts.first();
}

void PanelView::setHovered(std::optional<Post> post)
{
    if (m_hovered == post)
        return;
    m_hovered = std::move(post);
    m_grid->showStore(m_hovered);
    showHero(/*animated=*/false);
    AccessibleViews::update(this);
}

void PanelView::onTileFocusLeft(const Post& post)
{
    // The focus left the grid: as when the pointer leaves, unless the pointer is on that tile.
    if (!m_hovered || *m_hovered != post)
        return;
    for (const Tile* tile : m_grid->tiles()) {
        if (tile->underMouse() && tile->post() == post)
            return;
    }
    setHovered(std::nullopt);
}

std::optional<Post> PanelView::focusedTilePost() const
{
    for (const Tile* tile : m_grid->tiles()) {
        if (tile->hasFocus())
            return tile->post();
    }
    return std::nullopt;
}

QList<QWidget*> PanelView::focusStops() const
{
    QList<QWidget*> order;
    if (m_showSettings && m_settings) {
        order = m_settings->focusOrder();
        order.prepend(m_topBar->closeButton());
    } else if (m_history) {
        order = {m_topBar->closeButton(), m_history};
    } else {
        order.append(m_topBar->menuButton());
        order.append(m_hero->openButton());
        for (Tab tab : SelectedTab::all())
            order.append(m_tabBar->button(tab));
        order.append(m_grid->focusTile());
        order.append(m_errorOverlay->closeButton());
    }
    order.removeIf([](const QWidget* stop) { return !stop || !stop->isVisible() || !stop->isEnabled(); });
    return order;
}

bool PanelView::focusNextPrevChild(bool next)
{
    const QList<QWidget*> stops = focusStops();
    if (stops.isEmpty())
        return false;
    // Any tile stands for the grid's one stop.
    QWidget* current = QApplication::focusWidget();
    if (current && m_grid->isAncestorOf(current))
        current = m_grid->focusTile();
    const qsizetype at = stops.indexOf(current);
    const qsizetype count = stops.size();
    const qsizetype to = at < 0 ? (next ? 0 : count - 1) : (at + (next ? 1 : count - 1)) % count;
    stops[to]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void PanelView::keyPressEvent(QKeyEvent* event)
{
    const bool menuKey = event->key() == Qt::Key_Menu ||
                         (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier);
    if (menuKey && !m_showSettings && !m_history) {
        m_topBar->openMenu();
        return;
    }
    // A page closes first; an Escape left unhandled closes the panel.
    if (event->key() == Qt::Key_Escape && (m_showSettings || m_history)) {
        if (!event->isAutoRepeat()) {
            setShowSettings(false);
            setShowHistory(false);
        }
        return;
    }
    QWidget::keyPressEvent(event);
}

void PanelView::contextMenuEvent(QContextMenuEvent* event)
{
    if (event->reason() != QContextMenuEvent::Keyboard || m_showSettings || m_history) {
        event->ignore();
        return;
    }
    m_topBar->openMenu();
}

void PanelView::openPost(const Post& post)
{
    if (post.permalink)
        DesktopServices::openPostLink(*post.permalink);
}

void PanelView::selectTab(Tab tab)
{
    // The tiles as they are, to fade out over the new ones.
    const bool fades = !Animations::instant() && !m_showSettings && !m_history;
    const QRect gridArea = m_grid->geometry();
    const QPixmap before = fades ? m_grid->grab() : QPixmap();

    // One animated redraw after both changes, instead of the plain one tabChanged would run.
    m_switchingTab = true;
    m_selectedTab->setTab(tab);
    m_hovered.reset();
    m_grid->scrollTo(0);
    m_switchingTab = false;
    showStore(/*animated=*/true);

    // Only over rows that are still there: the panel's height follows the new rows at once.
    if (fades)
        m_gridFade->start(before, gridArea.intersected(m_grid->geometry()), TabBar::durationMs);
}

void PanelView::setShowSettings(bool show)
{
    if (m_showSettings == show)
        return;
    // The focus, when it is ours, moves to the button that takes the menu's place.
    const bool hadFocus = focusWidget() != nullptr;
    if (show)
        setShowHistory(false);
    m_showSettings = show;
    if (show) {
        // A fresh page every showing: empty token field, the login switch read again.
        m_settings = new SettingsView(m_store, this);
        connect(m_settings, &SettingsView::done, this, [this] { setShowSettings(false); });
        connect(m_settings, &SettingsView::textSizeChanged, this, &PanelView::textSizeChanged);
        m_settings->show();
    } else {
        // Later: the page may be closing itself from inside one of its own signals.
        m_settings->hide();
        m_settings->deleteLater();
        m_settings = nullptr;
    }
    showStore();
    if (hadFocus)
        (show ? m_topBar->closeButton() : m_topBar->menuButton())->setFocus(Qt::OtherFocusReason);
}

void PanelView::setShowHistory(bool show)
{
    if (showHistory() == show)
        return;
    const bool hadFocus = focusWidget() != nullptr;
    if (show) {
        setShowSettings(false);
        m_history = new HistoryView(m_store, focus(), this);
        connect(m_history, &HistoryView::loaded, this, [this] {
            layOut();
            AccessibleViews::update(this);
        });
        m_history->show();
    } else {
        m_history->hide();
        m_history->deleteLater();
        m_history = nullptr;
    }
    showStore();
    if (hadFocus)
        (show ? m_topBar->closeButton() : m_topBar->menuButton())->setFocus(Qt::OtherFocusReason);
}

void PanelView::showHero(bool animated)
{
    m_hero->setFocusPost(focus(), m_hovered.has_value(), animated);
}

void PanelView::showStore(bool animated)
{
    const bool page = m_showSettings || m_history;
    m_topBar->setShowSettings(page);
    if (m_history)
        //: Accessible name of the × button, for the page it closes
        m_topBar->closeButton()->setAccessibleName(tr("Close history"));
    else
        //: Accessible name of the × button, for the page it closes
        m_topBar->closeButton()->setAccessibleName(tr("Close settings"));
    m_topBar->showStore();
    for (QWidget* row :
         std::initializer_list<QWidget*>{m_hero, m_tabBar, m_grid, m_scrollIndicator, m_summaryBar})
        row->setVisible(!page);
    m_tabBar->showStore(animated);
    m_grid->showStore(m_hovered);
    showHero(animated);
    m_summaryBar->update();
    const std::optional<QString>& error = m_store.errorMessage();
    m_errorOverlay->setMessage(error.value_or(QString()));
    m_errorOverlay->setVisible(error.has_value() && !m_store.errorDismissed() && !page);
    layOut();
    AccessibleViews::update(this);
}

double PanelView::contentHeight() const
{
    const double width = Theme::contentWidth;
    double height = Theme::paddingTop + m_topBar->contentHeight() + Theme::stackSpacing;
    if (m_showSettings && m_settings) {
        height += m_settings->heightForWidth(int(std::round(width)));
    } else if (m_history) {
        height += m_history->heightForWidth(int(std::round(width)));
    } else {
        height += Theme::heroHeight + Theme::stackSpacing + m_tabBar->contentHeight() + Theme::stackSpacing +
                  gridHeight() + Theme::stackSpacing + errorRoom() + m_summaryBar->contentHeight();
    }
    return height + Theme::paddingBottom;
}

double PanelView::errorRoom() const
{
    // The first line fits in the gap above the bar; the others push the bar down.
    return m_errorOverlay->isVisibleTo(this) ? m_errorOverlay->extraHeight(Theme::contentWidth) : 0;
}

double PanelView::gridHeight() const
{
    const double width = Theme::contentWidth;
    const double rows = m_grid->contentHeight(width);
    if (maximumHeight() >= QWIDGETSIZE_MAX)
        return rows;
    const double others = Theme::paddingTop + m_topBar->contentHeight() + Theme::stackSpacing +
                          Theme::heroHeight + Theme::stackSpacing + m_tabBar->contentHeight() +
                          Theme::stackSpacing + Theme::stackSpacing + errorRoom() +
                          m_summaryBar->contentHeight() + Theme::paddingBottom;
    // At least one row, even on a screen too short for that.
    const double least = std::min(rows, m_grid->rowHeight(width));
    return std::clamp(std::floor(maximumHeight() - others), least, std::max(least, rows));
}

QSize PanelView::sizeHint() const
{
    return {int(std::round(Theme::panelWidth)), int(std::ceil(contentHeight() - 0.01))};
}

bool PanelView::event(QEvent* event)
{
    // The settings page's own layout changes (a wrapped error, the token field) change our height.
    if (event->type() == QEvent::LayoutRequest) {
        layOut();
        return true;
    }
    // A reader heeds only the active window: what showed before is told again.
    if (event->type() == QEvent::WindowActivate)
        AccessibleViews::activated(this);
    const bool handled = QWidget::event(event);
    // After the rows: QWidget passes a language change on to the children, which word their
    // texts anew, and then the panel names its × and measures the rows again.
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::LayoutDirectionChange)
        showStore();
    return handled;
}

void PanelView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layOut();
}

void PanelView::layOut()
{
    // Rows are stacked in floating point; each widget's edges are rounded on their own.
    const double left = Theme::paddingSide;
    const double width = Theme::contentWidth;
    // Right to left every row, and what overhangs into the side padding, turns round.
    const Mirror mirror(layoutDirection(), this->width());
    const auto place = [left, width, &mirror](QWidget* widget, double top, double height,
                                              double overhang = 0) {
        const int x0 = int(std::round(left));
        const int y0 = int(std::round(top));
        widget->setGeometry(mirror.rect(QRect(x0, y0, int(std::round(left + width + overhang)) - x0,
                                              int(std::round(top + height)) - y0)));
    };

    double y = Theme::paddingTop;
    place(m_topBar, y, m_topBar->contentHeight());
    y += m_topBar->contentHeight() + Theme::stackSpacing;

    if (m_showSettings && m_settings) {
        place(m_settings, y, m_settings->heightForWidth(int(std::round(width))));
    } else if (m_history) {
        place(m_history, y, m_history->heightForWidth(int(std::round(width))));
    } else {
        // The hero may draw a wrapped date line into the gap below it, and a long engagement line
        // into the side padding rather than be cut off.
        place(m_hero, y, Theme::heroHeight + Theme::stackSpacing, Theme::paddingSide);
        y += Theme::heroHeight + Theme::stackSpacing;
        place(m_tabBar, y, m_tabBar->contentHeight());
        y += m_tabBar->contentHeight() + Theme::stackSpacing;
        const double gridHeight = this->gridHeight();
        place(m_grid, y, gridHeight);
        // In the side padding beside the grid, clear of the tiles.
        m_scrollIndicator->setGeometry(
            mirror.rect(QRect(int(std::round(left + width)), m_grid->y(),
                              int(std::round(Theme::paddingSide / 2)), m_grid->height())));
        m_scrollIndicator->setPosition(m_grid->scrollOffset(), m_grid->maximumScroll(), m_grid->height());
        y += gridHeight + Theme::stackSpacing + errorRoom();
        place(m_summaryBar, y, m_summaryBar->contentHeight());
        m_errorOverlay->place(QPointF(mirror.left(left, width), y), width);
        m_errorOverlay->raise();
    }
    m_focusRing->follow();

    const QSize measured = sizeHint();
    if (measured != m_measured) {
        m_measured = measured;
        updateGeometry();
        // Standing alone (tests, snapshots) the panel follows its own measure; inside a
        // container the container does, on the layout request.
        if (isWindow() && testAttribute(Qt::WA_Resized))
            resize(measured);
    }
}

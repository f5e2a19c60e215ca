#include "views/PanelView.h"

#include "desktop/DesktopServices.h"
#include "views/Animation.h"
#include "views/ErrorOverlay.h"
#include "views/FadeOverlay.h"
#include "views/Hero.h"
#include "views/PostGrid.h"
#include "views/SettingsView.h"
#include "views/SummaryBar.h"
#include "views/TabBar.h"
#include "views/Theme.h"
#include "views/TopBar.h"

#include <QEvent>

#include <cmath>

PanelView::PanelView(Store& store, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_topBar(new TopBar(store, this))
    , m_hero(new Hero(store, this))
    , m_tabBar(new TabBar(store, this))
    , m_grid(new PostGrid(store, this))
    , m_summaryBar(new SummaryBar(store, this))
    , m_errorOverlay(new ErrorOverlay(this))
    , m_gridFade(new FadeOverlay(this))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setPalette(Theme::darkPalette());
    setFont(Theme::font(Theme::controlFontSize));

    connect(m_topBar, &TopBar::settingsRequested, this, [this] { setShowSettings(true); });
    connect(m_topBar, &TopBar::closeRequested, this, [this] { setShowSettings(false); });
    connect(m_tabBar, &TabBar::tabClicked, this, &PanelView::selectTab);
    connect(m_grid, &PostGrid::tileEntered, this, [this](const Post& post) { setHovered(post); });
    // Crossing a gap between tiles keeps the last one; only leaving the grid lets it go.
    connect(m_grid, &PostGrid::pointerLeft, this, [this] { setHovered(std::nullopt); });
    connect(m_grid, &PostGrid::tileClicked, this, &PanelView::openPost);

    // Any observable change of the store redraws the panel.
    for (auto signal : {&Store::postsChanged, &Store::usernameChanged, &Store::isLoadingChanged,
                        &Store::errorMessageChanged, &Store::lastUpdatedChanged, &Store::isDemoChanged,
                        &Store::isSigningInChanged, &Store::thumbsChanged, &Store::tabChanged})
        connect(&m_store, signal, this, [this] {
            if (!m_switchingTab)
                refresh();
        });

    refresh();
}

PanelView::~PanelView() = default;

std::optional<Post> PanelView::focus() const
{
    if (m_hovered)
        return m_hovered;
    const QList<Post> posts = m_store.posts(m_store.tab());
    if (posts.isEmpty())
        return std::nullopt;
    return posts.first();
}

void PanelView::setHovered(std::optional<Post> post)
{
    if (m_hovered == post)
        return;
    m_hovered = std::move(post);
    m_grid->refresh(m_hovered);
    refreshHero(/*animated=*/false);
}

void PanelView::openPost(const Post& post)
{
    if (post.permalink)
        DesktopServices::openPostLink(*post.permalink);
}

void PanelView::selectTab(Store::Tab tab)
{
    // The tiles as they are, to fade out over the new ones.
    const bool fades = !Animations::instant() && !m_showSettings;
    const QRect gridArea = m_grid->geometry();
    const QPixmap before = fades ? m_grid->grab() : QPixmap();

    // One animated refresh after both changes, instead of the plain one tabChanged would run.
    m_switchingTab = true;
    m_store.setTab(tab);
    m_hovered.reset();
    m_switchingTab = false;
    refresh(/*animated=*/true);

    // Only over rows that are still there: the panel's height follows the new rows at once.
    if (fades)
        m_gridFade->start(before, gridArea.intersected(m_grid->geometry()), TabBar::durationMs);
}

void PanelView::setShowSettings(bool show)
{
    if (m_showSettings == show)
        return;
    m_showSettings = show;
    if (show) {
        // A fresh page every showing: empty token field, the login switch read again.
        m_settings = new SettingsView(m_store, this);
        connect(m_settings, &SettingsView::done, this, [this] { setShowSettings(false); });
        m_settings->show();
    } else {
        // Later: the page may be closing itself from inside one of its own signals.
        m_settings->hide();
        m_settings->deleteLater();
        m_settings = nullptr;
    }
    refresh();
}

void PanelView::refreshHero(bool animated)
{
    m_hero->setFocusPost(focus(), m_hovered.has_value(), animated);
}

void PanelView::refresh(bool animated)
{
    m_topBar->setShowSettings(m_showSettings);
    m_topBar->refresh();
    for (QWidget* row : std::initializer_list<QWidget*>{m_hero, m_tabBar, m_grid, m_summaryBar})
        row->setVisible(!m_showSettings);
    m_tabBar->refresh(animated);
    m_grid->refresh(m_hovered);
    refreshHero(animated);
    m_summaryBar->update();
    const std::optional<QString>& error = m_store.errorMessage();
    m_errorOverlay->setMessage(error.value_or(QString()));
    m_errorOverlay->setVisible(error.has_value() && !m_showSettings);
    layOut();
}

double PanelView::contentHeight() const
{
    const double width = Theme::contentWidth;
    double height = Theme::paddingTop + m_topBar->contentHeight() + Theme::stackSpacing;
    if (m_showSettings && m_settings) {
        height += m_settings->heightForWidth(int(std::round(width)));
    } else {
        height += Theme::heroHeight + Theme::stackSpacing + m_tabBar->contentHeight() + Theme::stackSpacing +
                  m_grid->contentHeight(width) + Theme::stackSpacing + m_summaryBar->contentHeight();
    }
    return height + Theme::paddingBottom;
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
    return QWidget::event(event);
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
    const auto place = [left, width](QWidget* widget, double top, double height, double overhang = 0) {
        const int x0 = int(std::round(left));
        const int y0 = int(std::round(top));
        widget->setGeometry(x0, y0, int(std::round(left + width + overhang)) - x0,
                            int(std::round(top + height)) - y0);
    };

    double y = Theme::paddingTop;
    place(m_topBar, y, m_topBar->contentHeight());
    y += m_topBar->contentHeight() + Theme::stackSpacing;

    if (m_showSettings && m_settings) {
        place(m_settings, y, m_settings->heightForWidth(int(std::round(width))));
    } else {
        // The hero may draw a wrapped date line into the gap below it, and a long engagement line
        // into the side padding rather than be cut off.
        place(m_hero, y, Theme::heroHeight + Theme::stackSpacing, Theme::paddingSide);
        y += Theme::heroHeight + Theme::stackSpacing;
        place(m_tabBar, y, m_tabBar->contentHeight());
        y += m_tabBar->contentHeight() + Theme::stackSpacing;
        const double gridHeight = m_grid->contentHeight(width);
        place(m_grid, y, gridHeight);
        y += gridHeight + Theme::stackSpacing;
        place(m_summaryBar, y, m_summaryBar->contentHeight());
        m_errorOverlay->place(QPointF(left, y), width);
        m_errorOverlay->raise();
    }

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

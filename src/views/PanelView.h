#pragma once

#include "graph/Post.h"
#include "store/Store.h"
#include "views/SelectedTab.h"

#include <QWidget>

#include <optional>

class ErrorOverlay;
class FadeOverlay;
class FocusRing;
class Hero;
class HistoryView;
class PostGrid;
class ScrollIndicator;
class SettingsView;
class SummaryBar;
class TabBar;
class TopBar;

// The whole content of the panel: top bar, hero, tabs, grid and summary bar, or the settings or
// history page below the top bar. Its own state is the hovered post, the selected tab and which page
// is open; the rest it reads from the store, redrawn once for each change the store publishes. It
// paints no background (the container around it does). Given a maximum height (a short screen),
// the grid shows fewer rows and scrolls, while the rows above and below it stay.
//
// Tab and Shift+Tab go round its controls in reading order, with the grid as one stop; Escape
// closes a page before it reaches the window, and the Menu key or Shift+F10 opens the menu.
class PanelView : public QWidget {
    Q_OBJECT

public:
    explicit PanelView(Store& store, QWidget* parent = nullptr);
    ~PanelView() override;

    // The content's own measured size: 364 wide, as tall as its rows or its maximum height.
    QSize sizeHint() const override;

    const std::optional<Post>& hovered() const { return m_hovered; }
    void setHovered(std::optional<Post> post);
    bool showSettings() const { return m_showSettings; }
    void setShowSettings(bool show);
    // The history page, of the hero's post at the time it opens.
    bool showHistory() const { return m_history != nullptr; }
    void setShowHistory(bool show);

    // The post the hero shows: the hovered one, else the first of the current tab.
    std::optional<Post> focus() const;

    // A tab button's action: inside the tab animation, select the tab and forget the hovered post.
    void selectTab(Tab tab);
    // The tab on show and its figures; set it directly to switch without the animation.
    SelectedTab& selectedTab() const { return *m_selectedTab; }

    TopBar* topBar() const { return m_topBar; }
    Hero* hero() const { return m_hero; }
    TabBar* tabBar() const { return m_tabBar; }
    PostGrid* grid() const { return m_grid; }
    SummaryBar* summaryBar() const { return m_summaryBar; }
    ScrollIndicator* scrollIndicator() const { return m_scrollIndicator; }
    ErrorOverlay* errorOverlay() const { return m_errorOverlay; }
    SettingsView* settingsView() const { return m_settings; }
    HistoryView* historyView() const { return m_history; }
    FocusRing* focusRing() const { return m_focusRing; }
    // The controls Tab visits now, in order.
    QList<QWidget*> focusStops() const;

Q_SIGNALS:
    // Every length changed: whoever holds the panel builds its content again.
    void textSizeChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // Re-reads the store into every row; `animated` for a tab switch.
    void showStore(bool animated = false);
    void showHero(bool animated);
    void layOut();
    double contentHeight() const;
    // Below the grid for the lines of an error past its first.
    double errorRoom() const;
    // The grid's share of the height: all its rows, or what a maximum height leaves them.
    double gridHeight() const;
    void onTileFocusLeft(const Post& post);
    std::optional<Post> focusedTilePost() const;
    void openPost(const Post& post);

    Store& m_store;
    SelectedTab* m_selectedTab;
    std::optional<Post> m_hovered;
    bool m_showSettings = false;
    bool m_switchingTab = false;
    QSize m_measured;

    TopBar* m_topBar;
    Hero* m_hero;
    TabBar* m_tabBar;
    PostGrid* m_grid;
    ScrollIndicator* m_scrollIndicator;
    SummaryBar* m_summaryBar;
    ErrorOverlay* m_errorOverlay;
    FadeOverlay* m_gridFade; // the previous tab's tiles while a tab switch fades them out
    SettingsView* m_settings = nullptr;
    HistoryView* m_history = nullptr;
    FocusRing* m_focusRing;
};

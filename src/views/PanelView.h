#pragma once

#include "model/Post.h"
#include "store/Store.h"

#include <QWidget>

#include <optional>

class ErrorOverlay;
class FadeOverlay;
class Hero;
class PostGrid;
class SettingsView;
class SummaryBar;
class TabBar;
class TopBar;

// The whole content of the panel: top bar, hero, tabs, grid and summary bar, or the settings page
// below the top bar. Its own state is the hovered post and whether the settings are open; the
// rest it reads from the store and redraws on the store's signals. It paints no background (the
// container around it does).
class PanelView : public QWidget {
    Q_OBJECT

public:
    explicit PanelView(Store& store, QWidget* parent = nullptr);
    ~PanelView() override;

    // The content's own measured size: 364 wide, as tall as its rows.
    QSize sizeHint() const override;

    const std::optional<Post>& hovered() const { return m_hovered; }
    void setHovered(std::optional<Post> post);
    bool showSettings() const { return m_showSettings; }
    void setShowSettings(bool show);

    // The post the hero shows: the hovered one, else the first of the current tab.
    std::optional<Post> focus() const;

    // A tab button's action: inside the tab animation, select the tab and forget the hovered post.
    void selectTab(Store::Tab tab);

    TopBar* topBar() const { return m_topBar; }
    Hero* hero() const { return m_hero; }
    TabBar* tabBar() const { return m_tabBar; }
    PostGrid* grid() const { return m_grid; }
    SummaryBar* summaryBar() const { return m_summaryBar; }
    ErrorOverlay* errorOverlay() const { return m_errorOverlay; }
    SettingsView* settingsView() const { return m_settings; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    // Re-reads the store into every row; `animated` for a tab switch.
    void refresh(bool animated = false);
    void refreshHero(bool animated);
    void layOut();
    double contentHeight() const;
    void openPost(const Post& post);

    Store& m_store;
    std::optional<Post> m_hovered;
    bool m_showSettings = false;
    bool m_switchingTab = false;
    QSize m_measured;

    TopBar* m_topBar;
    Hero* m_hero;
    TabBar* m_tabBar;
    PostGrid* m_grid;
    SummaryBar* m_summaryBar;
    ErrorOverlay* m_errorOverlay;
    FadeOverlay* m_gridFade; // the previous tab's tiles while a tab switch fades them out
    SettingsView* m_settings = nullptr;
};

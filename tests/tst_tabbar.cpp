#include "graph/Demo.h"
#include "support/Posts.h"
#include "support/ViewFixture.h"
#include "text/Numbers.h"
#include "views/Animation.h"
#include "views/CapsuleButton.h"
#include "views/FadeOverlay.h"
#include "views/Hero.h"
#include "views/PostGrid.h"
#include "views/SummaryBar.h"
#include "views/TabBar.h"
#include "views/Theme.h"
#include "views/Tile.h"

#include <QTest>

using TestSupport::ShownPanel;
using TestSupport::tabLabel;
using TestSupport::viewPost;

// The tab bar: the tabs split the posts, a switch rolls into place, an empty tab says so.
class TabBarTest : public TestSupport::ViewSuite {
    Q_OBJECT

private Q_SLOTS:
    void demoTabsSplitThePosts()
    {
        Store store(false);
        store.setPosts(Demo::posts());
        PanelView view(store);
        QCOMPARE(view.grid()->tiles().size(), 8);
        QCOMPARE(tabLabel(view, Tab::posted), (QStringList{"posted", "8"}));
        QCOMPARE(tabLabel(view, Tab::trials), (QStringList{"trial reels", "4"}));

        QTest::mouseClick(view.tabBar()->button(Tab::trials), Qt::LeftButton);
        QCOMPARE(view.selectedTab().tab(), Tab::trials);
        QCOMPARE(view.grid()->tiles().size(), 4);
        QCOMPARE(view.hero()->headingText(), QStringLiteral("latest trial"));
        QCOMPARE(view.hero()->numberText(), QStringLiteral("48K"));
        QCOMPARE(view.hero()->rightHeadingText(), QStringLiteral("skip rate"));
        QCOMPARE(view.hero()->valueText(), QStringLiteral("18%"));
        QCOMPARE(view.hero()->valueUnitText(), QStringLiteral("swiped in 3s"));
    }

    void aTabClickForgetsTheHoveredPost_data()
    {
        QTest::addColumn<Tab>("clicked");
        QTest::newRow("the other tab") << Tab::trials;
        QTest::newRow("the selected tab") << Tab::posted;
    }

    void aTabClickForgetsTheHoveredPost()
    {
        QFETCH(Tab, clicked);
        Store store(false);
        store.setPosts(Demo::posts());
        ShownPanel panel(store);
        panel.hover(3);
        QTRY_VERIFY(panel.view.hovered());

        QTest::mouseClick(panel.view.tabBar()->button(clicked), Qt::LeftButton);
        QCOMPARE(panel.view.selectedTab().tab(), clicked);
        QVERIFY(!panel.view.hovered());
        QCOMPARE(panel.view.hero()->numberText(),
                 compact(SelectedTab::postsOf(store.posts(), clicked).first().headlineCount()));
        QCOMPARE(panel.view.hero()->headingText(),
                 clicked == Tab::trials ? QStringLiteral("latest trial") : QStringLiteral("latest post"));
    }

    void theTabSwitchAnimatesToItsEnd()
    {
        Animations::setInstant(false);
        Store store(false);
        store.setPosts(Demo::posts());
        PanelView view(store);
        QTest::mouseClick(view.tabBar()->button(Tab::trials), Qt::LeftButton);
        // The state changes at once; the capsule glides into place.
        QCOMPARE(view.selectedTab().tab(), Tab::trials);
        QCOMPARE(view.hero()->numberText(), QStringLiteral("48K"));
        QVERIFY(view.hero()->numberRolling());
        // The old tiles fade out over the new ones, then their picture goes.
        auto* fade = view.findChild<FadeOverlay*>();
        QVERIFY(fade && fade->fading() && fade->isVisibleTo(&view));
        // Another change of the store meanwhile does not cut the roll short.
        store.setUsername(QStringLiteral("demo"));
        QVERIFY(view.hero()->numberRolling());
        QTRY_VERIFY(!view.hero()->numberRolling());
        QTRY_VERIFY(!fade->isVisibleTo(&view));
        QTRY_COMPARE(view.tabBar()->button(Tab::trials)->background(), QColor(Theme::tabSelected));
        QCOMPARE(view.tabBar()->button(Tab::posted)->background().alpha(), 0);

        // Hovering shows a post at once: only the tab switch rolls.
        view.setHovered(SelectedTab::postsOf(store.posts(), Tab::trials)[1]);
        QCOMPARE(view.hero()->numberText(), QStringLiteral("23K"));
        QVERIFY(!view.hero()->numberRolling());
        Animations::setInstant(true);
    }

    void anEmptyTab_data()
    {
        QTest::addColumn<Tab>("tab");
        QTest::addColumn<QString>("heroMessage");
        QTest::addColumn<QString>("gridMessage");
        QTest::newRow("posted") << Tab::posted << "no posts yet"
                                << "No posts found.";
        QTest::newRow("trials") << Tab::trials << "no trial reels found"
                                << "No trial reels in your recent posts. Trial reels show up here when they "
                                   "haven't been shared to your followers yet.";
    }

    void anEmptyTab()
    {
        QFETCH(Tab, tab);
        QFETCH(QString, heroMessage);
        QFETCH(QString, gridMessage);
        Store store(false);
        // Posts on the other tab only, with views, so nothing leaks across tabs.
        const bool trialsFilled = tab == Tab::posted;
        store.setPosts({viewPost("x", 5, 50'000, trialsFilled)});
        PanelView view(store);
        view.selectedTab().setTab(tab);

        QCOMPARE(view.focus(), std::nullopt);
        QCOMPARE(view.hero()->numberText(), QStringLiteral("–"));
        QCOMPARE(view.hero()->dateLineText(), heroMessage);
        QCOMPARE(view.hero()->rightHeadingText(), QStringLiteral("reach"));
        QVERIFY(view.hero()->engagementStats().isEmpty());
        QVERIFY(!view.hero()->openButton()->isVisibleTo(&view));
        QVERIFY(view.grid()->tiles().isEmpty());
        QCOMPARE(view.grid()->emptyMessage(), gridMessage);
        QCOMPARE(tabLabel(view, tab).last(), QStringLiteral("0"));
        QCOMPARE(view.summaryBar()->totalText(), QStringLiteral("0 likes"));
        QCOMPARE(view.summaryBar()->typicalText(), QStringLiteral("0 typical"));
        QCOMPARE(view.summaryBar()->bestText(), QStringLiteral("0 best"));
        // The message's frame keeps the grid at least 78 high.
        QVERIFY(view.grid()->height() >= 78);
    }

    void settingsKeepTheTab()
    {
        Store store(false);
        store.setPosts(Demo::posts());
        PanelView view(store);
        QTest::mouseClick(view.tabBar()->button(Tab::trials), Qt::LeftButton);
        view.setShowSettings(true);
        view.setShowSettings(false);
        QCOMPARE(view.selectedTab().tab(), Tab::trials);
        QCOMPARE(view.grid()->tiles().size(), 4);
    }

    void aTabSwitchStartsAtTheTop()
    {
        Store store(false);
        store.setPosts(TestSupport::manyPosts(16));
        ShownPanel panel(store, 150);
        PanelView& view = panel.view;
        view.grid()->scrollTo(60);
        QCOMPARE(view.grid()->scrollOffset(), 60);
        view.selectTab(Tab::trials);
        view.selectTab(Tab::posted);
        QCOMPARE(view.grid()->scrollOffset(), 0);
    }
};

QTEST_MAIN(TabBarTest)
#include "tst_tabbar.moc"

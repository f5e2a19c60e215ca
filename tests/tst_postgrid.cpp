#include "desktop/DesktopServices.h"
#include "graph/Demo.h"
#include "support/Events.h"
#include "support/Posts.h"
#include "support/ViewFixture.h"
#include "text/Numbers.h"
#include "views/CapsuleButton.h"
#include "views/Hero.h"
#include "views/PostGrid.h"
#include "views/ScrollIndicator.h"
#include "views/SummaryBar.h"
#include "views/TabBar.h"
#include "views/Theme.h"
#include "views/Tile.h"

#include <QApplication>
#include <QTest>
#include <QWheelEvent>

using namespace Qt::StringLiterals;
using TestSupport::centreOf;
using TestSupport::ShownPanel;
using TestSupport::viewPost;

// The grid of tiles: hovering a post, opening it, and scrolling a grid taller than the panel.
class PostGridTest : public TestSupport::ViewSuite {
    Q_OBJECT

private Q_SLOTS:
    void hoverFollowsThePointer()
    {
        Store store(false);
        store.setPosts(Demo::posts());
        ShownPanel panel(store);
        const QList<Post> posted = SelectedTab::postsOf(store.posts(), Tab::posted);
        QCOMPARE(panel.view.hero()->headingText(), QStringLiteral("latest post"));
        QCOMPARE(panel.view.hero()->numberText(), compact(posted[0].headlineCount()));

        panel.hover(2);
        QTRY_COMPARE(panel.view.hovered(), std::optional(posted[2]));
        QCOMPARE(panel.view.hero()->headingText(), QStringLiteral("this post"));
        QCOMPARE(panel.view.hero()->numberText(), QStringLiteral("8.3K"));
        QCOMPARE(panel.view.hero()->valueText(), QStringLiteral("6.0K"));
        QVERIFY(panel.view.grid()->tiles()[2]->isFocused());
        QVERIFY(!panel.view.grid()->tiles()[1]->isFocused());

        panel.hoverOutside();
        QTRY_VERIFY(!panel.view.hovered());
        QCOMPARE(panel.view.hero()->headingText(), QStringLiteral("latest post"));
        QCOMPARE(panel.view.hero()->numberText(), compact(posted[0].headlineCount()));
        QVERIFY(!panel.view.grid()->tiles()[2]->isFocused());
    }

    // Between two tiles the pointer is on neither; the post it came from stays until it reaches
    // another tile or leaves the grid.
    void hoverCrossesTheGaps_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::newRow("between columns") << 1 << 2;
        QTest::newRow("between rows") << 2 << 6;
        QTest::newRow("where four tiles meet") << 4 << 1;
    }

    void hoverCrossesTheGaps()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        Store store(false);
        store.setPosts(Demo::posts());
        ShownPanel panel(store);
        const QList<Post> posted = SelectedTab::postsOf(store.posts(), Tab::posted);
        const QList<Tile*> tiles = panel.view.grid()->tiles();

        // The middle of the gap, between the facing edges of the two tiles.
        const QRect a = tiles[from]->geometry();
        const QRect b = tiles[to]->geometry();
        const auto between = [](int centre, bool aligned, int nearEnd, int farStart) {
            return aligned ? centre : (nearEnd + farStart + 1) / 2;
        };
        const QPoint gap(between(a.center().x(), a.left() == b.left(), std::min(a.right(), b.right()),
                                 std::max(a.left(), b.left())),
                         between(a.center().y(), a.top() == b.top(), std::min(a.bottom(), b.bottom()),
                                 std::max(a.top(), b.top())));
        QVERIFY(!panel.view.grid()->childAt(gap));
        QVERIFY(panel.view.grid()->rect().contains(gap));

        panel.hover(from);
        QTRY_COMPARE(panel.view.hovered(), std::optional(posted[from]));
        QTest::mouseMove(&panel.view, panel.view.grid()->mapTo(&panel.view, gap));
        TestSupport::processPending();
        QCOMPARE(panel.view.hovered(), std::optional(posted[from]));
        QCOMPARE(panel.view.hero()->headingText(), QStringLiteral("this post"));
        QCOMPARE(panel.view.hero()->numberText(), compact(posted[from].headlineCount()));
        QVERIFY(tiles[from]->isFocused());

        panel.hover(to);
        QTRY_COMPARE(panel.view.hovered(), std::optional(posted[to]));
        QVERIFY(!tiles[from]->isFocused());

        // Out of the grid over the hero, the newest post again.
        QTest::mouseMove(&panel.view, centreOf(panel.view.hero(), &panel.view));
        QTRY_VERIFY(!panel.view.hovered());
        QCOMPARE(panel.view.hero()->headingText(), QStringLiteral("latest post"));
    }

    void hoveringTheFirstPostOnlyChangesTheHeading()
    {
        Store store(false);
        store.setPosts(Demo::posts());
        ShownPanel panel(store);
        const QString date = panel.view.hero()->dateLineText();
        panel.hover(0);
        QTRY_VERIFY(panel.view.hovered());
        QCOMPARE(panel.view.hero()->headingText(), QStringLiteral("this post"));
        QCOMPARE(panel.view.hero()->numberText(), QStringLiteral("13K"));
        QCOMPARE(panel.view.hero()->dateLineText(), date);
    }

    void aRefreshedRecordKeepsTheHoveredPost()
    {
        Store store(false);
        QList<Post> posts = {viewPost("a", 10, 1000), viewPost("b", 20, 2000), viewPost("c", 30, 3000)};
        store.setPosts(posts);
        ShownPanel panel(store);
        panel.hover(1);
        QTRY_COMPARE(panel.view.hovered(), std::optional(posts[1]));

        // The same post comes back with other numbers: no tile equals the hovered record now.
        const Post stale = posts[1];
        posts[1].views = 2500;
        store.setPosts(posts);
        QCOMPARE(panel.view.hovered(), std::optional(stale));
        QCOMPARE(panel.view.hero()->numberText(), QStringLiteral("2.0K"));
        for (Tile* tile : panel.view.grid()->tiles())
            QVERIFY(!tile->isFocused());

        // Leaving that tile does not clear it; entering another replaces it.
        panel.hover(2);
        QTRY_COMPARE(panel.view.hovered(), std::optional(posts[2]));
        QVERIFY(panel.view.grid()->tiles()[2]->isFocused());
    }

    void aTileClickOpensThePost()
    {
        Store store(false);
        Post linked = viewPost("a", 10);
        linked.permalink = QUrl("https://www.instagram.com/p/abc/");
        store.setPosts({linked, viewPost("b", 5)});
        PanelView view(store);
        QTest::mouseClick(view.grid()->tiles()[1], Qt::LeftButton);
        QVERIFY(m_opened.isEmpty());
        QTest::mouseClick(view.grid()->tiles()[0], Qt::LeftButton);
        QCOMPARE(m_opened, (QList<QUrl>{*linked.permalink}));

        // "Open" opens the focused post, and nothing without a permalink.
        QTest::mouseClick(view.hero()->openButton(), Qt::LeftButton);
        QCOMPARE(m_opened.size(), 2);
        store.setPosts({viewPost("b", 5)});
        QTest::mouseClick(view.hero()->openButton(), Qt::LeftButton);
        QCOMPARE(m_opened.size(), 2);
    }

    // Links come from the server: only Instagram's own web pages go to the browser.
    void onlyInstagramLinksOpen_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("opens");
        QTest::newRow("post") << "https://www.instagram.com/p/abc/" << true;
        QTest::newRow("bare host") << "https://instagram.com/reel/xyz/" << true;
        QTest::newRow("capitals") << "HTTPS://WWW.INSTAGRAM.COM/p/abc/" << true;
        QTest::newRow("explicit port 443") << "https://www.instagram.com:443/p/abc/" << true;
        QTest::newRow("javascript") << "javascript:alert(document.cookie)" << false;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("executable") << "file:///tmp/run.sh" << false;
        QTest::newRow("file on the host") << "file://www.instagram.com/etc/passwd" << false;
        QTest::newRow("smb") << "smb://10.0.0.1/share/x.desktop" << false;
        QTest::newRow("own scheme") << "tallywick:#state=s&token=IGQ" << false;
        QTest::newRow("ssh") << "ssh://attacker@host" << false;
        QTest::newRow("local service") << "http://127.0.0.1:631/admin" << false;
        QTest::newRow("plain http") << "http://www.instagram.com/p/abc/" << false;
        QTest::newRow("other port") << "https://www.instagram.com:8443/p/abc/" << false;
        QTest::newRow("name inside another") << "https://evilinstagram.com/p/abc/" << false;
        QTest::newRow("name as a subdomain") << "https://instagram.com.example.net/p/" << false;
        QTest::newRow("name as a user") << "https://www.instagram.com@example.net/p/" << false;
        QTest::newRow("user info") << "https://me:pw@www.instagram.com/p/abc/" << false;
        QTest::newRow("look-alike letter") << u"https://www.instagr\u0430m.com/p/abc/"_s << false;
        QTest::newRow("relative") << "/p/abc/" << false;
    }

    void onlyInstagramLinksOpen()
    {
        QFETCH(QString, link);
        QFETCH(bool, opens);
        Store store(false);
        Post linked = viewPost("a", 10);
        linked.permalink = QUrl(link);
        store.setPosts({linked});
        PanelView view(store);
        QTest::mouseClick(view.grid()->tiles()[0], Qt::LeftButton);
        QTest::mouseClick(view.hero()->openButton(), Qt::LeftButton);
        QCOMPARE(m_opened, opens ? (QList<QUrl>{QUrl(link), QUrl(link)}) : QList<QUrl>{});
    }

    // The sign-in page of the relay is no post: it still opens, also over plain http on loopback.
    void otherLinksStillOpenThroughOpenUrl()
    {
        QVERIFY(DesktopServices::openUrl(QUrl("http://127.0.0.1:8080/login?state=s")));
        QCOMPARE(m_opened, (QList<QUrl>{QUrl("http://127.0.0.1:8080/login?state=s")}));
    }

    // Given less height than its rows need, the panel is exactly that tall: the grid shows what
    // is left and scrolls, the rows above and below it stay where they are. (Sixteen posts: the
    // twelve a refresh keeps, three rows.)
    void aShortPanelScrollsTheGrid_data()
    {
        QTest::addColumn<QString>("input");
        QTest::newRow("wheel") << "wheel";
        QTest::newRow("touchpad") << "touchpad";
        QTest::newRow("page down") << "page down";
    }

    void aShortPanelScrollsTheGrid()
    {
        QFETCH(QString, input);
        Store store(false);
        store.setPosts(TestSupport::manyPosts(16));
        ShownPanel panel(store, 150);
        PanelView& view = panel.view;
        const int natural = panel.natural.height();
        view.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&view));

        QCOMPARE(view.sizeHint().height(), natural - 150);
        PostGrid* grid = view.grid();
        QVERIFY(grid->maximumScroll() >= 140);
        QCOMPARE(grid->scrollOffset(), 0);
        QVERIFY(!view.scrollIndicator()->thumb().isEmpty());
        const QRect summary = view.summaryBar()->geometry();
        QVERIFY(summary.bottom() < view.height());
        QVERIFY(grid->geometry().bottom() < summary.top());
        const QRect hero = view.hero()->geometry();
        const QRect tabs = view.tabBar()->geometry();
        Tile* last = grid->tiles().last();
        QVERIFY(last->geometry().top() >= grid->height()); // out of sight
        const QRect lastBefore = last->geometry();
        const double thumbBefore = view.scrollIndicator()->thumb().top();

        // Tiles leave the wheel to the grid.
        const QPointF over = centreOf(grid->tiles().first(), grid);
        if (input == u"wheel") {
            QWheelEvent wheel(over, grid->mapToGlobal(over), QPoint(), QPoint(0, -120), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(grid, &wheel);
            QVERIFY(wheel.isAccepted());
        } else if (input == u"touchpad") {
            QWheelEvent swipe(over, grid->mapToGlobal(over), QPoint(0, -37), QPoint(0, -111), Qt::NoButton,
                              Qt::NoModifier, Qt::ScrollUpdate, false);
            QApplication::sendEvent(grid, &swipe);
        } else {
            QTest::keyClick(&view, Qt::Key_PageDown);
        }
        const int offset = grid->scrollOffset();
        QVERIFY2(offset > 0, qPrintable(QString::number(offset)));
        if (input == u"touchpad")
            QCOMPARE(offset, 37); // pixels as the touchpad gives them
        QCOMPARE(last->geometry(), lastBefore.translated(0, -offset));
        QVERIFY(view.scrollIndicator()->thumb().top() > thumbBefore);
        QCOMPARE(view.hero()->geometry(), hero);
        QCOMPARE(view.tabBar()->geometry(), tabs);
        QCOMPARE(view.summaryBar()->geometry(), summary);
        QCOMPARE(view.height(), natural - 150);

        // To the end and no further: the last row shows whole; back up to the first.
        for (int i = 0; i < 10; ++i)
            QTest::keyClick(&view, Qt::Key_PageDown);
        QCOMPARE(grid->scrollOffset(), grid->maximumScroll());
        QVERIFY(last->geometry().bottom() < grid->height());
        QVERIFY(last->geometry().bottom() >= grid->height() - 2);
        for (int i = 0; i < 10; ++i)
            QTest::keyClick(&view, Qt::Key_PageUp);
        QCOMPARE(grid->scrollOffset(), 0);
        QCOMPARE(grid->tiles().first()->geometry().top(), 0);
    }

    // The keyboard's focus on a tile out of sight brings it into sight, the least way.
    void aFocusedTileScrollsIntoView()
    {
        Store store(false);
        store.setPosts(TestSupport::manyPosts(16));
        ShownPanel panel(store, 150);
        PanelView& view = panel.view;
        view.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&view));
        PostGrid* grid = view.grid();
        QVERIFY(grid->maximumScroll() > 0); // the last row starts out of sight

        Tile* last = grid->tiles().last();
        last->setFocusPolicy(Qt::StrongFocus);
        last->setFocus();
        QTRY_COMPARE(grid->scrollOffset(), grid->maximumScroll());
        QCOMPARE(last->geometry().bottom(), grid->height() - 1);

        grid->ensureVisible(0);
        QCOMPARE(grid->scrollOffset(), 0);
        // A tile in sight moves nothing.
        grid->ensureVisible(1);
        QCOMPARE(grid->scrollOffset(), 0);
        grid->ensureVisible(grid->tiles().size()); // out of range: nothing
        QCOMPARE(grid->scrollOffset(), 0);
    }

    // Tall enough, nothing scrolls and nothing shows beside the grid; the wheel goes on to the
    // parent.
    void aTallPanelShowsEveryRow()
    {
        Store store(false);
        store.setPosts(TestSupport::manyPosts(16));
        PanelView view(store);
        const QSize natural = view.sizeHint();
        view.setMaximumHeight(natural.height() + 40);
        QCOMPARE(view.sizeHint(), natural);
        view.resize(view.sizeHint());
        QVERIFY(std::abs(view.grid()->height() - view.grid()->contentHeight(Theme::contentWidth)) <= 1);
        QCOMPARE(view.grid()->maximumScroll(), 0);
        QVERIFY(view.scrollIndicator()->thumb().isEmpty());
        QWheelEvent wheel(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view.grid(), &wheel);
        QVERIFY(!wheel.isAccepted());
        QCOMPARE(view.grid()->scrollOffset(), 0);
    }
};

QTEST_MAIN(PostGridTest)
#include "tst_postgrid.moc"

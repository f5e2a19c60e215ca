#include "graph/Demo.h"
#include "support/TestEnvironment.h"
#include "support/ViewFixture.h"
#include "text/Numbers.h"
#include "views/CapsuleButton.h"
#include "views/FocusRing.h"
#include "views/Hero.h"
#include "views/LanguageChoice.h"
#include "views/LinkButton.h"
#include "views/PostGrid.h"
#include "views/PushButton.h"
#include "views/Render.h"
#include "views/SettingsView.h"
#include "views/Switch.h"
#include "views/TabBar.h"
#include "views/TextSizeChoice.h"
#include "views/Theme.h"
#include "views/Tile.h"
#include "views/TopBar.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

using TestSupport::near;
using TestSupport::pixelAt;
using TestSupport::ShownPanel;
using TestSupport::viewPost;

namespace {

// A panel that has the keys: shown, active, the focus on the panel as when it opens.
struct KeyedPanel : ShownPanel {
    explicit KeyedPanel(Store& store)
        : ShownPanel(store)
    {
        view.activateWindow();
        if (!QTest::qWaitForWindowActive(&view))
            qFatal("the panel did not become active");
        view.setFocus(Qt::ActiveWindowFocusReason);
        // The pointer off the tiles, wherever the last test left it.
        hoverOutside();
    }
    // A key as the user types it: to whatever has the focus, or to an open menu.
    static void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key(key), modifiers);
    }
    static QWidget* focused() { return QApplication::focusWidget(); }
    // Tabs (at least once) until `control` has the focus; false when a round never reaches it.
    static bool tabTo(const QWidget* control)
    {
        for (int step = 0; step < 16; ++step) {
            press(Qt::Key_Tab);
            if (focused() == control)
                return true;
        }
        return false;
    }
};

// The demo account's posts, in a panel that has the keys.
struct DemoPosts {
    DemoPosts() { store.setPosts(Demo::posts()); }
    Store store{false};
};
struct KeyedDemo : DemoPosts, KeyedPanel {
    KeyedDemo()
        : KeyedPanel(store)
    {
    }
};

// Whether the keyboard's focus ring is drawn round `control` in a picture of the panel.
bool ringRound(PanelView& view, const QWidget* control)
{
    const QImage image = renderWidget(view, 2);
    const QPointF face = QPointF(control->mapTo(&view, QPoint(0, 0)));
    // The ring's middle line on the control's leading side, half-way down.
    const double out = Theme::focusRing.gap + Theme::focusRing.width / 2;
    const QPointF onRing(face.x() - out, face.y() + control->height() / 2.0);
    return near(pixelAt(image, onRing), QColor(Theme::focusRing.colour), 24);
}

} // namespace

// The panel and its settings from the keyboard: the order of the stops, arrows, the keys that
// act, and a focus ring for keys alone.
class KeyboardTest : public TestSupport::ViewSuite {
    Q_OBJECT

private Q_SLOTS:
    // From the keyboard: Tab goes round ···, "Open", the tabs and the grid as one stop.
    void tabGoesRoundThePanelInReadingOrder()
    {
        KeyedDemo panel;
        PanelView& view = panel.view;
        const QList<QWidget*> order = {view.topBar()->menuButton(), view.hero()->openButton(),
                                       view.tabBar()->button(Tab::posted), view.tabBar()->button(Tab::trials),
                                       view.grid()->tiles().first()};
        QCOMPARE(view.focusStops(), order);
        for (int round = 0; round < 2; ++round) {
            for (QWidget* stop : order) {
                KeyedPanel::press(Qt::Key_Tab);
                QCOMPARE(KeyedPanel::focused(), stop);
            }
        }
        for (qsizetype i = order.size() - 2; i >= 0; --i) {
            KeyedPanel::press(Qt::Key_Tab, Qt::ShiftModifier);
            QCOMPARE(KeyedPanel::focused(), order[i]);
        }
        // Every stop takes real focus, so assistive technology has something to follow.
        for (QWidget* stop : order)
            QVERIFY(stop->focusPolicy() & Qt::TabFocus);
    }

    // One focus colour: a tile the keys reach wears the panel's blue ring, a hovered one the pale.
    void aKeyedTileWearsTheFocusColour()
    {
        KeyedDemo panel;
        PanelView& view = panel.view;
        Tile* first = view.grid()->tiles().first();
        QVERIFY(KeyedPanel::tabTo(first));
        const auto ringOf = [&view](const Tile* tile) {
            const QPointF topMiddle =
                QPointF(tile->mapTo(&view, QPoint(0, 0))) + QPointF(tile->width() / 2.0, 0.75);
            return pixelAt(renderWidget(view, 2), topMiddle);
        };
        QVERIFY2(near(ringOf(first), QColor(Theme::focusRing.colour), 40), qPrintable(ringOf(first).name()));

        Tile* other = view.grid()->tiles().at(1);
        QTest::mouseMove(other, other->rect().center());
        QTRY_COMPARE(view.hovered(), std::optional(other->post()));
        const QColor pale = ringOf(other);
        QVERIFY2(pale.lightness() > 180 && !near(pale, QColor(Theme::focusRing.colour), 40),
                 qPrintable(pale.name()));
    }

    void tabGoesRoundTheSettings()
    {
        KeyedDemo panel;
        PanelView& view = panel.view;
        KeyedPanel::press(Qt::Key_Tab);
        KeyedPanel::press(Qt::Key_Return); // on ···
        QTRY_VERIFY(view.topBar()->menu()->isVisible());
        KeyedPanel::press(Qt::Key_Down); // the first item is chosen already: "Settings…" is next
        KeyedPanel::press(Qt::Key_Return);
        QTRY_VERIFY(view.showSettings());
        SettingsView* settings = view.settingsView();
        // The focus is on × where ··· was.
        QCOMPARE(KeyedPanel::focused(), view.topBar()->closeButton());

        const QList<QWidget*> order = {
            settings->signInButton(),           settings->tokenOptionButton(),
            settings->openAtLoginSwitch(),      settings->textSizeChoice()->focusStop(),
            settings->increaseContrastSwitch(), settings->languageChoice()->button(),
            settings->notifySwitch(),           settings->clearHistoryButton(),
            view.topBar()->closeButton()};
        for (QWidget* stop : order) {
            KeyedPanel::press(Qt::Key_Tab);
            QCOMPARE(KeyedPanel::focused(), stop);
        }
        // The token option shows the field and puts the focus in it; "Save token" waits for text.
        QVERIFY(KeyedPanel::tabTo(settings->tokenOptionButton()));
        KeyedPanel::press(Qt::Key_Space);
        QCOMPARE(KeyedPanel::focused(), settings->tokenField());
        KeyedPanel::press(Qt::Key_Tab);
        QCOMPARE(KeyedPanel::focused(), settings->openAtLoginSwitch());
        KeyedPanel::press(Qt::Key_Tab, Qt::ShiftModifier);
        QTest::keyClicks(settings->tokenField(), QStringLiteral("IGQ"));
        KeyedPanel::press(Qt::Key_Tab);
        QCOMPARE(KeyedPanel::focused(), settings->saveTokenButton());

        // Escape closes the page and gives the focus back to ···.
        KeyedPanel::press(Qt::Key_Escape);
        QVERIFY(!view.showSettings());
        QCOMPARE(KeyedPanel::focused(), view.topBar()->menuButton());
    }

    // Without a relay the guide to a token is a stop of its own, where it reads: above the field.
    void tabReachesTheTokenGuide()
    {
        const TestSupport::ScopedEnvironment noRelay("TALLYWICK_RELAY_URL", "");
        KeyedDemo panel;
        PanelView& view = panel.view;
        view.setShowSettings(true);
        SettingsView* settings = view.settingsView();
        QWidget* guide = settings->tokenGuideButton();
        QVERIFY(guide->isVisible());
        const QList<QWidget*> stops = view.focusStops();
        QCOMPARE(stops.mid(0, 3),
                 (QList<QWidget*>{view.topBar()->closeButton(), guide, settings->tokenField()}));
        QVERIFY(KeyedPanel::tabTo(guide));
        KeyedPanel::press(Qt::Key_Tab);
        QCOMPARE(KeyedPanel::focused(), settings->tokenField());
    }

    void arrowsMoveBetweenTiles_data()
    {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<int>("tile");
        QTest::newRow("right twice") << QList<int>{Qt::Key_Right, Qt::Key_Right} << 2;
        QTest::newRow("right past a row's end") << QList<int>{Qt::Key_End,   Qt::Key_Home,  Qt::Key_Right,
                                                              Qt::Key_Right, Qt::Key_Right, Qt::Key_Right}
                                                << 4;
        QTest::newRow("left from the first stays") << QList<int>{Qt::Key_Left} << 0;
        QTest::newRow("down a row") << QList<int>{Qt::Key_Right, Qt::Key_Down} << 5;
        QTest::newRow("down from the last row stays") << QList<int>{Qt::Key_Down, Qt::Key_Down} << 4;
        QTest::newRow("up a row") << QList<int>{Qt::Key_End, Qt::Key_Up} << 3;
        QTest::newRow("end") << QList<int>{Qt::Key_End} << 7;
        QTest::newRow("home") << QList<int>{Qt::Key_End, Qt::Key_Home} << 0;
    }

    // The focused tile is the hovered post: its ring, the hero's numbers.
    void arrowsMoveBetweenTiles()
    {
        QFETCH(QList<int>, keys);
        QFETCH(int, tile);
        KeyedDemo panel;
        PanelView& view = panel.view;
        const QList<Post> posted = SelectedTab::postsOf(panel.store.posts(), Tab::posted);
        QVERIFY(KeyedPanel::tabTo(view.grid()->tiles().first()));
        QCOMPARE(view.hovered(), std::optional(posted[0]));
        for (int key : keys)
            KeyedPanel::press(key);
        QCOMPARE(KeyedPanel::focused(), view.grid()->tiles()[tile]);
        QCOMPARE(view.hovered(), std::optional(posted[tile]));
        QCOMPARE(view.hero()->numberText(), compact(posted[tile].headlineCount()));
        QCOMPARE(view.hero()->headingText(), QStringLiteral("this post"));
        for (qsizetype i = 0; i < view.grid()->tiles().size(); ++i)
            QCOMPARE(view.grid()->tiles()[i]->isFocused(), i == tile);
        // No second ring: the tile's own is the one.
        QVERIFY(!view.focusRing()->target());

        // Back into the grid later, the same tile.
        KeyedPanel::press(Qt::Key_Tab);
        QVERIFY(!view.hovered());
        KeyedPanel::press(Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(KeyedPanel::focused(), view.grid()->tiles()[tile]);
    }

    void keysOpenTheFocusedPost_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::newRow("Return") << int(Qt::Key_Return) << Qt::KeyboardModifiers();
        QTest::newRow("Enter") << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier);
        QTest::newRow("Space") << int(Qt::Key_Space) << Qt::KeyboardModifiers();
    }

    void keysOpenTheFocusedPost()
    {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        Store store(false);
        QList<Post> posts;
        for (int i = 0; i < 5; ++i) {
            Post post = viewPost(QString::number(i), 10 + i);
            post.permalink = QUrl(QStringLiteral("https://www.instagram.com/p/%1/").arg(i));
            posts.append(post);
        }
        store.setPosts(posts);
        KeyedPanel panel(store);
        QVERIFY(KeyedPanel::tabTo(panel.view.grid()->tiles().first()));
        const QList<Post> shown = SelectedTab::postsOf(store.posts(), Tab::posted);
        KeyedPanel::press(Qt::Key_Right);
        KeyedPanel::press(Qt::Key_Right);
        KeyedPanel::press(key, modifiers);
        QCOMPARE(m_opened, (QList<QUrl>{*shown[2].permalink}));

        // A held key opens it once.
        QKeyEvent repeat(QEvent::KeyPress, key, modifiers, QString(), /*autorep=*/true);
        QApplication::sendEvent(KeyedPanel::focused(), &repeat);
        QCOMPARE(m_opened.size(), 1);

        // "Open" acts on the same keys.
        QVERIFY(KeyedPanel::tabTo(panel.view.hero()->openButton()));
        KeyedPanel::press(key, modifiers);
        QCOMPARE(m_opened.size(), 2);
    }

    void arrowsOnTheTabsSwitchTheTab()
    {
        KeyedDemo panel;
        CapsuleButton* posted = panel.view.tabBar()->button(Tab::posted);
        CapsuleButton* trials = panel.view.tabBar()->button(Tab::trials);
        QVERIFY(KeyedPanel::tabTo(posted));
        const std::pair<int, Tab> steps[] = {{Qt::Key_Right, Tab::trials},
                                             {Qt::Key_Right, Tab::trials},
                                             {Qt::Key_Left, Tab::posted},
                                             {Qt::Key_End, Tab::trials},
                                             {Qt::Key_Home, Tab::posted}};
        for (const auto& [key, tab] : steps) {
            KeyedPanel::press(key);
            QCOMPARE(panel.view.selectedTab().tab(), tab);
            QCOMPARE(KeyedPanel::focused(), tab == Tab::posted ? posted : trials);
        }
        QCOMPARE(panel.view.grid()->tiles().size(), 8);
    }

    void theMenuOpensFromTheKeyboard_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<int>("tabs"); // where the focus is when the key comes
        QTest::newRow("Return on ···") << int(Qt::Key_Return) << Qt::KeyboardModifiers() << 1;
        QTest::newRow("Space on ···") << int(Qt::Key_Space) << Qt::KeyboardModifiers() << 1;
        QTest::newRow("Menu key on a tile") << int(Qt::Key_Menu) << Qt::KeyboardModifiers() << 4;
        QTest::newRow("Shift+F10 on a tab")
            << int(Qt::Key_F10) << Qt::KeyboardModifiers(Qt::ShiftModifier) << 2;
        QTest::newRow("Menu key before any Tab") << int(Qt::Key_Menu) << Qt::KeyboardModifiers() << 0;
    }

    void theMenuOpensFromTheKeyboard()
    {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(int, tabs);
        KeyedDemo panel;
        for (int i = 0; i < tabs; ++i)
            KeyedPanel::press(Qt::Key_Tab);
        QWidget* before = KeyedPanel::focused();
        QMenu* menu = panel.view.topBar()->menu();
        KeyedPanel::press(key, modifiers);
        QTRY_VERIFY(menu->isVisible());
        QCOMPARE(menu->activeAction(), menu->actions().first());

        // Escape closes the menu alone; the focus is back where it was.
        KeyedPanel::press(Qt::Key_Escape);
        QTRY_VERIFY(!menu->isVisible());
        QCOMPARE(KeyedPanel::focused(), before);
        QVERIFY(!panel.view.showSettings());
    }

    // The pointer and the keyboard share the one hovered post.
    void theFocusedTileAndThePointerShareTheHoveredPost()
    {
        KeyedDemo panel;
        PanelView& view = panel.view;
        const QList<Post> posted = SelectedTab::postsOf(panel.store.posts(), Tab::posted);
        QVERIFY(KeyedPanel::tabTo(view.grid()->tiles().first()));
        KeyedPanel::press(Qt::Key_Right);
        QCOMPARE(view.hovered(), std::optional(posted[1]));

        // The pointer takes over while it is on a tile, and gives the post back when it leaves.
        panel.hover(5);
        QTRY_COMPARE(view.hovered(), std::optional(posted[5]));
        panel.hoverOutside();
        QTRY_COMPARE(view.hovered(), std::optional(posted[1]));

        // The focus leaving the grid is the pointer leaving the tile.
        KeyedPanel::press(Qt::Key_Tab);
        QVERIFY(!view.hovered());
        QCOMPARE(view.hero()->headingText(), QStringLiteral("latest post"));
    }

    void focusRingsShowForKeysAlone_data()
    {
        QTest::addColumn<bool>("settings");
        QTest::addColumn<int>("control");
        QTest::newRow("···") << false << 0;
        QTest::newRow("selected tab") << false << 1;
        QTest::newRow("other tab") << false << 2;
        QTest::newRow("Open") << false << 3;
        QTest::newRow("×") << true << 0;
        QTest::newRow("Log in with Instagram") << true << 1;
        QTest::newRow("token option") << true << 2;
        QTest::newRow("token field") << true << 3;
        QTest::newRow("Save token") << true << 4;
        QTest::newRow("Open at login") << true << 5;
    }

    void focusRingsShowForKeysAlone()
    {
        QFETCH(bool, settings);
        QFETCH(int, control);
        KeyedDemo panel;
        PanelView& view = panel.view;
        QWidget* target = nullptr;
        if (settings) {
            view.setShowSettings(true);
            SettingsView* page = view.settingsView();
            page->tokenOptionButton()->click();
            QTest::keyClicks(page->tokenField(), QStringLiteral("IGQ"));
            target = QList<QWidget*>{view.topBar()->closeButton(), page->signInButton(),
                                     page->tokenOptionButton(),    page->tokenField(),
                                     page->saveTokenButton(),      page->openAtLoginSwitch()}[control];
        } else {
            target = QList<QWidget*>{view.topBar()->menuButton(), view.tabBar()->button(Tab::posted),
                                     view.tabBar()->button(Tab::trials), view.hero()->openButton()}[control];
        }
        QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(2, view.height() / 2));
        QVERIFY(!ringRound(view, target));
        QVERIFY(KeyedPanel::tabTo(target));
        QCOMPARE(view.focusRing()->target(), target);
        QVERIFY(ringRound(view, target));

        // A mouse press anywhere puts it away; the focus stays.
        QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(2, view.height() / 2));
        QCOMPARE(KeyedPanel::focused(), target);
        QVERIFY(!view.focusRing()->target());
        QVERIFY(!ringRound(view, target));
        // A key brings it back; a modifier alone does not.
        KeyedPanel::press(Qt::Key_Shift);
        QVERIFY(!ringRound(view, target));
        KeyedPanel::press(Qt::Key_A);
        QCOMPARE(KeyedPanel::focused(), target);
        QVERIFY(ringRound(view, target));
    }

    // A click that gives the focus (the token field takes it) shows no ring.
    void aClickedFieldHasNoRing()
    {
        KeyedDemo panel;
        panel.view.setShowSettings(true);
        SettingsView* page = panel.view.settingsView();
        KeyedPanel::press(Qt::Key_Tab);
        QTest::mouseClick(page->tokenOptionButton(), Qt::LeftButton);
        QLineEdit* field = page->tokenField();
        QCOMPARE(KeyedPanel::focused(), field);
        QVERIFY(!ringRound(panel.view, field));
        KeyedPanel::press(Qt::Key_Tab);
        KeyedPanel::press(Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(KeyedPanel::focused(), field);
        QVERIFY(ringRound(panel.view, field));
    }
};

QTEST_MAIN(KeyboardTest)
#include "tst_keyboard.moc"

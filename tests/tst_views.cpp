/*
 * Drives the panel's widgets offscreen with Qt Test and checks what they report or paint. A
 * typical test fills a Store with posts, builds a PanelView on it, acts by mouse, key or store
 * call, and reads the view's parts back. ShownPanel and KeyedPanel add a window for pointer
 * tracking and keyboard focus; TextRecorder stands in for the screen where the placement of text
 * matters. Functions ending in _data supply the rows for the test of the same name. Animations,
 * the URL opener, the default locale and the text size are shared by the whole process, so tests
 * set or restore them.
 */
#include "FakeGraph.h"
#include "desktop/DesktopServices.h"
#include "desktop/Keychain.h"
#include "graph/Demo.h"
#include "store/Statistics.h"
#include "store/Store.h"
#include "support/Async.h"
#include "support/Events.h"
#include "support/FixedClock.h"
#include "support/GraphFixture.h"
#include "support/Posts.h"
#include "support/TestEnvironment.h"
#include "support/ViewFixture.h"
#include "text/LocaleText.h"
#include "text/Multiples.h"
#include "text/Numbers.h"
#include "views/Animation.h"
#include "views/CapsuleButton.h"
#include "views/ErrorOverlay.h"
#include "views/FadeOverlay.h"
#include "views/FocusRing.h"
#include "views/Hero.h"
#include "views/HitArea.h"
#include "views/LinkButton.h"
#include "views/PanelView.h"
#include "views/PostFigures.h"
#include "views/PostGrid.h"
#include "views/PushButton.h"
#include "views/Render.h"
#include "views/ScrollIndicator.h"
#include "views/SettingsView.h"
#include "views/SummaryBar.h"
#include "views/Switch.h"
#include "views/TabBar.h"
#include "views/TextSizeChoice.h"
#include "views/Theme.h"
#include "views/Tile.h"
#include "views/TopBar.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPaintEngine>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QTextLayout>
#include <QWheelEvent>

#include <limits>

// The data tables below store these enums as column types, so Qt's metatype system has to know
// them; the declarations stand at global scope, before the first addColumn or QFETCH that uses
// them.
Q_DECLARE_METATYPE(Theme::Weight)
Q_DECLARE_METATYPE(Theme::TextSize)

using namespace Qt::StringLiterals;
using TestSupport::near;
using TestSupport::pixelAt;
using TestSupport::viewPost;

namespace {

// Collects the texts of a tab button's parts in drawing order, the name first and the count last,
// for example "posted" and "8". anEmptyTab relies on the count being the last entry.
QStringList tabLabel(PanelView& view, Tab tab)
{
    QStringList texts;
    for (const CapsuleButton::Part& part : view.tabBar()->button(tab)->parts())
        texts.append(part.text);
    return texts;
}

QPoint centreOf(QWidget* widget, QWidget* root)
{
    // The centre is computed in floating point and rounded to a whole point, because Qt Test's
    // mouse functions take integer positions.
    return TestSupport::centreIn(*widget, *root).toPoint();
}

// A panel on screen (the offscreen platform's), so the pointer can enter and leave tiles;
// `shortBy` pixels shorter than its rows need when given, so that the grid scrolls.
struct ShownPanel {
    // Measures the view before limiting it, then limits, sizes and shows it, and returns once the
    // window is exposed. The limit has to be in place before the resize below, because the size
    // hint read there already honours it.
    explicit ShownPanel(Store& store, int shortBy = 0)
        : view(store)
        , natural(view.sizeHint())
    {
        // With 0 no limit is set. With 150 the view may be at most its natural height less 150,
        // which leaves the grid too short for its rows.
        if (shortBy > 0)
            view.setMaximumHeight(natural.height() - shortBy);
        view.resize(view.sizeHint());
        view.show();
        // A QVERIFY here would leave just this constructor and let the test go on with a hidden
        // window, so a failure ends the program instead.
        if (!QTest::qWaitForWindowExposed(&view))
            qFatal("the panel was not exposed");
    }
    // The move goes to the panel in the panel's own coordinates, and Qt finds the tile below it.
    // The index counts the tiles of the selected tab and has to be in range.
    void hover(int tile) { QTest::mouseMove(&view, centreOf(view.grid()->tiles().at(tile), &view)); }
    // The top bar is a place that belongs to the panel but holds no tile, so moving there takes
    // the pointer out of the grid without leaving the window.
    void hoverOutside() { QTest::mouseMove(&view, centreOf(view.topBar(), &view)); }

    // Declared before natural, whose initialiser asks this view for its size; members are built in
    // the order of their declaration.
    PanelView view;
    const QSize natural; // before any limit
};

// A paint device that keeps, for every text drawn on it, its pixel size and where it went.
class TextRecorder : public QPaintDevice {
public:
    struct Text {
        QString text;
        double pixelSize;
        QRectF rect; // in the device's coordinates
    };

    // The engine receives a pointer to this recorder and just stores it here, so it does not
    // matter that m_texts is built later. The pointer stays valid because the engine is a member
    // and goes away with its owner.
    explicit TextRecorder(QSize size)
        : m_size(size)
        , m_engine(this)
    {
    }
    // Qt declares this method const yet expects an engine it may change, hence the cast on a
    // member of a const object.
    QPaintEngine* paintEngine() const override { return const_cast<Engine*>(&m_engine); }
    // A reference into the recorder: callers that want the list to outlive it, or to stay still
    // during further painting, have to copy it.
    const QList<Text>& texts() const { return m_texts; }

protected:
    // Describes a plain 96 DPI surface with one device pixel per logical pixel, so that rectangles
    // recorded by the engine can be compared directly with widget geometry.
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return m_size.width();
        case PdmHeight:
            return m_size.height();
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            // The engine's conversion from points to pixels uses the same 96; changing one without
            // the other would falsify the recorded sizes.
            return 96;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            // Qt divides this metric by the same scale to get the fractional pixel ratio, so
            // returning the scale itself means a ratio of exactly 1.
            return int(QPaintDevice::devicePixelRatioFScale());
        case PdmDepth:
            return 32;
        case PdmNumColors:
            return INT_MAX;
        default:
            // Other metrics, such as the size in millimetres, are answered with 0; the recorder
            // has no physical size.
            return 0;
        }
    }

private:
    // Accepts every drawing call a QPainter makes and keeps the text alone. Shapes, paths and
    // pixmaps have empty overrides, since the tests that use the recorder ask where words land and
    // how large they are.
    struct Engine : QPaintEngine {
        explicit Engine(TextRecorder* owner)
            : m_owner(owner)
        {
        }
        // QPainter refuses to paint on a device whose engine does not begin, so this has to report
        // success although there is nothing to prepare.
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        // No state is copied here: the transform is read from the painter at the moment a text
        // arrives, and colours and clips play no part in the record.
        void updateState(const QPaintEngineState&) override {}
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawPath(const QPainterPath&) override {}
        // Turns one run of text into a record of its content, font size and box. One label can
        // arrive as several runs, which is why neighbouring boxes may touch.
        void drawTextItem(const QPointF& p, const QTextItem& item) override
        {
            const QFont font = item.font();
            // A font set in pixels reports a point size of -1 and gives its pixel size directly.
            // One set in points is converted for 96 DPI: 9 points make 9 × 96 / 72 = 12 pixels.
            const double pixels = font.pointSizeF() > 0 ? font.pointSizeF() * 96.0 / 72.0 : font.pixelSize();
            // The point Qt passes lies on the baseline, so the box starts one ascent above it.
            // With the baseline at 50, an ascent of 10 and a descent of 3, it reaches from 40 to
            // 53.
            const QRectF local(p.x(), p.y() - item.ascent(), item.width(), item.ascent() + item.descent());
            // Child widgets paint with their own origin. Mapping through the device transform puts
            // the boxes of different widgets into one coordinate system, where they can be tested
            // for overlap.
            m_owner->m_texts.append({item.text(), pixels, painter()->deviceTransform().mapRect(local)});
        }
        Type type() const override { return User; }
        // Points back to the recorder that contains this engine; it is not owned.
        TextRecorder* m_owner;
    };

    QSize m_size;
    Engine m_engine;
    QList<Text> m_texts;
};

// A panel that has the keys: shown, active, the focus on the panel as when it opens.
struct KeyedPanel : ShownPanel {
    // Goes one step further than ShownPanel: an exposed window need not be the active one, and key
    // events follow the focus of the active window.
    explicit KeyedPanel(Store& store)
        : ShownPanel(store)
    {
        view.activateWindow();
        // As with the exposure above, a failed check could not stop the calling test from a
        // constructor, so the program ends here.
        if (!QTest::qWaitForWindowActive(&view))
            qFatal("the panel did not become active");
        // With the focus on the panel itself rather than on a control, the first Tab lands on the
        // first stop, the menu button.
        view.setFocus(Qt::ActiveWindowFocusReason);
        // The pointer off the tiles, wherever the last test left it.
        hoverOutside();
    }
    // A key as the user types it: to whatever has the focus, or to an open menu.
    static void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // The null pointer is cast to pick Qt Test's widget overload over the one for windows.
        // Without a widget Qt Test looks for an open popup first and the focus widget after it,
        // which is how keys reach the menu.
        QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key(key), modifiers);
    }
    static QWidget* focused() { return QApplication::focusWidget(); }
    // Tabs (at least once) until `control` has the focus; false when a round never reaches it.
    static bool tabTo(const QWidget* control)
    {
        // Sixteen steps are more than one round: the panel has five stops, the settings page
        // seven, or nine once the token field and an enabled "Save token" join in.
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
    // Fills the store as part of its own construction, so whatever is built after this base finds
    // the posts already there.
    DemoPosts() { store.setPosts(Demo::posts()); }
    Store store{false};
};
// The order of the bases matters. DemoPosts comes first, so the store exists and is filled when
// KeyedPanel builds its view on it, and it is destroyed last, after the view that refers to it.
struct KeyedDemo : DemoPosts, KeyedPanel {
    KeyedDemo()
        : KeyedPanel(store)
    {
    }
};

// Whether the keyboard's focus ring is drawn round `control` in a picture of the panel.
bool ringRound(PanelView& view, const QWidget* control)
{
    // The picture is painted afresh at two pixels per logical unit, so the answer reflects what
    // the panel would draw now and not just what the ring reports as its target.
    const QImage image = renderWidget(view, 2);
    const QPointF face = QPointF(control->mapTo(&view, QPoint(0, 0)));
    // The ring's middle line on the control's leading side, half-way down.
    const double out = Theme::focusRing.gap + Theme::focusRing.width / 2;
    // A single point is probed, left of the control and half-way down. With a gap of 2 and a ring
    // 2 wide, for instance, it would lie 2 + 2 / 2 = 3 to the left of the face.
    const QPointF onRing(face.x() - out, face.y() + control->height() / 2.0);
    return near(pixelAt(image, onRing), QColor(Theme::focusRing.colour), 24);
}

// An event filter that counts the layout requests reaching the object it is installed on. It is
// how theSizeFollowsTheContent sees that the panel told its container about a new size.
struct LayoutRequests : QObject {
    int count = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::LayoutRequest)
            ++count;
        // False lets the event continue to the container; the filter watches and does not
        // intercept.
        return false;
    }
};

} // namespace

// The panel views, real widgets driven offscreen with the pointer and read back through their
// state or their rendered picture.
class ViewsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this once, before the first test. What it sets up holds for the whole program,
    // so a test that needs something else has to put it back.
    void initTestCase()
    {
        // Stands first so that the check on the home directory comes before anything that could
        // write there; later tests save a token through Keychain.
        TestSupport::requireIsolatedHome();
        // With instant animations a test can click and read the final state in the next line.
        // theTabSwitchAnimatesToItsEnd is the test that turns real ones on, and it turns them off
        // again.
        Animations::setInstant(true);
        // Replaces the step that would start a browser: links are noted in m_opened, in order, and
        // reported as opened. The lambda holds this object, which therefore has to outlive the
        // calls.
        DesktopServices::setUrlOpener([this](const QUrl& url) {
            m_opened.append(url);
            return true;
        });
        // A relay, so the settings offer the browser's sign-in and the token as an option.
        qputenv("TALLYWICK_RELAY_URL", "http://127.0.0.1:9/relay");
    }

    // Qt Test calls this before each test function and each data row, so the exact counts of
    // opened links below never include those of an earlier row.
    void init() { m_opened.clear(); }

    // The demo data holds eight posts and four trials. The tab counts, the grid and the hero are
    // each read after the switch, because they are separate widgets that all have to follow the
    // selected tab.
    void demoTabsSplitThePosts()
    {
        Store store(false);
        store.setPosts(Demo::posts());
        PanelView view(store);
        QCOMPARE(view.grid()->tiles().size(), 8);
        QCOMPARE(tabLabel(view, Tab::posted), (QStringList{"posted", "8"}));
        QCOMPARE(tabLabel(view, Tab::trials), (QStringList{"trial reels", "4"}));

        // Qt Test delivers the click straight to the button, so the view need not be on screen for
        // this.
        QTest::mouseClick(view.tabBar()->button(Tab::trials), Qt::LeftButton);
        QCOMPARE(view.selectedTab().tab(), Tab::trials);
        QCOMPARE(view.grid()->tiles().size(), 4);
        QCOMPARE(view.hero()->headingText(), QStringLiteral("latest trial"));
        QCOMPARE(view.hero()->numberText(), QStringLiteral("48K"));
        QCOMPARE(view.hero()->rightHeadingText(), QStringLiteral("skip rate"));
        QCOMPARE(view.hero()->valueText(), QStringLiteral("18%"));
        QCOMPARE(view.hero()->valueUnitText(), QStringLiteral("swiped in 3s"));
    }

    // Follows one hover from start to end: nothing hovered, the pointer on a tile, the pointer
    // gone. The hero and the tile's ring are checked at every stage because both follow the
    // hovered post.
    void hoverFollowsThePointer()
    {
        Store store(false);
        store.setPosts(Demo::posts());
        ShownPanel panel(store);
        // postsOf gives a tab's posts in the order of its tiles, so posted[2] is the post on tile
        // 2. Many tests below pair the two lists by index.
        const QList<Post> posted = SelectedTab::postsOf(store.posts(), Tab::posted);
        QCOMPARE(panel.view.hero()->headingText(), QStringLiteral("latest post"));
        QCOMPARE(panel.view.hero()->numberText(), compact(posted[0].headlineCount()));

        panel.hover(2);
        // The move becomes an enter event on the tile through the event loop, so the test waits
        // for the hovered post; once that is there, the hero can be read without waiting.
        QTRY_COMPARE(panel.view.hovered(), std::optional(posted[2]));
        QCOMPARE(panel.view.hero()->headingText(), QStringLiteral("this post"));
        // The short form keeps one decimal for small thousands and drops it for larger ones: 1234
        // reads "1.2K" and 48 200 reads "48K" in tests further down.
        QCOMPARE(panel.view.hero()->numberText(), QStringLiteral("8.3K"));
        QCOMPARE(panel.view.hero()->valueText(), QStringLiteral("6.0K"));
        QVERIFY(panel.view.grid()->tiles()[2]->isFocused());
        // A neighbour is checked too, since a ring on every tile would satisfy the line above.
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
        // The demo grid is four tiles wide, so tile 6 lies right below tile 2. Tiles 4 and 1 are
        // diagonal neighbours, and the point between them is the crossing of both gaps, amid tiles
        // 0, 1, 4 and 5.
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
        // The pointers stay good for the whole test because nothing here changes the store or the
        // tab, so the same tiles remain.
        const QList<Tile*> tiles = panel.view.grid()->tiles();

        // The middle of the gap, between the facing edges of the two tiles.
        const QRect a = tiles[from]->geometry();
        const QRect b = tiles[to]->geometry();
        // Works on one axis at a time. If the tiles line up on it, their common centre serves;
        // otherwise the middle of the gap does. QRect's right and bottom are the last pixels
        // inside, hence the extra 1: a tile ending at 79 and one starting at 84 give (79 + 84 + 1)
        // / 2 = 82, within the gap of 80 to 83.
        const auto between = [](int centre, bool aligned, int nearEnd, int farStart) {
            return aligned ? centre : (nearEnd + farStart + 1) / 2;
        };
        // Taking the smaller end and the larger start makes the result the same whichever of the
        // two tiles comes first, as the diagonal row needs, where the pointer goes from the lower
        // tile to the upper.
        const QPoint gap(between(a.center().x(), a.left() == b.left(), std::min(a.right(), b.right()),
                                 std::max(a.left(), b.left())),
                         between(a.center().y(), a.top() == b.top(), std::min(a.bottom(), b.bottom()),
                                 std::max(a.top(), b.top())));
        // Guards the test itself: the point has to be on no tile and still on the grid, or the
        // checks after it would say nothing about gaps.
        QVERIFY(!panel.view.grid()->childAt(gap));
        QVERIFY(panel.view.grid()->rect().contains(gap));

        panel.hover(from);
        QTRY_COMPARE(panel.view.hovered(), std::optional(posted[from]));
        // The gap was computed in the grid's coordinates, while the pointer moves in the panel's.
        QTest::mouseMove(&panel.view, panel.view.grid()->mapTo(&panel.view, gap));
        // The expected outcome is that nothing changes, so a waiting comparison would pass before
        // the move was even delivered. Processing the events first makes the check meaningful.
        TestSupport::processPending();
        QCOMPARE(panel.view.hovered(), std::optional(posted[from]));
        QCOMPARE(panel.view.hero()->headingText(), QStringLiteral("this post"));
        QCOMPARE(panel.view.hero()->numberText(), compact(posted[from].headlineCount()));
        QVERIFY(tiles[from]->isFocused());

        panel.hover(to);
        QTRY_COMPARE(panel.view.hovered(), std::optional(posted[to]));
        // The ring has to move with the post, not just appear a second time.
        QVERIFY(!tiles[from]->isFocused());

        // Out of the grid over the hero, the newest post again.
        QTest::mouseMove(&panel.view, centreOf(panel.view.hero(), &panel.view));
        QTRY_VERIFY(!panel.view.hovered());
        QCOMPARE(panel.view.hero()->headingText(), QStringLiteral("latest post"));
    }

    // What opens something, as on the web: the pointing hand; the rest keeps the arrow.
    void pointingHandOverWhatOpens()
    {
        Store store(false);
        store.setPosts(Demo::posts());
        PanelView view(store);
        view.resize(view.sizeHint());
        // Tiles are tested one by one, because each is a widget with a cursor of its own.
        for (Tile* tile : view.grid()->tiles())
            QCOMPARE(tile->cursor().shape(), Qt::PointingHandCursor);
        QCOMPARE(view.hero()->openButton()->cursor().shape(), Qt::PointingHandCursor);
        for (Tab tab : SelectedTab::all())
            QCOMPARE(view.tabBar()->button(tab)->cursor().shape(), Qt::PointingHandCursor);
        // The grid's own cursor is what shows in the gaps between tiles, where a click opens
        // nothing.
        QCOMPARE(view.grid()->cursor().shape(), Qt::ArrowCursor);
        QCOMPARE(view.hero()->cursor().shape(), Qt::ArrowCursor);

        // The settings page exists just while it is shown, so it has to be opened before its
        // buttons can be asked for.
        view.setShowSettings(true);
        QCOMPARE(view.settingsView()->tokenOptionButton()->cursor().shape(), Qt::PointingHandCursor);
    }

    // The first post is the one the hero shows with nothing hovered. Hovering it therefore keeps
    // the number and the date, and the heading alone tells that the pointer is on it.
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
        // The arguments are an id, the likes and the views; a post with views has those as its
        // main number.
        QList<Post> posts = {viewPost("a", 10, 1000), viewPost("b", 20, 2000), viewPost("c", 30, 3000)};
        store.setPosts(posts);
        ShownPanel panel(store);
        panel.hover(1);
        QTRY_COMPARE(panel.view.hovered(), std::optional(posts[1]));

        // The same post comes back with other numbers: no tile equals the hovered record now.
        const Post stale = posts[1];
        // Posts are compared as whole records, so one changed count is enough to make the hovered
        // copy differ from the post now on the tile.
        posts[1].views = 2500;
        store.setPosts(posts);
        // The view keeps its copy of the old record: the hero goes on showing 2.0K for 2000 views
        // and not 2.5K, until the pointer enters another tile.
        QCOMPARE(panel.view.hovered(), std::optional(stale));
        QCOMPARE(panel.view.hero()->numberText(), QStringLiteral("2.0K"));
        for (Tile* tile : panel.view.grid()->tiles())
            QVERIFY(!tile->isFocused());

        // Leaving that tile does not clear it; entering another replaces it.
        panel.hover(2);
        QTRY_COMPARE(panel.view.hovered(), std::optional(posts[2]));
        QVERIFY(panel.view.grid()->tiles()[2]->isFocused());
    }

    void aTabClickForgetsTheHoveredPost_data()
    {
        QTest::addColumn<Tab>("clicked");
        // Both cases matter: the second click changes no tab, yet it has to clear the hovered post
        // just the same.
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

        // The hovered post is cleared by the click itself, before the pointer's leaving is
        // processed, so the checks below need no waiting.
        QTest::mouseClick(panel.view.tabBar()->button(clicked), Qt::LeftButton);
        QCOMPARE(panel.view.selectedTab().tab(), clicked);
        QVERIFY(!panel.view.hovered());
        // With the hovered post forgotten, the hero falls back to the first post of the tab that
        // was clicked.
        QCOMPARE(panel.view.hero()->numberText(),
                 compact(SelectedTab::postsOf(store.posts(), clicked).first().headlineCount()));
        QCOMPARE(panel.view.hero()->headingText(),
                 clicked == Tab::trials ? QStringLiteral("latest trial") : QStringLiteral("latest post"));
    }

    // Looks at the switch twice: right after the click, while number and tiles are still moving,
    // and after the animations have run out.
    void theTabSwitchAnimatesToItsEnd()
    {
        // Real durations are needed here, since an instant animation has no middle to observe. The
        // last line of the test sets them back.
        Animations::setInstant(false);
        Store store(false);
        store.setPosts(Demo::posts());
        PanelView view(store);
        QTest::mouseClick(view.tabBar()->button(Tab::trials), Qt::LeftButton);
        // The state changes at once; the capsule glides into place.
        QCOMPARE(view.selectedTab().tab(), Tab::trials);
        // The hero reports the final number at once, even while its digits are still rolling;
        // numberRolling tells the two stages apart.
        QCOMPARE(view.hero()->numberText(), QStringLiteral("48K"));
        QVERIFY(view.hero()->numberRolling());
        // The old tiles fade out over the new ones, then their picture goes.
        auto* fade = view.findChild<FadeOverlay*>();
        // The window is not shown, so isVisible would be false for every child. isVisibleTo asks
        // whether the overlay would be seen if the panel were.
        QVERIFY(fade && fade->fading() && fade->isVisibleTo(&view));
        // Another change of the store meanwhile does not cut the roll short.
        store.setUsername(QStringLiteral("demo"));
        QVERIFY(view.hero()->numberRolling());
        QTRY_VERIFY(!view.hero()->numberRolling());
        // A finished overlay has to hide itself; left visible, it would lie over the new tiles.
        QTRY_VERIFY(!fade->isVisibleTo(&view));
        QTRY_COMPARE(view.tabBar()->button(Tab::trials)->background(), QColor(Theme::tabSelected));
        // The tab that lost the selection ends fully transparent, not in some colour that merely
        // resembles the background.
        QCOMPARE(view.tabBar()->button(Tab::posted)->background().alpha(), 0);

        // Hovering shows a post at once: only the tab switch rolls.
        view.setHovered(SelectedTab::postsOf(store.posts(), Tab::trials)[1]);
        // Set directly through the view, without a pointer, to show that a change of hovered post
        // replaces the number at once even with animations on.
        QCOMPARE(view.hero()->numberText(), QStringLiteral("23K"));
        QVERIFY(!view.hero()->numberRolling());
        Animations::setInstant(true);
    }

    // Each row names a tab to leave empty and the two messages for it: a short one in the hero and
    // a longer one in place of the tiles.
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
        // The last argument marks a trial. For the "posted" row the single post is therefore a
        // trial, and the other way round, so its 50 000 views would show up at once if the views
        // mixed the tabs.
        store.setPosts({viewPost("x", 5, 50'000, trialsFilled)});
        PanelView view(store);
        // The tab is set on the view's own SelectedTab, without a click; the widgets have to
        // follow that change by themselves.
        view.selectedTab().setTab(tab);

        // No post means nothing to focus on, and the hero then has to fall back to a dash and the
        // tab's message, with no figures and no "Open" button.
        QCOMPARE(view.focus(), std::nullopt);
        QCOMPARE(view.hero()->numberText(), QStringLiteral("–"));
        QCOMPARE(view.hero()->dateLineText(), heroMessage);
        QCOMPARE(view.hero()->rightHeadingText(), QStringLiteral("reach"));
        QVERIFY(view.hero()->engagementStats().isEmpty());
        QVERIFY(!view.hero()->openButton()->isVisibleTo(&view));
        QVERIFY(view.grid()->tiles().isEmpty());
        QCOMPARE(view.grid()->emptyMessage(), gridMessage);
        QCOMPARE(tabLabel(view, tab).last(), QStringLiteral("0"));
        // An empty list gives 0 for sum, median and maximum, counted in likes because no post has
        // views.
        QCOMPARE(view.summaryBar()->totalText(), QStringLiteral("0 likes"));
        QCOMPARE(view.summaryBar()->typicalText(), QStringLiteral("0 typical"));
        QCOMPARE(view.summaryBar()->bestText(), QStringLiteral("0 best"));
        // The message's frame keeps the grid at least 78 high.
        QVERIFY(view.grid()->height() >= 78);
    }

    // The bar works on each post's main number, its views if it has them and its likes otherwise,
    // and shows their sum, median and maximum.
    void summaryBarTotals()
    {
        Store store(false);
        // Values 10, 15 (likes) and 1000, 2000 (views): median 507.5, truncated to 507.
        store.setPosts(
            {viewPost("a", 10), viewPost("b", 15), viewPost("c", 1, 1000), viewPost("d", 1, 2000)});
        PanelView view(store);
        // The sum is 10 + 15 + 1000 + 2000 = 3025, shown as 3.0K. The unit is views although two
        // of the four posts have likes alone.
        QCOMPARE(view.summaryBar()->totalText(), QStringLiteral("3.0K views"));
        QCOMPARE(view.summaryBar()->typicalText(), QStringLiteral("507 typical"));
        QCOMPARE(view.summaryBar()->bestText(), QStringLiteral("2.0K best"));
        // No update time was set on this store, so the age stays empty instead of showing some
        // default.
        QCOMPARE(view.summaryBar()->updatedText(), QString());

        // The same view follows the new posts. Their median is (12 + 13) / 2 = 12.5, cut to 12 and
        // not rounded up, and without views the unit turns to likes.
        store.setPosts({viewPost("a", 12), viewPost("b", 13)});
        QCOMPARE(view.summaryBar()->typicalText(), QStringLiteral("12 typical"));
        QCOMPARE(view.summaryBar()->totalText(), QStringLiteral("25 likes"));
    }

    // Counts at the ends of qint64: sums and the median's whole part hold there instead of
    // wrapping round to the other sign.
    void summaryBarAtTheLimits_data()
    {
        // These bounds are the worst case for the arithmetic: adding 1 to the first or taking 1
        // from the second already leaves the range.
        constexpr qint64 most = std::numeric_limits<qint64>::max();
        constexpr qint64 least = std::numeric_limits<qint64>::min();
        QTest::addColumn<QList<Post>>("posts");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("typical");
        QTest::addColumn<QString>("best");
        // The largest count is a little over 9 223 372 036 854.77 million; large positive numbers
        // are shown without decimals and this one rounds up to end in 855.
        QTest::newRow("one largest") << QList<Post>{viewPost("a", most)} << "9223372036855M likes"
                                     << "9223372036855M typical"
                                     << "9223372036855M best";
        // The true sum is about twice the range. It has to stay at the largest value, where
        // wrapping round would give -2; the median of two equal values must not overflow on the
        // way either.
        QTest::newRow("two largest") << QList<Post>{viewPost("a", most), viewPost("b", most)}
                                     << "9223372036855M likes"
                                     << "9223372036855M typical"
                                     << "9223372036855M best";
        // After the sum has reached the top, a negative count follows. Wrapping arithmetic would
        // end at -7; the median is the middle one of -5 and the two largest values.
        QTest::newRow("past the top and back")
            << QList<Post>{viewPost("a", most), viewPost("b", most), viewPost("c", -5)}
            << "9223372036855M likes"
            << "9223372036855M typical"
            << "9223372036855M best";
        // The same three counts with the negative one first, so that the result is seen not to
        // depend on the order of adding.
        QTest::newRow("back first") << QList<Post>{viewPost("c", -5), viewPost("a", most),
                                                   viewPost("b", most)}
                                    << "9223372036855M likes"
                                    << "9223372036855M typical"
                                    << "9223372036855M best";
        // Wrapping would turn this sum into 0. Negative numbers keep one decimal in the short
        // form, which is why the text ends in 854.8M.
        QTest::newRow("two smallest")
            << QList<Post>{viewPost("a", least), viewPost("b", least)} << "-9223372036854.8M likes"
            << "-9223372036854.8M typical"
            << "-9223372036854.8M best";
        // The two ends add up to exactly -1, with no overflow. Their median is -0.5, whose whole
        // part is 0.
        QTest::newRow("both ends") << QList<Post>{viewPost("a", most), viewPost("b", least)} << "-1 likes"
                                   << "0 typical"
                                   << "9223372036855M best";
    }

    void summaryBarAtTheLimits()
    {
        QFETCH(QList<Post>, posts);
        QFETCH(QString, total);
        QFETCH(QString, typical);
        QFETCH(QString, best);
        Store store(false);
        store.setPosts(posts);
        // The counts take the whole way from the store through the statistics to the bar's texts,
        // so a wrong step at any point of it shows here.
        PanelView view(store);
        QCOMPARE(view.summaryBar()->totalText(), total);
        QCOMPARE(view.summaryBar()->typicalText(), typical);
        QCOMPARE(view.summaryBar()->bestText(), best);
    }

    // However long the numbers, the texts of the bar keep apart and on the bar; short ones are
    // drawn whole.
    void summaryBarTextsNeverOverlap_data()
    {
        constexpr qint64 most = std::numeric_limits<qint64>::max();
        constexpr qint64 least = std::numeric_limits<qint64>::min();
        QTest::addColumn<QList<Post>>("posts");
        QTest::addColumn<bool>("whole");
        QTest::newRow("demo") << Demo::posts() << true;
        QTest::newRow("largest") << QList<Post>{viewPost("a", 1, most), viewPost("b", 1, most)} << false;
        QTest::newRow("smallest") << QList<Post>{viewPost("a", 1, least), viewPost("b", 1, least)} << false;
        // Sum and median are at the lower end and the maximum is at the upper, so the long texts
        // come with and without a minus sign in one bar.
        QTest::newRow("mixed") << QList<Post>{viewPost("a", 1, least), viewPost("b", 1, most),
                                              viewPost("c", 1, least)}
                               << false;
    }

    void summaryBarTextsNeverOverlap()
    {
        QFETCH(QList<Post>, posts);
        QFETCH(bool, whole);
        // The age is written in the default locale, and another test may have left a different one
        // behind.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // Holds the clock still, so "five minutes ago" stays five minutes however long the test
        // takes. The object has to live until the last text is read.
        const TestSupport::FixedClock clock;
        Store store(false);
        store.setPosts(posts);
        store.setLastUpdated(clock.time().addSecs(-5 * 60));
        PanelView view(store);
        view.resize(view.sizeHint());
        const SummaryBar& bar = *view.summaryBar();
        // The layout the bar paints from: each text with its box, already shortened where room is
        // missing. The bar's other getters give the full texts to compare with.
        const QList<SummaryBar::PlacedText> placed = bar.placedTexts();
        // Sum, median, maximum and age, in this order; full below lists them the same way so that
        // the indexes match.
        QCOMPARE(placed.size(), 4);
        const QStringList full = {bar.totalText(), bar.typicalText(), bar.bestText(), bar.updatedText()};
        // The width of the small symbol that goes before a text, taken at the size the bar uses
        // for its letters.
        const double symbol = Theme::symbolBox(Theme::scaled(7));
        QVERIFY(placed.first().box.left() > 0);
        // The hundredth allows for rounding in floating-point widths, here and where the text is
        // measured against its box.
        QVERIFY(placed.last().box.right() <= bar.width() + 0.01);
        for (qsizetype i = 0; i < placed.size(); ++i) {
            const QString& text = placed[i].text;
            // Measures the placed text in the bar's font. A box that is narrower than its text
            // would mean that the drawing runs out of it, even if the boxes themselves keep apart.
            QVERIFY2(
                QFontMetricsF(Theme::font(Theme::scaled(7), Theme::Weight::medium)).horizontalAdvance(text) <=
                    placed[i].box.width() + 0.01,
                qPrintable(text));
            // Demo numbers have room and have to appear unchanged. The extreme ones may be
            // shortened, but not down to nothing.
            if (whole)
                QCOMPARE(text, full[i]);
            else
                QVERIFY2(!text.isEmpty(), qPrintable(full[i]));
            // Each group's symbol sits between the texts.
            if (i > 0)
                QVERIFY2(placed[i - 1].box.right() + symbol < placed[i].box.left(), qPrintable(text));
        }
        if (!whole)
            QVERIFY(placed[0].text.contains(u'…'));
        // The age is short: never the one cut.
        QCOMPARE(placed.last().text, bar.updatedText());
        // Painting reads the same layout.
        QVERIFY(!renderWidget(view, 2).isNull());
    }

    // The hero's numbers give way inside their own column rather than run into the other.
    void heroNumbersKeepToTheirColumns()
    {
        // The largest views fill the left column and the smallest reach, with its minus sign, the
        // right one, so both have to be shortened at the same time.
        Post huge = viewPost("a", 1, std::numeric_limits<qint64>::max());
        huge.reach = std::numeric_limits<qint64>::min();
        Store store(false);
        store.setPosts({huge});
        PanelView view(store);
        const Hero& hero = *view.hero();
        // The hero is split into two equal halves, and a text is held to the half it starts in.
        const double column = Theme::contentWidth / 2;
        const QFontMetricsF number(Theme::font(Theme::scaled(32), Theme::Weight::semibold));
        const QFontMetricsF unit(Theme::font(Theme::scaled(11), Theme::Weight::semibold));
        QVERIFY2(hero.numberText().endsWith(u'…'), qPrintable(hero.numberText()));
        // The number and its unit stand side by side in the left column, so their widths are added
        // before the comparison. The fonts above repeat the sizes the hero draws these texts in.
        QVERIFY(number.horizontalAdvance(hero.numberText()) + unit.horizontalAdvance(hero.unitText()) <
                column);
        const QFontMetricsF value(Theme::font(Theme::scaled(20), Theme::Weight::semibold));
        QVERIFY2(hero.valueText().endsWith(u'…'), qPrintable(hero.valueText()));
        QVERIFY(value.horizontalAdvance(hero.valueText()) < column);

        // The shortening is worked out anew for each post: a number that fits comes back whole in
        // the same hero.
        store.setPosts({viewPost("a", 1, 48'200)});
        QCOMPARE(hero.numberText(), QStringLiteral("48K"));
    }

    // The expected text comes from the same formatting function, with the same fixed "now". The
    // check for a 5 is added because two equally wrong or empty texts would also be equal.
    void theAgeOfTheData()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        const TestSupport::FixedClock clock;
        const QDateTime now = clock.time();
        Store store(false);
        store.setPosts(Demo::posts());
        // Three hundred seconds before the fixed time, which is the age the bar has to put into
        // words.
        store.setLastUpdated(now.addSecs(-5 * 60));
        PanelView view(store);
        QCOMPARE(view.summaryBar()->updatedText(), LocaleText::relative(now.addSecs(-300), now));
        QVERIFY2(view.summaryBar()->updatedText().contains(u'5'),
                 qPrintable(view.summaryBar()->updatedText()));
    }

    // Right after a refresh the bar says so, not "in 0s".
    void theAgeRightAfterARefresh()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        const TestSupport::FixedClock clock;
        Store store(false);
        store.setPosts(Demo::posts());
        // An update at exactly the fixed time gives an age of 0 seconds, the value for which a
        // relative form would read oddly.
        store.setLastUpdated(clock.time());
        PanelView view(store);
        QCOMPARE(view.summaryBar()->updatedText(), QStringLiteral("now"));
    }

    // Under Arabic the date keeps its own direction and the line the panel's: date first, the
    // multiple after it, each whole, in one digit system.
    void aRightToLeftDateLine()
    {
        // Egypt's Arabic locale brings month names in Arabic script and, in Qt, Arabic-Indic
        // digits, so it exercises both the direction of the text and the choice of digits.
        QLocale::setDefault(QLocale(QLocale::Arabic, QLocale::Egypt));
        // The guard also runs when a check fails and returns early; otherwise the tests after this
        // one would go on in Arabic.
        const auto restore =
            qScopeGuard([] { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); });
        Store store(false);
        // The median of 3000 and 1000 views is 2000, so the first post stands at 3000 / 2000 = 1.5
        // times it. This is the multiple looked for below.
        store.setPosts({viewPost("a", 1, 3000), viewPost("b", 1, 1000)});
        PanelView view(store);
        view.resize(view.sizeHint());
        const QString line = view.hero()->dateLineText();
        // Formats the date the same way as the hero, to find where it stands inside the line.
        const QString date = LocaleText::postDate(store.posts().first().timestamp, Clock::now());
        // U+0627 is the letter alef. Finding it proves that the locale took effect; without that
        // the direction checks would pass on an English date.
        QVERIFY2(date.contains(QChar(0x0627)), qPrintable(date)); // in Arabic script
        // U+0660 to U+0669 are the Arabic-Indic digits. The multiple is written with Western ones,
        // and mixing both systems in one line is what this loop rules out.
        for (const QChar c : line)
            QVERIFY2(c < QChar(0x0660) || c > QChar(0x0669), qPrintable(line)); // no Arabic-Indic digits

        // Laid out as the hero draws it, the date stands left of the multiple, and "1.5×" reads
        // left to right in one piece.
        QTextLayout layout(line, Theme::font(Theme::scaled(7.5)));
        layout.beginLayout();
        // One line of 10 000 units, far wider than the text, so nothing wraps and all positions
        // refer to the same line.
        QTextLine text = layout.createLine();
        text.setLineWidth(10'000);
        layout.endLayout();
        // The position in the string is the logical order; where the character ends up on screen
        // is asked from the laid-out line next.
        const qsizetype multiple = line.indexOf(QStringLiteral("1.5×"));
        QVERIFY(multiple > 0);
        const double multipleLeft = text.cursorToX(int(multiple));
        // cursorToX gives the horizontal place of a character after reordering, so the smaller
        // value is the one further left on screen.
        QVERIFY2(text.cursorToX(int(line.indexOf(date))) < multipleLeft, qPrintable(line));
        // Three characters on from the "1" stands the "×". It has to be further right than the
        // "1", which fails if the piece is reversed.
        QVERIFY(text.cursorToX(int(multiple + 3)) > text.cursorToX(int(multiple)));

        const QImage image = renderWidget(view, 2);
        // With the variable set, the picture is also written to that folder for a person to look
        // at; it has no effect on the result.
        if (!qEnvironmentVariableIsEmpty("TALLYWICK_PNG_DIR"))
            image.save(qEnvironmentVariable("TALLYWICK_PNG_DIR") + "/rtl-date-line.png");
    }

    void theDateLineEndsWithTheMultiple()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        Store store(false);
        // Views of 3000 over a median of 2000 make the 1.5 in the expected line.
        store.setPosts({viewPost("a", 1, 3000), viewPost("b", 1, 1000)});
        PanelView view(store);
        // The invisible characters are part of the text. U+200E sets the direction of the line to
        // left to right; U+2068 and U+2069 open and close an isolate round the date and round the
        // multiple, so neither can reorder the other.
        QCOMPARE(view.hero()->dateLineText(),
                 QStringLiteral("\u200E\u2068Monday, Jan 5\u2069 · \u20681.5× typical\u2069"));
        QCOMPARE(view.hero()->unitText(), QStringLiteral("views"));
    }

    void multipleText_data()
    {
        QTest::addColumn<qint64>("value");
        QTest::addColumn<double>("median");
        QTest::addColumn<QString>("text");
        // A median of 0 gives the neutral multiple 1.0 instead of a division by zero.
        QTest::newRow("no median") << qint64(500) << 0.0 << "1.0× typical";
        QTest::newRow("2.34") << qint64(234) << 100.0 << "2.3× typical";
        QTest::newRow("0.38") << qint64(38) << 100.0 << "0.4× typical";
        // Below 10 the text has one rounded decimal, so 9.96 becomes "10.0"; an exact 10 has
        // already passed to the form without decimals, in the next row.
        QTest::newRow("9.96") << qint64(996) << 100.0 << "10.0× typical";
        QTest::newRow("exactly 10") << qint64(1000) << 100.0 << "10× typical";
        // From 10 on the decimals are cut off, not rounded: 1270 / 100 = 12.7 is shown as 12.
        QTest::newRow("12.7 truncates") << qint64(1270) << 100.0 << "12× typical";
    }

    void multipleText()
    {
        QFETCH(qint64, value);
        QFETCH(double, median);
        QFETCH(QString, text);
        const Post post = viewPost("p", value);
        // Goes through both steps the hero uses, first the division by the median and then the
        // wording.
        QCOMPARE(Multiples::typical(PostFigures::multiple(post, median)), text);
    }

    void dotColor_data()
    {
        QTest::addColumn<qint64>("value");
        QTest::addColumn<double>("median");
        QTest::addColumn<QColor>("colour");
        // The thresholds are tested on both sides: 1.5 itself is already green and 1.49 is not,
        // while 0.5 itself is still blue and 0.49 is red.
        QTest::newRow("1.5× is green") << qint64(150) << 100.0 << QColor(Theme::green);
        QTest::newRow("just under 1.5× is blue") << qint64(149) << 100.0 << QColor(Theme::blue);
        QTest::newRow("0.5× is blue") << qint64(50) << 100.0 << QColor(Theme::blue);
        QTest::newRow("under 0.5× is red") << qint64(49) << 100.0 << QColor(Theme::red);
        // Zero over a median of zero counts as a multiple of 1, which lies in the blue middle,
        // rather than as a poor result.
        QTest::newRow("no median is blue") << qint64(0) << 0.0 << QColor(Theme::blue);
    }

    void dotColor()
    {
        QFETCH(qint64, value);
        QFETCH(double, median);
        QFETCH(QColor, colour);
        QCOMPARE(PostFigures::dotColor(viewPost("p", value), median), colour);
    }

    void skipColor_data()
    {
        // Both rates are optional, since a post may lack one and a set of posts may have no
        // median. The last three rows cover the cases in which the two cannot be compared.
        QTest::addColumn<std::optional<double>>("skipRate");
        QTest::addColumn<std::optional<double>>("medianSkip");
        QTest::addColumn<QColor>("colour");
        // The post's main number is 3× the median, so the fallback is green.
        QTest::newRow("0.85× the median skip is green")
            << std::optional(34.0) << std::optional(40.0) << QColor(Theme::green);
        // A high skip rate is bad, so the colours run opposite to those of the views: 46 / 40 =
        // 1.15 is red, and 34 / 40 = 0.85 in the row above is green. Both limits belong to the
        // coloured side.
        QTest::newRow("1.15× the median skip is red")
            << std::optional(46.0) << std::optional(40.0) << QColor(Theme::red);
        QTest::newRow("between is blue") << std::optional(40.0) << std::optional(40.0) << QColor(Theme::blue);
        QTest::newRow("no skip rate falls back")
            << std::optional<double>() << std::optional(40.0) << QColor(Theme::green);
        // A rate of 90 compared with any usual median would be red. Green shows that the post's
        // main number decides here.
        QTest::newRow("no median skip falls back")
            << std::optional(90.0) << std::optional<double>() << QColor(Theme::green);
        // A median of 0 would make the ratio a division by zero, so it is treated like a missing
        // one.
        QTest::newRow("a median skip of 0 falls back")
            << std::optional(90.0) << std::optional(0.0) << QColor(Theme::green);
    }

    void skipColor()
    {
        QFETCH(std::optional<double>, skipRate);
        QFETCH(std::optional<double>, medianSkip);
        QFETCH(QColor, colour);
        Post post = viewPost("p", 300);
        post.skipRate = skipRate;
        // The second argument is the median of the main numbers: 300 / 100 = 3 gives the green of
        // the fallback rows.
        QCOMPARE(PostFigures::skipColor(post, 100.0, medianSkip), colour);
    }

    void tileBadge_data()
    {
        QTest::addColumn<double>("multiple");
        QTest::addColumn<QString>("text"); // empty: no badge
        QTest::addColumn<QColor>("dot");
        // A badge marks unusual posts: it appears from 1.5 upwards and below 0.5. The rows around
        // these limits fix which side each limit belongs to.
        QTest::newRow("1.5") << 1.5 << "1.5×" << QColor(Theme::green);
        QTest::newRow("1.49") << 1.49 << "" << QColor();
        QTest::newRow("0.5") << 0.5 << "" << QColor();
        // The text rounds to 0.5 while the decision uses the exact 0.49, so the badge is there and
        // red although 0.5 itself has none.
        QTest::newRow("0.49") << 0.49 << "0.5×" << QColor(Theme::red);
        QTest::newRow("9.96") << 9.96 << "10.0×" << QColor(Theme::green);
        QTest::newRow("10") << 10.0 << "10×" << QColor(Theme::green);
        QTest::newRow("12.7") << 12.7 << "12×" << QColor(Theme::green);
        QTest::newRow("no median") << 1.0 << "" << QColor();
        // Cut like the other multiples from 10 on, so 999.9 stays at 999; from 1000 the badge
        // changes to "999+" to keep its width bounded.
        QTest::newRow("999.9") << 999.9 << "999×" << QColor(Theme::green);
        QTest::newRow("1000") << 1000.0 << "999+×" << QColor(Theme::green);
        QTest::newRow("1084") << 1084.0 << "999+×" << QColor(Theme::green);
        // This is 2 to the power of 64, what the largest count comes to when divided by a median
        // of 0.5. It no longer fits a 64-bit integer, so the text must not be made by converting
        // it to one.
        QTest::newRow("largest count over a median of 0.5")
            << 1.8446744073709552e19 << "999+×" << QColor(Theme::green);
        // Negative multiples lie below 0.5 and so have a red badge. They keep a decimal even
        // beyond -10, because the form without decimals starts at plus 10, and from -1000 they are
        // bounded as well.
        QTest::newRow("negative") << -3.0 << "-3.0×" << QColor(Theme::red);
        QTest::newRow("negative 12.7") << -12.7 << "-12.7×" << QColor(Theme::red);
        QTest::newRow("negative 999.9") << -999.9 << "-999.9×" << QColor(Theme::red);
        QTest::newRow("negative 1000") << -1000.0 << "-999+×" << QColor(Theme::red);
        QTest::newRow("smallest count") << -1.8446744073709552e19 << "-999+×" << QColor(Theme::red);
    }

    void tileBadge()
    {
        QFETCH(double, multiple);
        QFETCH(QString, text);
        QFETCH(QColor, dot);
        Tile tile;
        // The braces hold the multiple and the last argument is whether the tile has the focus
        // ring. The null picture leaves the plain dark face.
        tile.setContent(viewPost("p", 1), QImage(), {multiple}, false);
        QCOMPARE(tile.badgeText(), text);
        // Rows without a badge carry an invalid colour, as there is no dot whose colour could be
        // compared.
        if (!text.isEmpty())
            QCOMPARE(PostFigures::badgeDotColor(multiple), dot);
    }

    // Whatever the counts, every badge stays inside its tile, in the panel as laid out.
    void badgesStayOnTheirTiles()
    {
        constexpr qint64 most = std::numeric_limits<qint64>::max();
        constexpr qint64 least = std::numeric_limits<qint64>::min();
        Store store(false);
        // Median 1: multiples from -9.2e18 to 9.2e18.
        store.setPosts({viewPost("a", 1, most), viewPost("b", 1, 1), viewPost("c", 1, 1),
                        viewPost("d", 1, least), viewPost("e", 1, 999'900), viewPost("f", 1, -999'900),
                        viewPost("g", 1, 1084), viewPost("h", 1, 1)});
        PanelView view(store);
        renderWidget(view, 2); // lays the tiles out at their real size
        QCOMPARE(view.selectedTab().median(), 1.0);
        QStringList texts;
        // The tiles come in the order the posts were given, which is what the list of expected
        // texts after the loop relies on.
        for (Tile* tile : view.grid()->tiles()) {
            texts.append(tile->badgeText());
            if (tile->badgeText().isEmpty())
                continue;
            const QRectF badge = tile->badgeRect();
            // The tile's own rectangle starts at 0, 0, the same coordinates the badge's box is
            // given in.
            QVERIFY2(QRectF(tile->rect()).contains(badge), qPrintable(tile->badgeText()));
            // In its corner: clear of the number in the opposite one.
            QVERIFY2(badge.left() > tile->width() / 3.0, qPrintable(tile->badgeText()));
        }
        // Besides the texts themselves this confirms that badges were really examined: five of the
        // eight tiles have one, with both signs among them. The posts at exactly the median have
        // none.
        QCOMPARE(texts, (QStringList{"999+×", "", "", "-999+×", "999+×", "-999+×", "999+×", ""}));
    }

    // The sorted values 0, 0 and 5 have the median 0. Even the post with 5 gets a multiple of 1,
    // hence no badge and the blue status colour.
    void aMedianOfZeroMakesEveryMultipleOne()
    {
        Store store(false);
        store.setPosts({viewPost("a", 0), viewPost("b", 0), viewPost("c", 5)});
        PanelView view(store);
        QCOMPARE(view.selectedTab().median(), 0.0);
        for (Tile* tile : view.grid()->tiles()) {
            QCOMPARE(tile->multiple(), 1.0);
            QCOMPARE(tile->badgeText(), QString());
        }
        // The character before the number is the opening isolate that the date line puts round the
        // multiple.
        QVERIFY(view.hero()->dateLineText().contains(QStringLiteral(" · \u20681.0× typical")));
        QCOMPARE(view.hero()->statusColour(), QColor(Theme::blue));
    }

    // Saves and shares are optional, and each is left out on its own when it is missing, while
    // likes and comments are there in all three rows. The symbols are listed in the order they
    // appear.
    void engagementLine_data()
    {
        QTest::addColumn<std::optional<qint64>>("saves");
        QTest::addColumn<std::optional<qint64>>("shares");
        QTest::addColumn<QStringList>("symbols");
        QTest::newRow("all four") << std::optional<qint64>(90) << std::optional<qint64>(14'000)
                                  << QStringList{"heart.fill", "bubble.right.fill", "bookmark.fill",
                                                 "paperplane.fill"};
        QTest::newRow("without saves and shares") << std::optional<qint64>() << std::optional<qint64>()
                                                  << QStringList{"heart.fill", "bubble.right.fill"};
        QTest::newRow("shares only") << std::optional<qint64>() << std::optional<qint64>(3)
                                     << QStringList{"heart.fill", "bubble.right.fill", "paperplane.fill"};
    }

    void engagementLine()
    {
        QFETCH(std::optional<qint64>, saves);
        QFETCH(std::optional<qint64>, shares);
        QFETCH(QStringList, symbols);
        Post post = viewPost("p", 1234);
        post.comments = 56;
        post.saves = saves;
        post.shares = shares;
        Store store(false);
        store.setPosts({post});
        PanelView view(store);
        // Each entry pairs a symbol's name with its formatted count.
        const auto stats = view.hero()->engagementStats();
        QStringList shown;
        for (const auto& stat : stats)
            shown.append(stat.first);
        // Comparing the lists first also makes sure that the two entries read by index below
        // exist.
        QCOMPARE(shown, symbols);
        QCOMPARE(stats[0].second, QStringLiteral("1.2K"));
        QCOMPARE(stats[1].second, QStringLiteral("56"));
        // Without views the unit is likes and reach falls back to its dash.
        QCOMPARE(view.hero()->unitText(), QStringLiteral("likes"));
        QCOMPARE(view.hero()->valueText(), QStringLiteral("–"));
        QCOMPARE(view.hero()->valueUnitText(), QStringLiteral("accounts"));
        // A name without a drawing would leave a gap in the line, so the symbols are also looked
        // up in the theme.
        for (const QString& symbol : symbols)
            QVERIFY2(Theme::hasSymbol(symbol), qPrintable(symbol));
    }

    // Lists the symbols by name because a missing one would otherwise go unnoticed until someone
    // looked at the picture.
    void everySymbolLoads()
    {
        for (const char* name :
             {"chart.bar.fill", "xmark", "ellipsis", "play.rectangle.fill", "heart.fill", "bubble.right.fill",
              "bookmark.fill", "paperplane.fill", "flame.fill", "clock"})
            QVERIFY2(Theme::hasSymbol(QString::fromLatin1(name)), name);
        // An unknown name has to be refused; a check that says yes to everything would let the
        // loop above pass.
        QVERIFY(!Theme::hasSymbol(QStringLiteral("star.fill")));
    }

    void symbolImageIsOneColourOnClear()
    {
        // The speech bubble is the mirrored one: its tail must end up on the right.
        const QImage bubble = Theme::symbolImage(QStringLiteral("bubble.right.fill"), 40, Theme::trayTint)
                                  .convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(bubble.size(), QSize(40, 40));
        int left = 0;
        int right = 0;
        for (int y = 0; y < bubble.height(); ++y) {
            for (int x = 0; x < bubble.width(); ++x) {
                // Just the fully opaque pixels have their colour compared, since rounding at the
                // soft edges can shift a channel slightly.
                const QColor pixel = bubble.pixelColor(x, y);
                if (pixel.alpha() == 255)
                    QCOMPARE(pixel.rgb(), QColor(Theme::trayTint).rgb());
                // The lowest ten of the forty rows hold the tail. The conditional picks one of the
                // two counters by half, and the increment applies to that counter itself.
                if (y >= 30 && pixel.alpha() > 0)
                    ++(x < 20 ? left : right);
            }
        }
        QVERIFY2(right > left, qPrintable(QStringLiteral("%1 left, %2 right").arg(left).arg(right)));
        // An unknown name and a size of 0 both give a null image, which callers can test for.
        QVERIFY(Theme::symbolImage(QStringLiteral("star.fill"), 40, Theme::white).isNull());
        QVERIFY(Theme::symbolImage(QStringLiteral("clock"), 0, Theme::white).isNull());
    }

    void mixGoesAllTheWayIncludingAlpha_data()
    {
        QTest::addColumn<double>("t");
        QTest::addColumn<QColor>("expected");
        QTest::newRow("start") << 0.0 << QColor(Theme::tabSelectedClear);
        QTest::newRow("end") << 1.0 << QColor(Theme::tabSelected);
        // The clear colour has the same grey as the solid one, so the channels stay at 0.16 and
        // just the alpha moves to 0.5. Mixing from transparent black would darken the capsule on
        // the way.
        QTest::newRow("halfway fades in") << 0.5 << QColor::fromRgbF(0.16f, 0.16f, 0.16f, 0.5f);
    }

    void mixGoesAllTheWayIncludingAlpha()
    {
        QFETCH(double, t);
        QFETCH(QColor, expected);
        const QColor mixed = Theme::mix(Theme::tabSelectedClear, Theme::tabSelected, t);
        // Compared as 8-bit values, the precision in which the colours are painted, so tiny
        // floating-point differences do not count.
        QCOMPARE(mixed.rgba(), expected.rgba());
    }

    void demoGradientWrapsRoundTheHueCircle()
    {
        // The end hue lies 0.12 further round the circle: 0.95 + 0.12 = 1.07 wraps to 0.07, and
        // 0.5 goes to 0.62 without wrapping. Rounding to hundredths keeps floating-point noise out
        // of the comparison.
        QCOMPARE(qRound(PostFigures::demoEndHue(0.95) * 100), 7);
        QCOMPARE(qRound(PostFigures::demoEndHue(0.5) * 100), 62);

        Post post = viewPost("p", 1);
        post.demoHue = 0.95;
        Tile tile;
        tile.setContent(post, QImage(16, 16, QImage::Format_RGB32), {1.0},
                        false); // a picture does not replace it
        // Gives the unparented tile a panel-like 4:5 shape. The two probes sit 6 units in from
        // opposite corners, clear of the rounding.
        tile.resize(80, 100);
        const QImage image = renderWidget(tile, 2);
        // Top left near hue 0.95; bottom right past the shade still near hue 0.07.
        const QColor start = pixelAt(image, QPointF(6, 6));
        const QColor end = pixelAt(image, QPointF(74, 94));
        QVERIFY2(std::abs(start.hueF() - 0.95) < 0.03, qPrintable(QString::number(start.hueF())));
        QVERIFY2(std::abs(end.hueF() - 0.07) < 0.03, qPrintable(QString::number(end.hueF())));
    }

    void tileCornersAndPicture()
    {
        // 48 200 views become the tile's number, and the skip rate of 34.6 below is rounded to a
        // whole 35 percent.
        Post post = viewPost("p", 10, 48'200);
        post.skipRate = 34.6;
        Tile tile;
        QImage picture(40, 20, QImage::Format_RGB32); // wider than 4:5: fills the height
        picture.fill(QColor(200, 30, 30));
        tile.setContent(post, picture, {1.0}, false);
        tile.resize(80, 100);
        QCOMPARE(tile.numberText(), QStringLiteral("48K"));
        QCOMPARE(tile.skipText(), QStringLiteral("35% skip"));
        const QImage image = renderWidget(tile, 2);
        // Forty units across and ten down is on the picture and away from the tile's texts. Scaled
        // to the full height of 100, the picture is 200 wide, so it covers this point with its
        // sides cut off.
        QVERIFY(near(pixelAt(image, QPointF(40, 10)), QColor(200, 30, 30)));
        // The corner is cut round.
        QCOMPARE(pixelAt(image, QPointF(0.2, 0.2)).alpha(), 0);

        // No picture: the dark face.
        tile.setContent(viewPost("q", 1), QImage(), {1.0}, false);
        QVERIFY(near(pixelAt(renderWidget(tile, 2), QPointF(40, 10)), QColor(Theme::tile)));
    }

    void theFocusRingSitsInsideTheEdge()
    {
        Tile tile;
        tile.setContent(viewPost("q", 1), QImage(), {1.0}, false);
        tile.resize(80, 100);
        // Three quarters of a unit below the top edge, half-way across: at two pixels per unit
        // this falls in the second row of pixels, inside the tile and on its ring.
        const QPointF onRing(40, 0.75);
        // The same point without the ring shows the plain face, so the bright colour after the
        // next call can come from the ring alone.
        QVERIFY(near(pixelAt(renderWidget(tile, 2), onRing), QColor(Theme::tile)));
        tile.setContent(viewPost("q", 1), QImage(), {1.0}, true);
        const QColor ring = pixelAt(renderWidget(tile, 2), onRing);
        QVERIFY2(ring.lightness() > 180, qPrintable(ring.name()));
        // The ring is drawn within the tile and takes no space, so hovering does not shift the
        // grid.
        QCOMPARE(tile.size(), QSize(80, 100));
    }

    void aTileClickOpensThePost()
    {
        Store store(false);
        Post linked = viewPost("a", 10);
        linked.permalink = QUrl("https://www.instagram.com/p/abc/");
        store.setPosts({linked, viewPost("b", 5)});
        PanelView view(store);
        // The tile without a link goes first, while the list is still empty, so an unwanted
        // opening could not hide behind a wanted one.
        QTest::mouseClick(view.grid()->tiles()[1], Qt::LeftButton);
        QVERIFY(m_opened.isEmpty());
        QTest::mouseClick(view.grid()->tiles()[0], Qt::LeftButton);
        QCOMPARE(m_opened, (QList<QUrl>{*linked.permalink}));

        // "Open" opens the focused post, and nothing without a permalink.
        QTest::mouseClick(view.hero()->openButton(), Qt::LeftButton);
        QCOMPARE(m_opened.size(), 2);
        // The button still works on the post now in focus: once that post has no link, the same
        // click adds nothing to the list.
        store.setPosts({viewPost("b", 5)});
        QTest::mouseClick(view.hero()->openButton(), Qt::LeftButton);
        QCOMPARE(m_opened.size(), 2);
    }

    // Links come from the server: only Instagram's own web pages go to the browser.
    void onlyInstagramLinksOpen_data()
    {
        // Read together, the rows give the rule: https, one of the site's two host names in full,
        // the standard port or none, and no user name in front. Whatever misses one of these stays
        // closed.
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("opens");
        QTest::newRow("post") << "https://www.instagram.com/p/abc/" << true;
        QTest::newRow("bare host") << "https://instagram.com/reel/xyz/" << true;
        // Scheme and host do not depend on case, and QUrl lowers both when it parses the link, so
        // capitals make no difference.
        QTest::newRow("capitals") << "HTTPS://WWW.INSTAGRAM.COM/p/abc/" << true;
        QTest::newRow("explicit port 443") << "https://www.instagram.com:443/p/abc/" << true;
        QTest::newRow("javascript") << "javascript:alert(document.cookie)" << false;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("executable") << "file:///tmp/run.sh" << false;
        // A familiar host is not enough when the scheme is wrong; here it would name a machine in
        // a file path.
        QTest::newRow("file on the host") << "file://www.instagram.com/etc/passwd" << false;
        QTest::newRow("smb") << "smb://10.0.0.1/share/x.desktop" << false;
        QTest::newRow("own scheme") << "tallywick:#state=s&token=IGQ" << false;
        QTest::newRow("ssh") << "ssh://attacker@host" << false;
        QTest::newRow("local service") << "http://127.0.0.1:631/admin" << false;
        QTest::newRow("plain http") << "http://www.instagram.com/p/abc/" << false;
        QTest::newRow("other port") << "https://www.instagram.com:8443/p/abc/" << false;
        // The next two rows rule out a test by suffix or prefix: the host has to match as a whole,
        // with nothing attached at either end.
        QTest::newRow("name inside another") << "https://evilinstagram.com/p/abc/" << false;
        QTest::newRow("name as a subdomain") << "https://instagram.com.example.net/p/" << false;
        // What stands before the "@" is a user name; the host of this link is the part behind it.
        QTest::newRow("name as a user") << "https://www.instagram.com@example.net/p/" << false;
        QTest::newRow("user info") << "https://me:pw@www.instagram.com/p/abc/" << false;
        // The letter U+0430 is the Cyrillic one that looks like a Latin "a", so this is a
        // different host despite its appearance.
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
        // The tile and the "Open" button are two ways to the same post. Both are tried, so an
        // accepted link is listed twice and a refused one not at all.
        QTest::mouseClick(view.grid()->tiles()[0], Qt::LeftButton);
        QTest::mouseClick(view.hero()->openButton(), Qt::LeftButton);
        QCOMPARE(m_opened, opens ? (QList<QUrl>{QUrl(link), QUrl(link)}) : QList<QUrl>{});
    }

    // The sign-in page of the relay is no post: it still opens, also over plain http on loopback.
    void otherLinksStillOpenThroughOpenUrl()
    {
        // The restriction applies to links of posts. openUrl itself passes this plain http address
        // on, although the table above refuses such a one for a post.
        QVERIFY(DesktopServices::openUrl(QUrl("http://127.0.0.1:8080/login?state=s")));
        QCOMPARE(m_opened, (QList<QUrl>{QUrl("http://127.0.0.1:8080/login?state=s")}));
    }

    void theMenu()
    {
        Store store(false);
        store.setPosts(Demo::posts());
        PanelView view(store);
        QMenu* menu = view.topBar()->menu();
        // The actions are flattened into a list of texts, a bar for each separator, so one
        // comparison covers wording, order and grouping.
        QStringList texts;
        for (QAction* action : menu->actions())
            texts.append(action->isSeparator() ? QStringLiteral("|") : action->text());
        QCOMPARE(texts, (QStringList{"Refresh now", "Settings…", "|", "Quit Tallywick"}));

        // Triggered directly, without opening the menu; index 1 is "Settings…" in the list just
        // checked.
        menu->actions()[1]->trigger();
        QVERIFY(view.showSettings());
        QVERIFY(view.settingsView());
        QVERIFY(!view.hero()->isVisibleTo(&view));
        QVERIFY(view.topBar()->closeButton()->isVisibleTo(&view));
        // The × takes the place of the menu button: one of the two is shown at a time.
        QVERIFY(!view.topBar()->menuButton()->isVisibleTo(&view));

        QTest::mouseClick(view.topBar()->closeButton(), Qt::LeftButton);
        QVERIFY(!view.showSettings());
        // Closing does not just hide the page: the view gives it up, and settingsView returns null
        // until it is opened again.
        QVERIFY(!view.settingsView());
        QVERIFY(view.hero()->isVisibleTo(&view));

        // "Refresh now" runs the store's refresh: without a token, the demo data arrives.
        menu->actions()[0]->trigger();
        // The refresh finishes later, through the event loop. The demo account's name is the sign
        // that its data has come.
        QTRY_COMPARE(store.username(), QStringLiteral("demo"));
    }

    // The settings page replaces the grid for a while. Coming back has to show the trials again,
    // not the default tab.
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

    void theDemoCaptionOpensTheSettings()
    {
        Store store(false);
        store.setPosts(Demo::posts());
        PanelView view(store);
        // The caption's place is known after a layout, so the view gets its real size before
        // captionRect is used.
        view.resize(view.sizeHint());
        QCOMPARE(view.topBar()->captionText(), QStringLiteral("demo data · log in with instagram"));
        // The caption is painted by the top bar and is no widget of its own, so the click goes to
        // the bar at the caption's centre.
        QTest::mouseClick(view.topBar(), Qt::LeftButton, {}, view.topBar()->captionRect().center().toPoint());
        QVERIFY(view.showSettings());
    }

    // A sign-in waiting for the browser shows on the panel too, not only in the settings.
    void aWaitingSignInShowsInTheCaption()
    {
        Store store(false);
        store.setPosts(Demo::posts());
        PanelView view(store);
        view.resize(view.sizeHint());
        const QString demo = view.topBar()->captionText();
        store.signIn(); // the browser never answers
        // Signing in begins asynchronously, and cancelling below ends the same way, so both states
        // are waited for. The relay address that makes the browser sign-in possible was set in
        // initTestCase.
        QTRY_VERIFY(store.isSigningIn());
        QCOMPARE(view.topBar()->captionText(), QStringLiteral("waiting for Instagram…"));
        QVERIFY(renderWidget(view, 2).width() > 0);
        store.cancelSignIn();
        QTRY_VERIFY(!store.isSigningIn());
        // Cancelling brings the former caption back without a refresh or a new view.
        QCOMPARE(view.topBar()->captionText(), demo);
    }

    // The counterpart of the demo caption: once an account is signed in, the same click on the
    // same spot opens nothing.
    void theAccountCaptionDoesNothing()
    {
        Store store(false);
        store.setPosts(Demo::posts());
        TestSupport::signInUnreachable(store);
        PanelView view(store);
        view.resize(view.sizeHint());
        // The name is not known yet at this point, so the "@" stands alone until the username
        // arrives.
        QCOMPARE(view.topBar()->captionText(), QStringLiteral("@"));
        store.setUsername(QStringLiteral("coastal.runner"));
        QCOMPARE(view.topBar()->captionText(), QStringLiteral("@coastal.runner"));
        QTest::mouseClick(view.topBar(), Qt::LeftButton, {}, view.topBar()->captionRect().center().toPoint());
        QVERIFY(!view.showSettings());

        // A name too long for the row is shortened before the menu button.
        store.setUsername(QString(80, u'w'));
        // The reported text stays complete; it is the drawn caption, measured by captionRect, that
        // gets shortened.
        QCOMPARE(view.topBar()->captionText(), u'@' + QString(80, u'w'));
        QVERIFY(view.topBar()->captionRect().right() < view.topBar()->menuButton()->x());
    }

    // From the keyboard: Tab goes round ···, the tabs, the grid as one stop and "Open".
    void tabGoesRoundThePanelInReadingOrder()
    {
        KeyedDemo panel;
        PanelView& view = panel.view;
        // The grid appears as a single stop, its first tile, so passing through with Tab takes one
        // press and not eight.
        const QList<QWidget*> order = {view.topBar()->menuButton(), view.tabBar()->button(Tab::posted),
                                       view.tabBar()->button(Tab::trials), view.grid()->tiles().first(),
                                       view.hero()->openButton()};
        QCOMPARE(view.focusStops(), order);
        // The second round proves the wrap: after "Open" the next Tab has to reach the menu button
        // again.
        for (int round = 0; round < 2; ++round) {
            for (QWidget* stop : order) {
                KeyedPanel::press(Qt::Key_Tab);
                QCOMPARE(KeyedPanel::focused(), stop);
            }
        }
        // Two full rounds leave the focus on the last stop, so the way back starts with the one
        // before it.
        for (qsizetype i = order.size() - 2; i >= 0; --i) {
            KeyedPanel::press(Qt::Key_Tab, Qt::ShiftModifier);
            QCOMPARE(KeyedPanel::focused(), order[i]);
        }
        // Every stop takes real focus, so assistive technology has something to follow.
        for (QWidget* stop : order)
            QVERIFY(stop->focusPolicy() & Qt::TabFocus);
    }

    // Opens the page from the keyboard, walks round it, makes the token field appear and closes
    // the page again, checking after each step where the focus has gone.
    void tabGoesRoundTheSettings()
    {
        KeyedDemo panel;
        PanelView& view = panel.view;
        KeyedPanel::press(Qt::Key_Tab);
        KeyedPanel::press(Qt::Key_Return); // on ···
        // The popup is waited for, because the keys that follow are meant for it and go to the
        // panel's focus widget while no menu is open.
        QTRY_VERIFY(view.topBar()->menu()->isVisible());
        KeyedPanel::press(Qt::Key_Down); // the first item is chosen already: "Settings…" is next
        KeyedPanel::press(Qt::Key_Return);
        QTRY_VERIFY(view.showSettings());
        SettingsView* settings = view.settingsView();
        // The focus is on × where ··· was.
        QCOMPARE(KeyedPanel::focused(), view.topBar()->closeButton());

        // The × comes last because the walk starts from it. The text size choice counts as one
        // stop, whatever it is made of.
        const QList<QWidget*> order = {settings->signInButton(),      settings->tokenOptionButton(),
                                       settings->openAtLoginSwitch(), settings->textSizeChoice()->focusStop(),
                                       settings->notifySwitch(),      settings->clearHistoryButton(),
                                       view.topBar()->closeButton()};
        for (QWidget* stop : order) {
            KeyedPanel::press(Qt::Key_Tab);
            QCOMPARE(KeyedPanel::focused(), stop);
        }
        // The token option shows the field and puts the focus in it; "Save token" waits for text.
        QVERIFY(KeyedPanel::tabTo(settings->tokenOptionButton()));
        KeyedPanel::press(Qt::Key_Space);
        QCOMPARE(KeyedPanel::focused(), settings->tokenField());
        // The empty field leaves "Save token" disabled, and Tab passes over a disabled button
        // straight to the switch.
        KeyedPanel::press(Qt::Key_Tab);
        QCOMPARE(KeyedPanel::focused(), settings->openAtLoginSwitch());
        KeyedPanel::press(Qt::Key_Tab, Qt::ShiftModifier);
        // Any text enables the button, so the next Tab stops there; Shift+Tab had brought the
        // focus back into the field for this.
        QTest::keyClicks(settings->tokenField(), QStringLiteral("IGQ"));
        KeyedPanel::press(Qt::Key_Tab);
        QCOMPARE(KeyedPanel::focused(), settings->saveTokenButton());

        // Escape closes the page and gives the focus back to ···.
        KeyedPanel::press(Qt::Key_Escape);
        QVERIFY(!view.showSettings());
        QCOMPARE(KeyedPanel::focused(), view.topBar()->menuButton());
    }

    void arrowsMoveBetweenTiles_data()
    {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<int>("tile");
        QTest::newRow("right twice") << QList<int>{Qt::Key_Right, Qt::Key_Right} << 2;
        // End and Home first bring the focus back to tile 0. Four steps to the right then cross
        // the end of the first row and land on tile 4, the start of the second.
        QTest::newRow("right past a row's end") << QList<int>{Qt::Key_End,   Qt::Key_Home,  Qt::Key_Right,
                                                              Qt::Key_Right, Qt::Key_Right, Qt::Key_Right}
                                                << 4;
        QTest::newRow("left from the first stays") << QList<int>{Qt::Key_Left} << 0;
        // One to the right gives tile 1, and a row of four further down is tile 5.
        QTest::newRow("down a row") << QList<int>{Qt::Key_Right, Qt::Key_Down} << 5;
        // The first press goes from 0 to 4. There is no third row, so the second press leaves the
        // focus where it is.
        QTest::newRow("down from the last row stays") << QList<int>{Qt::Key_Down, Qt::Key_Down} << 4;
        // End goes to tile 7, the last of eight, and up from there is 7 - 4 = 3.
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
        // Arriving by Tab is enough to make the tile's post the hovered one, before an arrow is
        // pressed.
        QCOMPARE(view.hovered(), std::optional(posted[0]));
        for (int key : keys)
            KeyedPanel::press(key);
        QCOMPARE(KeyedPanel::focused(), view.grid()->tiles()[tile]);
        QCOMPARE(view.hovered(), std::optional(posted[tile]));
        QCOMPARE(view.hero()->numberText(), compact(posted[tile].headlineCount()));
        QCOMPARE(view.hero()->headingText(), QStringLiteral("this post"));
        // Looks at the whole grid, so a ring left behind on a tile passed on the way would be
        // found.
        for (qsizetype i = 0; i < view.grid()->tiles().size(); ++i)
            QCOMPARE(view.grid()->tiles()[i]->isFocused(), i == tile);
        // No second ring: the tile's own is the one.
        QVERIFY(!view.focusRing()->target());

        // Back into the grid later, the same tile.
        KeyedPanel::press(Qt::Key_Tab);
        // Leaving the grid by Tab clears the post, yet the grid remembers the tile, and Shift+Tab
        // returns to it instead of the first one.
        QVERIFY(!view.hovered());
        KeyedPanel::press(Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(KeyedPanel::focused(), view.grid()->tiles()[tile]);
    }

    void keysOpenTheFocusedPost_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::newRow("Return") << int(Qt::Key_Return) << Qt::KeyboardModifiers();
        // The Enter key of the number pad sends its own key code with the keypad modifier, as
        // here; a comparison with no modifiers at all would miss it.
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
            // The link carries the index, so the list of opened links tells which post was acted
            // on.
            post.permalink = QUrl(QStringLiteral("https://www.instagram.com/p/%1/").arg(i));
            posts.append(post);
        }
        store.setPosts(posts);
        KeyedPanel panel(store);
        QVERIFY(KeyedPanel::tabTo(panel.view.grid()->tiles().first()));
        // The expected post is taken in the order of the tab and not from the list above, since
        // two steps to the right count along the tiles.
        const QList<Post> shown = SelectedTab::postsOf(store.posts(), Tab::posted);
        KeyedPanel::press(Qt::Key_Right);
        KeyedPanel::press(Qt::Key_Right);
        KeyedPanel::press(key, modifiers);
        QCOMPARE(m_opened, (QList<QUrl>{*shown[2].permalink}));

        // A held key opens it once.
        QKeyEvent repeat(QEvent::KeyPress, key, modifiers, QString(), /*autorep=*/true);
        // keyClick cannot produce a repeated press, so the event is built by hand with the repeat
        // flag and sent to the tile. Without that check a held key would open the link again and
        // again.
        QApplication::sendEvent(KeyedPanel::focused(), &repeat);
        QCOMPARE(m_opened.size(), 1);

        // "Open" acts on the same keys.
        KeyedPanel::press(Qt::Key_Tab);
        QCOMPARE(KeyedPanel::focused(), panel.view.hero()->openButton());
        KeyedPanel::press(key, modifiers);
        QCOMPARE(m_opened.size(), 2);
    }

    void arrowsOnTheTabsSwitchTheTab()
    {
        KeyedDemo panel;
        CapsuleButton* posted = panel.view.tabBar()->button(Tab::posted);
        CapsuleButton* trials = panel.view.tabBar()->button(Tab::trials);
        QVERIFY(KeyedPanel::tabTo(posted));
        // The steps run one after the other. The second Right finds the last tab already selected
        // and stays there, which shows that the arrows do not wrap round.
        const std::pair<int, Tab> steps[] = {{Qt::Key_Right, Tab::trials},
                                             {Qt::Key_Right, Tab::trials},
                                             {Qt::Key_Left, Tab::posted},
                                             {Qt::Key_End, Tab::trials},
                                             {Qt::Key_Home, Tab::posted}};
        for (const auto& [key, tab] : steps) {
            KeyedPanel::press(key);
            QCOMPARE(panel.view.selectedTab().tab(), tab);
            // Focus and selection move together, so a further arrow starts from the tab that is
            // shown.
            QCOMPARE(KeyedPanel::focused(), tab == Tab::posted ? posted : trials);
        }
        QCOMPARE(panel.view.grid()->tiles().size(), 8);
    }

    void theMenuOpensFromTheKeyboard_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<int>("tabs"); // where the focus is when the key comes
        // The last column is how many times Tab is pressed first: once reaches the menu button,
        // twice the first tab, four times the grid, and with 0 the focus is still on the panel
        // itself.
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
        // Remembered before the menu opens, because the popup takes the keys while it is up.
        QWidget* before = KeyedPanel::focused();
        QMenu* menu = panel.view.topBar()->menu();
        KeyedPanel::press(key, modifiers);
        QTRY_VERIFY(menu->isVisible());
        // The first item is preselected, so Return works at once and one Down reaches the second;
        // tabGoesRoundTheSettings counts on this.
        QCOMPARE(menu->activeAction(), menu->actions().first());

        // Escape closes the menu alone; the focus is back where it was.
        KeyedPanel::press(Qt::Key_Escape);
        QTRY_VERIFY(!menu->isVisible());
        QCOMPARE(KeyedPanel::focused(), before);
        // The panel must not act on the same Escape after the menu has used it.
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
        // The keyboard focus stays on tile 1 all the while; just the hovered post follows the
        // pointer. That is why it can go back to post 1 when the pointer leaves.
        QTRY_COMPARE(view.hovered(), std::optional(posted[5]));
        panel.hoverOutside();
        QTRY_COMPARE(view.hovered(), std::optional(posted[1]));

        // The focus leaving the grid is the pointer leaving the tile.
        KeyedPanel::press(Qt::Key_Tab);
        // Now neither the pointer nor the focus is on a tile, so there is no post left to show but
        // the newest.
        QVERIFY(!view.hovered());
        QCOMPARE(view.hero()->headingText(), QStringLiteral("latest post"));
    }

    void focusRingsShowForKeysAlone_data()
    {
        QTest::addColumn<bool>("settings");
        // An index into one of two lists in the test, one for the panel and one for the settings
        // page, so the numbering starts again at 0 for the page's rows.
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
            // The option reveals the token field, and the text typed into it next enables "Save
            // token"; otherwise Tab could not reach two of the controls.
            page->tokenOptionButton()->click();
            QTest::keyClicks(page->tokenField(), QStringLiteral("IGQ"));
            target = QList<QWidget*>{view.topBar()->closeButton(), page->signInButton(),
                                     page->tokenOptionButton(),    page->tokenField(),
                                     page->saveTokenButton(),      page->openAtLoginSwitch()}[control];
        } else {
            target = QList<QWidget*>{view.topBar()->menuButton(), view.tabBar()->button(Tab::posted),
                                     view.tabBar()->button(Tab::trials), view.hero()->openButton()}[control];
        }
        // Two units from the left edge there is no control, so the click does nothing but tell the
        // panel that the pointer is in use.
        QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(2, view.height() / 2));
        QVERIFY(!ringRound(view, target));
        QVERIFY(KeyedPanel::tabTo(target));
        // Two things are checked: which control the ring belongs to, and in the next line that it
        // is really painted round it.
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
        // A letter neither moves the focus nor activates a button. In the token field it is simply
        // typed.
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
        // A key comes first, so the rings are switched on before the click; the click then has to
        // switch them off.
        KeyedPanel::press(Qt::Key_Tab);
        QTest::mouseClick(page->tokenOptionButton(), Qt::LeftButton);
        QLineEdit* field = page->tokenField();
        QCOMPARE(KeyedPanel::focused(), field);
        QVERIFY(!ringRound(panel.view, field));
        // Going away and back with the keys puts the focus on the same field, this time with its
        // ring.
        KeyedPanel::press(Qt::Key_Tab);
        KeyedPanel::press(Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(KeyedPanel::focused(), field);
        QVERIFY(ringRound(panel.view, field));
    }

    void theSizeFollowsTheContent()
    {
        Store store(false);
        store.setPosts(Demo::posts());
        // A container learns of every change of the measured size through a layout request.
        QWidget container;
        // The container owns the view as its parent and deletes it, so there is no delete here.
        auto* view = new PanelView(store, &container);
        // Qt posts a layout request to a parent without a layout of its own just while that parent
        // is visible, so the container has to be shown.
        container.show();
        LayoutRequests requests;
        container.installEventFilter(&requests);
        QCOMPARE(view->sizeHint().width(), 364);
        const int grid = view->sizeHint().height();

        view->setShowSettings(true);
        const int settings = view->sizeHint().height();
        QVERIFY(settings < grid);
        // Such requests are posted, not sent, and arrive with the next turn of the event loop.
        QTRY_VERIFY(requests.count > 0);
        // Starts the count again, so the second request cannot be confused with the first.
        requests.count = 0;
        view->setShowSettings(false);
        QCOMPARE(view->sizeHint().height(), grid);
        QTRY_VERIFY(requests.count > 0);

        // One row of tiles less when the tab has four posts.
        QTest::mouseClick(view->tabBar()->button(Tab::trials), Qt::LeftButton);
        QVERIFY(view->sizeHint().height() < grid);
    }

    // A message of several lines makes room for itself below the grid: no tile's numbers are
    // covered, the bar moves down and comes back up when the message goes.
    void aLongErrorNeverCoversTheTiles_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("lines");
        // The number is how many lines the message takes at the panel's width once it has been
        // shortened.
        QTest::newRow("one line") << "Instagram returned HTTP 500" << 1;
        QTest::newRow("two lines")
            << "Can't reach Instagram. Check your connection; Tallywick tries again in 15 "
               "minutes, and again after that if it has to."
            << 2;
        // The 24 characters repeated 4200 times make 100 800, far past the limit, so the four
        // lines are what remains after the cut.
        QTest::newRow("a few lines") << QStringLiteral("Invalid parameter value ").repeated(4'200) << 4;
    }

    void aLongErrorNeverCoversTheTiles()
    {
        QFETCH(QString, message);
        QFETCH(int, lines);
        Store store(false);
        store.setPosts(Demo::posts());
        PanelView view(store);
        view.resize(view.sizeHint());
        // Size and positions are kept from before the failure, to measure the movement and to see
        // at the end that it is undone completely.
        const QSize before = view.sizeHint();
        const QRect gridBefore = view.grid()->geometry();
        const QRect barBefore = view.summaryBar()->geometry();
        QVERIFY(!view.errorOverlay()->isVisibleTo(&view));

        // The first request succeeds and the second fails with status 400, so the message comes
        // from the server and takes the way it would in use.
        FakeGraph graph(QJsonObject{
            {"routes",
             QJsonArray{TestSupport::route("instagram", "/v24.0/me", QJsonObject{{"username", "viewer"}}),
                        TestSupport::route("instagram", "/v24.0/me/media",
                                           QJsonObject{{"error", QJsonObject{{"message", message}}}},
                                           400)}}});
        QVERIFY(TestSupport::serve(graph));
        // A token has to be stored before the refresh; without one the store would load the demo
        // data and ask no server.
        QVERIFY(TestSupport::await(Keychain::save(QStringLiteral("EAAviewtest"))));
        TestSupport::await(store.refresh());
        const ErrorOverlay& overlay = *view.errorOverlay();
        QVERIFY(overlay.isVisibleTo(&view));
        // Half a line either way: for two lines the height has to lie between 1.5 and 2.5 line
        // heights, so small margins do not matter but a line more or less does.
        QVERIFY(overlay.textHeight(Theme::contentWidth) > (lines - 0.5) * overlay.lineHeight());
        QVERIFY(overlay.textHeight(Theme::contentWidth) < (lines + 0.5) * overlay.lineHeight());

        // The grid stays; the bar moves down by the lines past the first.
        QCOMPARE(view.grid()->geometry(), gridBefore);
        const QRect bar = view.summaryBar()->geometry();
        // extraHeight is what the message needs beyond its first line. The bar and the panel's
        // height both have to move by it, with 1 allowed for rounding to whole pixels.
        QVERIFY(std::abs(bar.top() - barBefore.top() - overlay.extraHeight(Theme::contentWidth)) <= 1);
        QVERIFY(std::abs(view.sizeHint().height() - before.height() -
                         overlay.extraHeight(Theme::contentWidth)) <= 1);
        // Below every tile, above the bar, no wider than it.
        const QRect box = overlay.geometry();
        for (const Tile* tile : view.grid()->tiles())
            QVERIFY2(!QRect(tile->mapTo(&view, QPoint(0, 0)), tile->size()).intersects(box),
                     qPrintable(QStringLiteral("tile %1+%2, overlay from %3")
                                    .arg(tile->mapTo(&view, QPoint(0, 0)).y())
                                    .arg(tile->height())
                                    .arg(box.top())));
        // Clear of the tiles and above the bar: the message lies entirely in the room made for it.
        QVERIFY(box.bottom() < bar.top());
        QVERIFY(box.width() <= bar.width() + 1);

        // Red text in the gap between the grid and the bar.
        const QImage image = renderWidget(view, 2);
        // Scans the strip below the grid in steps of half a unit, which at this scale means every
        // pixel, and stops at the first clearly red one.
        bool red = false;
        for (double y = gridBefore.bottom() + 1; y < bar.top() && !red; y += 0.5) {
            for (double x = bar.left(); x < bar.right() && !red; x += 0.5) {
                const QColor pixel = pixelAt(image, QPointF(x, y));
                red = pixel.alpha() > 200 && pixel.red() > 200 && pixel.green() < 120;
            }
        }
        QVERIFY(red);
        // The row's name goes into the file name, so the pictures of the three messages do not
        // overwrite each other.
        if (!qEnvironmentVariableIsEmpty("TALLYWICK_PNG_DIR"))
            image.save(qEnvironmentVariable("TALLYWICK_PNG_DIR") + "/error-" + QTest::currentDataTag() +
                       ".png");

        // Put away, the room goes with it.
        store.dismissError();
        QVERIFY(!overlay.isVisibleTo(&view));
        QCOMPARE(view.sizeHint(), before);
        QCOMPARE(view.summaryBar()->geometry(), barBefore);
    }

    // The × and Escape put the message away; the next failure brings it back, even the same one.
    void theErrorIsDismissed_data()
    {
        QTest::addColumn<bool>("byKey");
        QTest::newRow("×") << false;
        QTest::newRow("Escape") << true;
    }

    void theErrorIsDismissed()
    {
        QFETCH(bool, byKey);
        Store store(false);
        store.setPosts(Demo::posts());
        TestSupport::signInUnreachable(store);
        ShownPanel panel(store);
        ErrorOverlay& overlay = *panel.view.errorOverlay();
        QVERIFY(overlay.isVisible());
        const QString message = overlay.message();
        if (byKey) {
            // The key goes to the close button, so the button gets the focus first, and the test
            // waits until it really has it.
            overlay.closeButton()->setFocus();
            QTRY_VERIFY(overlay.closeButton()->hasFocus());
            QTest::keyClick(overlay.closeButton(), Qt::Key_Escape);
        } else {
            // The text is no target: a click there leaves the message.
            QTest::mouseClick(&overlay, Qt::LeftButton, {}, QPoint(2, overlay.height() - 2));
            QVERIFY(overlay.isVisible());
            QTest::mouseClick(overlay.closeButton(), Qt::LeftButton);
        }
        QVERIFY(!overlay.isVisible());
        // The store remembers the dismissal, while the message itself is not needed for that.
        QVERIFY(store.errorDismissed());

        // The same failure comes again with the same text. The overlay still returns, so a
        // dismissal counts for one failure and not for a wording.
        TestSupport::await(store.refresh());
        QCOMPARE(overlay.message(), message);
        QVERIFY(overlay.isVisible());
    }

    void errorsAreCutToASentenceOrTwo_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("short") << "Instagram returned HTTP 500"
                               << "Instagram returned HTTP 500";
        QTest::newRow("two sentences") << "Your Instagram sign-in has expired. Log in again from Settings."
                                       << "Your Instagram sign-in has expired. Log in again from Settings.";
        // A sentence ends at a stop, exclamation or question mark with a space after it; the text
        // is kept up to the second such end.
        QTest::newRow("third sentence dropped") << "One. Two! Three? Four."
                                                << "One. Two!";
        QTest::newRow("dots inside words are no stops")
            << "Unsupported get request. Object 1.5 does not exist, see https://example.com/docs. Please "
               "read the docs."
            << "Unsupported get request. Object 1.5 does not exist, see https://example.com/docs.";
        // Runs of spaces, tabs and line breaks shrink to one space, and none is left at the end.
        QTest::newRow("line breaks and tabs") << "Bad\r\n\r\n\trequest\n"
                                              << "Bad request";
        // The control characters and the direction override become spaces, so what stays of the
        // sequences is harmless plain text, and "request" is split where the override stood.
        QTest::newRow("escapes and overrides")
            << u"Bad\x1b[2J\x1b]52;c;eA==\x07 re\u202Equest\u2028end"_s << "Bad [2J ]52;c;eA== re quest end";
        // The limit is 240 characters with the ellipsis: 39 times six is 234, five more letters
        // make 239, and "…" fills the last place.
        QTest::newRow("long words cut at a space")
            << QString("lorem ").repeated(20'000) << QString("lorem ").repeated(39) + "lorem…";
        QTest::newRow("no spaces") << QString(100'000, u'x') << QString(239, u'x') + u'…';
        // The emoji takes two UTF-16 units. After 238 letters just one place is free before the
        // ellipsis, so the whole pair is left out and the result is 239 long.
        QTest::newRow("a pair is not split")
            << QString(238, u'x') + u"😀"_s.repeated(50) << QString(238, u'x') + u'…';
        // The cut applies to the text as a whole: the seven characters of "Short. " and 232
        // letters are 239, and the ellipsis follows.
        QTest::newRow("long second sentence") << "Short. " + QString(500, u'y') + "."
                                              << "Short. " + QString(232, u'y') + u'…';
        // Only the beginning of a message is looked at. Here that part is blank, so the ellipsis
        // alone says that there was more.
        QTest::newRow("sentences past the window") << QString(600, u' ') + "Late." << u"…"_s;
    }

    void errorsAreCutToASentenceOrTwo()
    {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        // Tests the function by itself first and then the widget, which has to show exactly what
        // the function returns.
        QCOMPARE(ErrorOverlay::brief(message), shown);
        ErrorOverlay overlay;
        overlay.setMessage(message);
        QCOMPARE(overlay.message(), shown);
    }

    // A server's error of 100 000 characters leaves the grid visible and the settings page usable.
    void aHugeErrorKeepsToAFewLines()
    {
        const QString huge = QStringLiteral("Invalid parameter value ").repeated(4'200);
        FakeGraph graph(QJsonObject{
            {"routes",
             QJsonArray{TestSupport::route("instagram", "/v24.0/me", QJsonObject{{"username", "viewer"}}),
                        TestSupport::route("instagram", "/v24.0/me/media",
                                           QJsonObject{{"error", QJsonObject{{"message", huge}}}}, 400)}}});
        QVERIFY(TestSupport::serve(graph));
        QVERIFY(TestSupport::await(Keychain::save(QStringLiteral("EAAviewtest"))));
        Store store(false);
        store.setPosts(Demo::posts());
        PanelView view(store);
        view.resize(view.sizeHint());
        TestSupport::await(store.refresh());
        QVERIFY(store.errorMessage());
        // The store keeps the message as the server sent it, give or take the space at the end.
        // The shortening belongs to the overlay and the settings page.
        QVERIFY2(store.errorMessage()->size() >= huge.size() - 1,
                 qPrintable(store.errorMessage()->left(200)));

        // A few lines above the bar, reaching no higher than the last row of tiles.
        const ErrorOverlay& overlay = *view.errorOverlay();
        QVERIFY(overlay.isVisibleTo(&view));
        QVERIFY(overlay.message().endsWith(u'…'));
        // Leaves room for one character more than the 240 of the cut.
        QVERIFY(overlay.message().size() <= 241);
        QVERIFY(overlay.textHeight(Theme::contentWidth) <= 5 * overlay.lineHeight());
        const QList<Tile*> tiles = view.grid()->tiles();
        // The top edge is compared with the bottom of the last tile, so the message cannot reach
        // even the lowest row.
        QVERIFY(overlay.geometry().top() >=
                tiles.last()->mapTo(&view, QPoint(0, 0)).y() + tiles.last()->height());

        view.setShowSettings(true);
        // The page has a label of its own for the error, and it has to use the shortened text as
        // well.
        QCOMPARE(view.settingsView()->errorLabel()->text(), overlay.message());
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
        // The 150 taken away are less than the grid's height, so a part of it stays visible and
        // the remainder has to be reached by scrolling.
        ShownPanel panel(store, 150);
        PanelView& view = panel.view;
        const int natural = panel.natural.height();
        // Page Down needs the active window, which ShownPanel does not wait for.
        view.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&view));

        QCOMPARE(view.sizeHint().height(), natural - 150);
        PostGrid* grid = view.grid();
        // Nearly the whole missing height turns into scrolling distance; a few pixels are allowed
        // for.
        QVERIFY(grid->maximumScroll() >= 140);
        QCOMPARE(grid->scrollOffset(), 0);
        QVERIFY(!view.scrollIndicator()->thumb().isEmpty());
        // These positions are noted before scrolling, since just the tiles and the indicator's
        // thumb may move.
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
            // A wheel without pixel values: -120 is one notch in Qt's eighths of a degree, turned
            // towards the user, and so downwards.
            QWheelEvent wheel(over, grid->mapToGlobal(over), QPoint(), QPoint(0, -120), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(grid, &wheel);
            QVERIFY(wheel.isAccepted());
        } else if (input == u"touchpad") {
            // A touchpad sends exact pixels together with the angle. The two numbers differ on
            // purpose, so the offset of 37 shows which of them was used.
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
        // Tiles are moved within the grid rather than painted with an offset, so their geometry
        // has to shift by exactly the scrolled distance.
        QCOMPARE(last->geometry(), lastBefore.translated(0, -offset));
        QVERIFY(view.scrollIndicator()->thumb().top() > thumbBefore);
        QCOMPARE(view.hero()->geometry(), hero);
        QCOMPARE(view.tabBar()->geometry(), tabs);
        QCOMPARE(view.summaryBar()->geometry(), summary);
        QCOMPARE(view.height(), natural - 150);

        // To the end and no further: the last row shows whole; back up to the first.
        for (int i = 0; i < 10; ++i)
            QTest::keyClick(&view, Qt::Key_PageDown);
        // Ten presses are more than the way down needs, so the offset has to stop at its maximum.
        QCOMPARE(grid->scrollOffset(), grid->maximumScroll());
        QVERIFY(last->geometry().bottom() < grid->height());
        // Together with the line above this puts the last row's lower edge within two pixels of
        // the grid's own, with no empty strip after it.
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
        // A bottom of height - 1 is the grid's last row of pixels: the tile moved up just far
        // enough to be whole.
        QCOMPARE(last->geometry().bottom(), grid->height() - 1);

        grid->ensureVisible(0);
        QCOMPARE(grid->scrollOffset(), 0);
        // A tile in sight moves nothing.
        grid->ensureVisible(1);
        QCOMPARE(grid->scrollOffset(), 0);
        // The number of tiles is one past the last valid index.
        grid->ensureVisible(grid->tiles().size()); // out of range: nothing
        QCOMPARE(grid->scrollOffset(), 0);
    }

    void aTabSwitchStartsAtTheTop()
    {
        Store store(false);
        store.setPosts(TestSupport::manyPosts(16));
        ShownPanel panel(store, 150);
        PanelView& view = panel.view;
        // An offset set by hand is enough here; the way it came about does not matter to the
        // switch.
        view.grid()->scrollTo(60);
        QCOMPARE(view.grid()->scrollOffset(), 60);
        // Goes to the other tab and back, so the offset of 60 must not be remembered for the first
        // tab either.
        view.selectTab(Tab::trials);
        view.selectTab(Tab::posted);
        QCOMPARE(view.grid()->scrollOffset(), 0);
    }

    // Tall enough, nothing scrolls and nothing shows beside the grid; the wheel goes on to the
    // parent.
    void aTallPanelShowsEveryRow()
    {
        Store store(false);
        store.setPosts(TestSupport::manyPosts(16));
        PanelView view(store);
        const QSize natural = view.sizeHint();
        // A limit 40 above the natural height must not stretch the panel: the size hint stays what
        // the content needs.
        view.setMaximumHeight(natural.height() + 40);
        QCOMPARE(view.sizeHint(), natural);
        view.resize(view.sizeHint());
        QVERIFY(std::abs(view.grid()->height() - view.grid()->contentHeight(Theme::contentWidth)) <= 1);
        QCOMPARE(view.grid()->maximumScroll(), 0);
        QVERIFY(view.scrollIndicator()->thumb().isEmpty());
        QWheelEvent wheel(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view.grid(), &wheel);
        // A wheel event starts out as accepted, so finding it unaccepted means the grid has turned
        // it down, leaving it to whatever lies around the panel.
        QVERIFY(!wheel.isAccepted());
        QCOMPARE(view.grid()->scrollOffset(), 0);
    }

    void theRenderedPanel()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        Store store(false);
        store.setPosts(Demo::posts());
        const QImage image = renderPanel(store, {}, 2);
        QCOMPARE(image.devicePixelRatio(), 2.0);
        QCOMPARE(image.format(), QImage::Format_ARGB32_Premultiplied);
        // Twice the panel's width of 364.
        QCOMPARE(image.width(), 728);
        // Transparent where nothing is painted (the container draws the black).
        QCOMPARE(pixelAt(image, QPointF(1, 1)).alpha(), 0);

        // Probe the painted pieces at places read from a laid-out twin.
        PanelView twin(store);
        // Equal pictures show that the twin is laid out like the panel in the image, so positions
        // read from its widgets are valid in the picture too.
        QCOMPARE(renderWidget(twin, 2), image); // which also delivers the twin's pending resizes
        QCOMPARE(image.height(), twin.height() * 2);
        CapsuleButton* open = twin.hero()->openButton();
        // Three units in from the left edge, half-way down: on the button's face and before its
        // text begins.
        const QPointF openFace = QPointF(open->mapTo(&twin, QPoint(0, 0))) + QPointF(3, open->height() / 2.0);
        QVERIFY2(near(pixelAt(image, openFace), QColor(Theme::green)),
                 qPrintable(pixelAt(image, openFace).name()));
        CapsuleButton* posted = twin.tabBar()->button(Tab::posted);
        const QPointF capsuleFace =
            QPointF(posted->mapTo(&twin, QPoint(0, 0))) + QPointF(posted->width() / 2.0, 1.5);
        // The probe near the capsule's upper edge avoids the letters in the same way.
        QVERIFY(near(pixelAt(image, capsuleFace), QColor(Theme::tabSelected)));
        // The first tile's ring is off, the third's on when it is hovered.
        Tile* third = twin.grid()->tiles()[2];
        const QPointF ringPoint =
            QPointF(third->mapTo(&twin, QPoint(0, 0))) + QPointF(third->width() / 2.0, 0.75);
        // The same point is dark here and bright in the picture with the third post hovered, so
        // the difference is the ring.
        QVERIFY(pixelAt(image, ringPoint).lightness() < 150);
        const QImage hovered =
            renderPanel(store, {SelectedTab::postsOf(store.posts(), Tab::posted)[2], false}, 2);
        QVERIFY(pixelAt(hovered, ringPoint).lightness() > 180);
    }

    // The whole panel grows with the text size, in proportion, and at the larger sizes no text is
    // smaller than 10 pixels, none is cut off and none runs into another.
    void textSizes_data()
    {
        QTest::addColumn<Theme::TextSize>("size");
        QTest::addColumn<int>("width");
        QTest::addColumn<double>("smallest");
        // The widths are in proportion: 364 × 1.25 = 455 and 364 × 1.5 = 546. The smallest text
        // does not follow that factor alone, as it is held to at least 10 at the two larger sizes.
        QTest::newRow("default") << Theme::TextSize::standard << 364 << 6.5;
        QTest::newRow("large") << Theme::TextSize::large << 455 << 10.0;
        QTest::newRow("larger") << Theme::TextSize::larger << 546 << 10.0;
    }

    void textSizes()
    {
        QFETCH(Theme::TextSize, size);
        QFETCH(int, width);
        QFETCH(double, smallest);
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // Set before the views are made, so they are built at this size. The guard below brings
        // the standard size back even if a check fails.
        Theme::setTextSize(size);
        const auto reset = qScopeGuard([] { Theme::setTextSize(Theme::TextSize::standard); });
        Store store(false);
        store.setPosts(Demo::posts());

        for (const bool settings : {false, true}) {
            PanelView view(store);
            view.setShowSettings(settings);
            QCOMPARE(view.sizeHint().width(), width);
            view.resize(view.sizeHint());
            // The device is exactly as large as the view, so a text outside its bounds would be
            // cut off on screen.
            TextRecorder recorder(view.size());
            view.render(&recorder);
            const QList<TextRecorder::Text> texts = recorder.texts();
            // Without this check a recorder that caught nothing would pass all the loops below.
            QVERIFY(texts.size() > 10);
            double least = 1e9;
            const QRectF bounds(QPointF(0, 0), QSizeF(view.size()));
            for (const TextRecorder::Text& text : texts) {
                // Direction marks and isolates alone take no room.
                if (text.rect.width() <= 0)
                    continue;
                least = std::min(least, text.pixelSize);
                QVERIFY2(bounds.contains(text.rect),
                         qPrintable(text.text + u" "_s + QString::number(text.rect.top()) + u","_s +
                                    QString::number(text.rect.bottom()) + u" of "_s +
                                    QString::number(bounds.height()) + u" x "_s +
                                    QString::number(text.rect.left()) + u","_s +
                                    QString::number(text.rect.right())));
            }
            QVERIFY2(least >= smallest - 0.01, qPrintable(QString::number(least)));
            // Badges stay on their tiles.
            for (Tile* tile : view.grid()->tiles()) {
                if (!tile->badgeRect().isNull())
                    QVERIFY(QRectF(tile->rect()).contains(tile->badgeRect()));
            }
            // Texts may touch (the parts of one label) but never run into each other.
            for (qsizetype i = 0; i < texts.size(); ++i) {
                // Every pair is compared once, across widgets too, which works because the
                // recorded boxes share the panel's coordinates.
                for (qsizetype j = i + 1; j < texts.size(); ++j) {
                    const QRectF overlap = texts[i].rect.intersected(texts[j].rect);
                    // Two boxes have to overlap by a pixel or more in both directions to count;
                    // sharing an edge or a rounding remainder does not.
                    QVERIFY2(overlap.width() < 1 || overlap.height() < 1,
                             qPrintable(texts[i].text + u" / "_s + texts[j].text));
                }
            }
        }
    }

    // Every control answers the pointer in at least 24 by 24 pixels round its centre, without
    // moving what is drawn: a press just off a small one's face reaches it.
    void smallControlsAnswerInTwentyFourPixels()
    {
        Store store(false);
        store.setPosts(Demo::posts());
        ShownPanel panel(store);
        PanelView& view = panel.view;
        int small = 0;
        for (const bool settings : {false, true}) {
            view.setShowSettings(settings);
            view.resize(view.sizeHint());
            // Lets pending layout events run, so the buttons have their places before they are
            // measured.
            QTest::qWait(0);
            for (QWidget* stop : view.focusStops()) {
                // Some stops are no buttons, such as tiles or a text field; for those the cast may
                // give null and the loop goes on.
                auto* button = qobject_cast<QAbstractButton*>(stop);
                if (!button || !button->isVisible())
                    continue;
                // The area is in global coordinates, which is why the button's face is mapped to
                // the screen before the two are compared.
                const QRect area = HitArea::of(button);
                QVERIFY2(area.width() >= 24 && area.height() >= 24, qPrintable(button->accessibleName()));
                QVERIFY(area.contains(QRect(button->mapToGlobal(QPoint(0, 0)), button->size())));
                if (button->width() >= 24 && button->height() >= 24)
                    continue;
                ++small;
                const QPoint face = button->mapTo(&view, QPoint(0, 0));
                // One pixel outside the face: above it if the button is too low, otherwise to its
                // left, the direction in which it is too narrow.
                const QPoint beside = button->height() < 24
                                          ? QPoint(face.x() + button->width() / 2, face.y() - 1)
                                          : QPoint(face.x() - 1, face.y() + button->height() / 2);
                // childAt gives null where there is no child, and the press then goes to the panel
                // itself.
                QWidget* under = view.childAt(beside);
                QWidget* receiver = under ? under : &view;
                // If another button lay there, the press would rightly be its own and prove
                // nothing about the wider area.
                QVERIFY2(!qobject_cast<QAbstractButton*>(receiver), qPrintable(button->accessibleName()));
                QSignalSpy pressed(button, &QAbstractButton::pressed);
                QSignalSpy clicked(button, &QAbstractButton::clicked);
                // The press is sent to the widget that is really under the point, and the button
                // has to react all the same.
                QTest::mousePress(receiver, Qt::LeftButton, {}, receiver->mapFrom(&view, beside));
                QCOMPARE(pressed.size(), 1);
                // Let go far away: no click, as on the face itself.
                QTest::mouseRelease(receiver, Qt::LeftButton, {}, receiver->mapFrom(&view, QPoint(1, 1)));
                QCOMPARE(clicked.size(), 0);
                QVERIFY(!button->isDown());
            }
        }
        // Makes sure that the loop met at least one small control; otherwise the press beside a
        // face was not tested at all.
        QVERIFY(small > 0);
    }

    void monospacedDigits_data()
    {
        QTest::addColumn<double>("size");
        QTest::addColumn<Theme::Weight>("weight");
        // Each row is a place where a number can change while it is on screen, with the size and
        // weight it is drawn in there.
        QTest::newRow("hero number") << double(Theme::scaled(32)) << Theme::Weight::semibold;
        QTest::newRow("hero value") << double(Theme::scaled(20)) << Theme::Weight::semibold;
        QTest::newRow("engagement counts") << double(Theme::scaled(7)) << Theme::Weight::regular;
        QTest::newRow("summary bar") << double(Theme::scaled(7)) << Theme::Weight::medium;
        QTest::newRow("tab counts") << double(Theme::scaled(7)) << Theme::Weight::semibold;
        QTest::newRow("tile number") << double(Theme::scaled(6.5)) << Theme::Weight::semibold;
        QTest::newRow("tile skip rate") << double(Theme::scaled(5.5)) << Theme::Weight::medium;
        QTest::newRow("badge") << double(Theme::scaled(5)) << Theme::Weight::bold;
    }

    void monospacedDigits()
    {
        QFETCH(double, size);
        QFETCH(Theme::Weight, weight);
        const QFont font = Theme::font(size, weight);
        const QFontInfo info(font);
        // Qt quietly substitutes another family when one is not available, and the widths below
        // would then be those of a different font.
        QCOMPARE(info.family(), QStringLiteral("Noto Sans"));
        const QFontMetricsF metrics(font);
        const double zero = metrics.horizontalAdvance(u'0');
        QVERIFY(zero > 0);
        // Digits of equal width keep a text from jumping as its number changes, during the roll of
        // the hero's number for example.
        for (char16_t digit = u'1'; digit <= u'9'; ++digit)
            QCOMPARE(metrics.horizontalAdvance(QChar(digit)), zero);
        // The weights are the font's own, not one face standing in for all.
        QCOMPARE(info.weight(), font.weight());
    }

    void fontSizesAreLogicalPixels()
    {
        // A 41.6 font draws its em at 41.6 logical pixels, whatever the DPI of the device.
        const QFont font = Theme::font(41.6, Theme::Weight::semibold);
        // The size is reported as a whole number, so 41.6 is expected as 42, with 1 either way for
        // rounding. A size taken for points at 96 DPI would come out at about 55.
        QVERIFY(std::abs(QFontInfo(font).pixelSize() - 42) <= 1);
    }

private:
    // The links handed to the replaced opener, in the order they came; filled by the lambda in
    // initTestCase and emptied by init.
    QList<QUrl> m_opened;
};

// Creates the QApplication that widgets need and runs the slots of the class. The include after it
// is required because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(ViewsTest)
#include "tst_views.moc"

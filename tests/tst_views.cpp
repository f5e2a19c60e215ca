#include "FakeGraph.h"
#include "desktop/DesktopServices.h"
#include "desktop/LocaleText.h"
#include "model/Demo.h"
#include "model/Keychain.h"
#include "store/Statistics.h"
#include "store/Store.h"
#include "support/Async.h"
#include "support/Events.h"
#include "support/FixedClock.h"
#include "support/GraphFixture.h"
#include "support/TestEnvironment.h"
#include "support/ViewFixture.h"
#include "views/Animation.h"
#include "views/CapsuleButton.h"
#include "views/ErrorOverlay.h"
#include "views/FadeOverlay.h"
#include "views/Hero.h"
#include "views/LinkButton.h"
#include "views/PanelView.h"
#include "views/PostFigures.h"
#include "views/PostGrid.h"
#include "views/Render.h"
#include "views/SettingsView.h"
#include "views/SummaryBar.h"
#include "views/TabBar.h"
#include "views/Theme.h"
#include "views/Tile.h"
#include "views/TopBar.h"

#include <QFontMetricsF>
#include <QJsonArray>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

#include <limits>

Q_DECLARE_METATYPE(Theme::Weight)

using namespace Qt::StringLiterals;
using TestSupport::near;
using TestSupport::pixelAt;
using TestSupport::viewPost;

namespace {

QStringList tabLabel(PanelView& view, Store::Tab tab)
{
    QStringList texts;
    for (const CapsuleButton::Part& part : view.tabBar()->button(tab)->parts())
        texts.append(part.text);
    return texts;
}

QPoint centreOf(QWidget* widget, QWidget* root)
{
    return TestSupport::centreIn(*widget, *root).toPoint();
}

// A panel on screen (the offscreen platform's), so the pointer can enter and leave tiles.
struct ShownPanel {
    explicit ShownPanel(Store& store)
        : view(store)
    {
        view.resize(view.sizeHint());
        view.show();
        if (!QTest::qWaitForWindowExposed(&view))
            qFatal("the panel was not exposed");
    }
    void hover(int tile) { QTest::mouseMove(&view, centreOf(view.grid()->tiles().at(tile), &view)); }
    void hoverOutside() { QTest::mouseMove(&view, centreOf(view.topBar(), &view)); }

    PanelView view;
};

struct LayoutRequests : QObject {
    int count = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::LayoutRequest)
            ++count;
        return false;
    }
};

} // namespace

// The panel views, real widgets driven offscreen with the pointer and read back through their
// state or their rendered picture.
class ViewsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        TestSupport::requireIsolatedHome();
        Animations::setInstant(true);
        DesktopServices::setUrlOpener([this](const QUrl& url) {
            m_opened.append(url);
            return true;
        });
    }

    void init() { m_opened.clear(); }

    void demoTabsSplitThePosts()
    {
        Store store(false);
        store.setPosts(Demo::posts());
        PanelView view(store);
        QCOMPARE(view.grid()->tiles().size(), 8);
        QCOMPARE(tabLabel(view, Store::Tab::posted), (QStringList{"posted", "8"}));
        QCOMPARE(tabLabel(view, Store::Tab::trials), (QStringList{"trial reels", "4"}));

        QTest::mouseClick(view.tabBar()->button(Store::Tab::trials), Qt::LeftButton);
        QCOMPARE(store.tab(), Store::Tab::trials);
        QCOMPARE(view.grid()->tiles().size(), 4);
        QCOMPARE(view.hero()->headingText(), QStringLiteral("latest trial"));
        QCOMPARE(view.hero()->numberText(), QStringLiteral("48K"));
        QCOMPARE(view.hero()->rightHeadingText(), QStringLiteral("skip rate"));
        QCOMPARE(view.hero()->valueText(), QStringLiteral("18%"));
        QCOMPARE(view.hero()->valueUnitText(), QStringLiteral("swiped in 3s"));
    }

    void hoverFollowsThePointer()
    {
        Store store(false);
        store.setPosts(Demo::posts());
        ShownPanel panel(store);
        const QList<Post> posted = store.posts(Store::Tab::posted);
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
        const QList<Post> posted = store.posts(Store::Tab::posted);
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

    // What opens something, as on the web: the pointing hand; the rest keeps the arrow.
    void pointingHandOverWhatOpens()
    {
        Store store(false);
        store.setPosts(Demo::posts());
        PanelView view(store);
        view.resize(view.sizeHint());
        for (Tile* tile : view.grid()->tiles())
            QCOMPARE(tile->cursor().shape(), Qt::PointingHandCursor);
        QCOMPARE(view.hero()->openButton()->cursor().shape(), Qt::PointingHandCursor);
        for (Store::Tab tab : Store::allTabs())
            QCOMPARE(view.tabBar()->button(tab)->cursor().shape(), Qt::PointingHandCursor);
        QCOMPARE(view.grid()->cursor().shape(), Qt::ArrowCursor);
        QCOMPARE(view.hero()->cursor().shape(), Qt::ArrowCursor);

        view.setShowSettings(true);
        QCOMPARE(view.settingsView()->tokenOptionButton()->cursor().shape(), Qt::PointingHandCursor);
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

    void aTabClickForgetsTheHoveredPost_data()
    {
        QTest::addColumn<Store::Tab>("clicked");
        QTest::newRow("the other tab") << Store::Tab::trials;
        QTest::newRow("the selected tab") << Store::Tab::posted;
    }

    void aTabClickForgetsTheHoveredPost()
    {
        QFETCH(Store::Tab, clicked);
        Store store(false);
        store.setPosts(Demo::posts());
        ShownPanel panel(store);
        panel.hover(3);
        QTRY_VERIFY(panel.view.hovered());

        QTest::mouseClick(panel.view.tabBar()->button(clicked), Qt::LeftButton);
        QCOMPARE(store.tab(), clicked);
        QVERIFY(!panel.view.hovered());
        QCOMPARE(panel.view.hero()->numberText(), compact(store.posts(clicked).first().headlineCount()));
        QCOMPARE(panel.view.hero()->headingText(), clicked == Store::Tab::trials
                                                       ? QStringLiteral("latest trial")
                                                       : QStringLiteral("latest post"));
    }

    void theTabSwitchAnimatesToItsEnd()
    {
        Animations::setInstant(false);
        Store store(false);
        store.setPosts(Demo::posts());
        PanelView view(store);
        QTest::mouseClick(view.tabBar()->button(Store::Tab::trials), Qt::LeftButton);
        // The state changes at once; the capsule glides into place.
        QCOMPARE(store.tab(), Store::Tab::trials);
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
        QTRY_COMPARE(view.tabBar()->button(Store::Tab::trials)->background(), QColor(Theme::tabSelected));
        QCOMPARE(view.tabBar()->button(Store::Tab::posted)->background().alpha(), 0);

        // Hovering shows a post at once: only the tab switch rolls.
        view.setHovered(store.posts(Store::Tab::trials)[1]);
        QCOMPARE(view.hero()->numberText(), QStringLiteral("23K"));
        QVERIFY(!view.hero()->numberRolling());
        Animations::setInstant(true);
    }

    void anEmptyTab_data()
    {
        QTest::addColumn<Store::Tab>("tab");
        QTest::addColumn<QString>("heroMessage");
        QTest::addColumn<QString>("gridMessage");
        QTest::newRow("posted") << Store::Tab::posted << "no posts yet"
                                << "No posts found.";
        QTest::newRow("trials") << Store::Tab::trials << "no trial reels found"
                                << "No trial reels in your recent posts. Trial reels show up here when they "
                                   "haven't been shared to your followers yet.";
    }

    void anEmptyTab()
    {
        QFETCH(Store::Tab, tab);
        QFETCH(QString, heroMessage);
        QFETCH(QString, gridMessage);
        Store store(false);
        // Posts on the other tab only, with views, so nothing leaks across tabs.
        const bool trialsFilled = tab == Store::Tab::posted;
        store.setPosts({viewPost("x", 5, 50'000, trialsFilled)});
        store.setTab(tab);
        PanelView view(store);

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

    void summaryBarTotals()
    {
        Store store(false);
        // Values 10, 15 (likes) and 1000, 2000 (views): median 507.5, truncated to 507.
        store.setPosts(
            {viewPost("a", 10), viewPost("b", 15), viewPost("c", 1, 1000), viewPost("d", 1, 2000)});
        PanelView view(store);
        QCOMPARE(view.summaryBar()->totalText(), QStringLiteral("3.0K views"));
        QCOMPARE(view.summaryBar()->typicalText(), QStringLiteral("507 typical"));
        QCOMPARE(view.summaryBar()->bestText(), QStringLiteral("2.0K best"));
        QCOMPARE(view.summaryBar()->updatedText(), QString());

        store.setPosts({viewPost("a", 12), viewPost("b", 13)});
        QCOMPARE(view.summaryBar()->typicalText(), QStringLiteral("12 typical"));
        QCOMPARE(view.summaryBar()->totalText(), QStringLiteral("25 likes"));
    }

    // Counts at the ends of qint64: sums and the median's whole part hold there instead of
    // wrapping round to the other sign.
    void summaryBarAtTheLimits_data()
    {
        constexpr qint64 most = std::numeric_limits<qint64>::max();
        constexpr qint64 least = std::numeric_limits<qint64>::min();
        QTest::addColumn<QList<Post>>("posts");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("typical");
        QTest::addColumn<QString>("best");
        QTest::newRow("one largest") << QList<Post>{viewPost("a", most)} << "9223372036855M likes"
                                     << "9223372036855M typical"
                                     << "9223372036855M best";
        QTest::newRow("two largest") << QList<Post>{viewPost("a", most), viewPost("b", most)}
                                     << "9223372036855M likes"
                                     << "9223372036855M typical"
                                     << "9223372036855M best";
        QTest::newRow("past the top and back")
            << QList<Post>{viewPost("a", most), viewPost("b", most), viewPost("c", -5)}
            << "9223372036855M likes"
            << "9223372036855M typical"
            << "9223372036855M best";
        QTest::newRow("back first") << QList<Post>{viewPost("c", -5), viewPost("a", most),
                                                   viewPost("b", most)}
                                    << "9223372036855M likes"
                                    << "9223372036855M typical"
                                    << "9223372036855M best";
        QTest::newRow("two smallest")
            << QList<Post>{viewPost("a", least), viewPost("b", least)} << "-9223372036854.8M likes"
            << "-9223372036854.8M typical"
            << "-9223372036854.8M best";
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
        QTest::newRow("mixed") << QList<Post>{viewPost("a", 1, least), viewPost("b", 1, most),
                                              viewPost("c", 1, least)}
                               << false;
    }

    void summaryBarTextsNeverOverlap()
    {
        QFETCH(QList<Post>, posts);
        QFETCH(bool, whole);
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        const TestSupport::FixedClock clock;
        Store store(false);
        store.setPosts(posts);
        store.setLastUpdated(clock.time().addSecs(-5 * 60));
        PanelView view(store);
        view.resize(view.sizeHint());
        const SummaryBar& bar = *view.summaryBar();
        const QList<SummaryBar::PlacedText> placed = bar.placedTexts();
        QCOMPARE(placed.size(), 4);
        const QStringList full = {bar.totalText(), bar.typicalText(), bar.bestText(), bar.updatedText()};
        const double symbol = Theme::symbolBox(Theme::scaled(7));
        QVERIFY(placed.first().box.left() > 0);
        QVERIFY(placed.last().box.right() <= bar.width() + 0.01);
        for (qsizetype i = 0; i < placed.size(); ++i) {
            const QString& text = placed[i].text;
            QVERIFY2(
                QFontMetricsF(Theme::font(Theme::scaled(7), Theme::Weight::medium)).horizontalAdvance(text) <=
                    placed[i].box.width() + 0.01,
                qPrintable(text));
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
        Post huge = viewPost("a", 1, std::numeric_limits<qint64>::max());
        huge.reach = std::numeric_limits<qint64>::min();
        Store store(false);
        store.setPosts({huge});
        PanelView view(store);
        const Hero& hero = *view.hero();
        const double column = Theme::contentWidth / 2;
        const QFontMetricsF number(Theme::font(Theme::scaled(32), Theme::Weight::semibold));
        const QFontMetricsF unit(Theme::font(Theme::scaled(11), Theme::Weight::semibold));
        QVERIFY2(hero.numberText().endsWith(u'…'), qPrintable(hero.numberText()));
        QVERIFY(number.horizontalAdvance(hero.numberText()) + unit.horizontalAdvance(hero.unitText()) <
                column);
        const QFontMetricsF value(Theme::font(Theme::scaled(20), Theme::Weight::semibold));
        QVERIFY2(hero.valueText().endsWith(u'…'), qPrintable(hero.valueText()));
        QVERIFY(value.horizontalAdvance(hero.valueText()) < column);

        store.setPosts({viewPost("a", 1, 48'200)});
        QCOMPARE(hero.numberText(), QStringLiteral("48K"));
    }

    void theAgeOfTheData()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        const TestSupport::FixedClock clock;
        const QDateTime now = clock.time();
        Store store(false);
        store.setPosts(Demo::posts());
        store.setLastUpdated(now.addSecs(-5 * 60));
        PanelView view(store);
        QCOMPARE(view.summaryBar()->updatedText(), LocaleText::relative(now.addSecs(-300), now));
        QVERIFY2(view.summaryBar()->updatedText().contains(u'5'),
                 qPrintable(view.summaryBar()->updatedText()));
    }

    void relativeTimeIsNumericAndNarrow_data()
    {
        QTest::addColumn<qint64>("secondsAgo");
        QTest::addColumn<QString>("text");
        QTest::newRow("seconds") << qint64(40) << "40s ago";
        QTest::newRow("minutes") << qint64(5 * 60 + 10) << "5m ago";
        QTest::newRow("hours") << qint64(3 * 3600) << "3h ago";
        QTest::newRow("a day is a count, not yesterday") << qint64(26 * 3600) << "1d ago";
    }

    void relativeTimeIsNumericAndNarrow()
    {
        QFETCH(qint64, secondsAgo);
        QFETCH(QString, text);
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        const QDateTime now(QDate(2026, 3, 10), QTime(12, 0), Qt::UTC);
        QCOMPARE(LocaleText::relative(now.addSecs(-secondsAgo), now), text);
    }

    void dateLineFollowsTheLocale_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("text");
        QTest::newRow("English") << QLocale(QLocale::English, QLocale::UnitedStates) << "Monday, Jan 5";
        QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany) << "Montag, 5. Jan.";
    }

    void dateLineFollowsTheLocale()
    {
        QFETCH(QLocale, locale);
        QFETCH(QString, text);
        QLocale::setDefault(locale);
        // Noon UTC is the same day in every time zone people live in.
        QCOMPARE(LocaleText::weekdayMonthDay(QDateTime(QDate(2026, 1, 5), QTime(12, 0), Qt::UTC)), text);
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    void theDateLineEndsWithTheMultiple()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        Store store(false);
        store.setPosts({viewPost("a", 1, 3000), viewPost("b", 1, 1000)});
        PanelView view(store);
        QCOMPARE(view.hero()->dateLineText(), QStringLiteral("Monday, Jan 5 · 1.5× typical"));
        QCOMPARE(view.hero()->unitText(), QStringLiteral("views"));
    }

    void multipleText_data()
    {
        QTest::addColumn<qint64>("value");
        QTest::addColumn<double>("median");
        QTest::addColumn<QString>("text");
        QTest::newRow("no median") << qint64(500) << 0.0 << "1.0× typical";
        QTest::newRow("2.34") << qint64(234) << 100.0 << "2.3× typical";
        QTest::newRow("0.38") << qint64(38) << 100.0 << "0.4× typical";
        QTest::newRow("9.96") << qint64(996) << 100.0 << "10.0× typical";
        QTest::newRow("exactly 10") << qint64(1000) << 100.0 << "10× typical";
        QTest::newRow("12.7 truncates") << qint64(1270) << 100.0 << "12× typical";
    }

    void multipleText()
    {
        QFETCH(qint64, value);
        QFETCH(double, median);
        QFETCH(QString, text);
        const Post post = viewPost("p", value);
        QCOMPARE(PostFigures::multipleText(PostFigures::multiple(post, median)), text);
    }

    void multipleTextIgnoresTheLocale()
    {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        QCOMPARE(PostFigures::multipleText(2.34), QStringLiteral("2.3× typical"));
        QCOMPARE(PostFigures::badgeText(2.34), QStringLiteral("2.3×"));
        QCOMPARE(PostFigures::percentText(34.6), QStringLiteral("35%"));
        QCOMPARE(PostFigures::tileSkipText(34.6), QStringLiteral("35% skip"));
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    void dotColor_data()
    {
        QTest::addColumn<qint64>("value");
        QTest::addColumn<double>("median");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("1.5× is green") << qint64(150) << 100.0 << QColor(Theme::green);
        QTest::newRow("just under 1.5× is blue") << qint64(149) << 100.0 << QColor(Theme::blue);
        QTest::newRow("0.5× is blue") << qint64(50) << 100.0 << QColor(Theme::blue);
        QTest::newRow("under 0.5× is red") << qint64(49) << 100.0 << QColor(Theme::red);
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
        QTest::addColumn<std::optional<double>>("skipRate");
        QTest::addColumn<std::optional<double>>("medianSkip");
        QTest::addColumn<QColor>("colour");
        // The post's main number is 3× the median, so the fallback is green.
        QTest::newRow("0.85× the median skip is green")
            << std::optional(34.0) << std::optional(40.0) << QColor(Theme::green);
        QTest::newRow("1.15× the median skip is red")
            << std::optional(46.0) << std::optional(40.0) << QColor(Theme::red);
        QTest::newRow("between is blue") << std::optional(40.0) << std::optional(40.0) << QColor(Theme::blue);
        QTest::newRow("no skip rate falls back")
            << std::optional<double>() << std::optional(40.0) << QColor(Theme::green);
        QTest::newRow("no median skip falls back")
            << std::optional(90.0) << std::optional<double>() << QColor(Theme::green);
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
        QCOMPARE(PostFigures::skipColor(post, 100.0, medianSkip), colour);
    }

    void tileBadge_data()
    {
        QTest::addColumn<double>("multiple");
        QTest::addColumn<QString>("text"); // empty: no badge
        QTest::addColumn<QColor>("dot");
        QTest::newRow("1.5") << 1.5 << "1.5×" << QColor(Theme::green);
        QTest::newRow("1.49") << 1.49 << "" << QColor();
        QTest::newRow("0.5") << 0.5 << "" << QColor();
        QTest::newRow("0.49") << 0.49 << "0.5×" << QColor(Theme::red);
        QTest::newRow("9.96") << 9.96 << "10.0×" << QColor(Theme::green);
        QTest::newRow("10") << 10.0 << "10×" << QColor(Theme::green);
        QTest::newRow("12.7") << 12.7 << "12×" << QColor(Theme::green);
        QTest::newRow("no median") << 1.0 << "" << QColor();
        QTest::newRow("999.9") << 999.9 << "999×" << QColor(Theme::green);
        QTest::newRow("1000") << 1000.0 << "999+×" << QColor(Theme::green);
        QTest::newRow("1084") << 1084.0 << "999+×" << QColor(Theme::green);
        QTest::newRow("largest count over a median of 0.5")
            << 1.8446744073709552e19 << "999+×" << QColor(Theme::green);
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
        tile.setContent(viewPost("p", 1), QImage(), multiple, false);
        QCOMPARE(tile.badgeText(), text);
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
        QCOMPARE(store.median(), 1.0);
        QStringList texts;
        for (Tile* tile : view.grid()->tiles()) {
            texts.append(tile->badgeText());
            if (tile->badgeText().isEmpty())
                continue;
            const QRectF badge = tile->badgeRect();
            QVERIFY2(QRectF(tile->rect()).contains(badge), qPrintable(tile->badgeText()));
            // In its corner: clear of the number in the opposite one.
            QVERIFY2(badge.left() > tile->width() / 3.0, qPrintable(tile->badgeText()));
        }
        QCOMPARE(texts, (QStringList{"999+×", "", "", "-999+×", "999+×", "-999+×", "999+×", ""}));
    }

    void aMedianOfZeroMakesEveryMultipleOne()
    {
        Store store(false);
        store.setPosts({viewPost("a", 0), viewPost("b", 0), viewPost("c", 5)});
        PanelView view(store);
        QCOMPARE(store.median(), 0.0);
        for (Tile* tile : view.grid()->tiles()) {
            QCOMPARE(tile->multiple(), 1.0);
            QCOMPARE(tile->badgeText(), QString());
        }
        QVERIFY(view.hero()->dateLineText().endsWith(QStringLiteral(" · 1.0× typical")));
        QCOMPARE(view.hero()->statusColour(), QColor(Theme::blue));
    }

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
        const auto stats = view.hero()->engagementStats();
        QStringList shown;
        for (const auto& stat : stats)
            shown.append(stat.first);
        QCOMPARE(shown, symbols);
        QCOMPARE(stats[0].second, QStringLiteral("1.2K"));
        QCOMPARE(stats[1].second, QStringLiteral("56"));
        // Without views the unit is likes and reach falls back to its dash.
        QCOMPARE(view.hero()->unitText(), QStringLiteral("likes"));
        QCOMPARE(view.hero()->valueText(), QStringLiteral("–"));
        QCOMPARE(view.hero()->valueUnitText(), QStringLiteral("accounts"));
        for (const QString& symbol : symbols)
            QVERIFY2(Theme::hasSymbol(symbol), qPrintable(symbol));
    }

    void everySymbolLoads()
    {
        for (const char* name :
             {"chart.bar.fill", "xmark", "ellipsis", "play.rectangle.fill", "heart.fill", "bubble.right.fill",
              "bookmark.fill", "paperplane.fill", "flame.fill", "clock"})
            QVERIFY2(Theme::hasSymbol(QString::fromLatin1(name)), name);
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
                const QColor pixel = bubble.pixelColor(x, y);
                if (pixel.alpha() == 255)
                    QCOMPARE(pixel.rgb(), QColor(Theme::trayTint).rgb());
                if (y >= 30 && pixel.alpha() > 0)
                    ++(x < 20 ? left : right);
            }
        }
        QVERIFY2(right > left, qPrintable(QStringLiteral("%1 left, %2 right").arg(left).arg(right)));
        QVERIFY(Theme::symbolImage(QStringLiteral("star.fill"), 40, Theme::white).isNull());
        QVERIFY(Theme::symbolImage(QStringLiteral("clock"), 0, Theme::white).isNull());
    }

    void mixGoesAllTheWayIncludingAlpha_data()
    {
        QTest::addColumn<double>("t");
        QTest::addColumn<QColor>("expected");
        QTest::newRow("start") << 0.0 << QColor(Theme::tabSelectedClear);
        QTest::newRow("end") << 1.0 << QColor(Theme::tabSelected);
        QTest::newRow("halfway fades in") << 0.5 << QColor::fromRgbF(0.16f, 0.16f, 0.16f, 0.5f);
    }

    void mixGoesAllTheWayIncludingAlpha()
    {
        QFETCH(double, t);
        QFETCH(QColor, expected);
        const QColor mixed = Theme::mix(Theme::tabSelectedClear, Theme::tabSelected, t);
        QCOMPARE(mixed.rgba(), expected.rgba());
    }

    void demoGradientWrapsRoundTheHueCircle()
    {
        QCOMPARE(qRound(PostFigures::demoEndHue(0.95) * 100), 7);
        QCOMPARE(qRound(PostFigures::demoEndHue(0.5) * 100), 62);

        Post post = viewPost("p", 1);
        post.demoHue = 0.95;
        Tile tile;
        tile.setContent(post, QImage(16, 16, QImage::Format_RGB32), 1.0,
                        false); // a picture does not replace it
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
        Post post = viewPost("p", 10, 48'200);
        post.skipRate = 34.6;
        Tile tile;
        QImage picture(40, 20, QImage::Format_RGB32); // wider than 4:5: fills the height
        picture.fill(QColor(200, 30, 30));
        tile.setContent(post, picture, 1.0, false);
        tile.resize(80, 100);
        QCOMPARE(tile.numberText(), QStringLiteral("48K"));
        QCOMPARE(tile.skipText(), QStringLiteral("35% skip"));
        const QImage image = renderWidget(tile, 2);
        QVERIFY(near(pixelAt(image, QPointF(40, 10)), QColor(200, 30, 30)));
        // The corner is cut round.
        QCOMPARE(pixelAt(image, QPointF(0.2, 0.2)).alpha(), 0);

        // No picture: the dark face.
        tile.setContent(viewPost("q", 1), QImage(), 1.0, false);
        QVERIFY(near(pixelAt(renderWidget(tile, 2), QPointF(40, 10)), QColor(Theme::tile)));
    }

    void theFocusRingSitsInsideTheEdge()
    {
        Tile tile;
        tile.setContent(viewPost("q", 1), QImage(), 1.0, false);
        tile.resize(80, 100);
        const QPointF onRing(40, 0.75);
        QVERIFY(near(pixelAt(renderWidget(tile, 2), onRing), QColor(Theme::tile)));
        tile.setContent(viewPost("q", 1), QImage(), 1.0, true);
        const QColor ring = pixelAt(renderWidget(tile, 2), onRing);
        QVERIFY2(ring.lightness() > 180, qPrintable(ring.name()));
        QCOMPARE(tile.size(), QSize(80, 100));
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

    void theMenu()
    {
        Store store(false);
        store.setPosts(Demo::posts());
        PanelView view(store);
        QMenu* menu = view.topBar()->menu();
        QStringList texts;
        for (QAction* action : menu->actions())
            texts.append(action->isSeparator() ? QStringLiteral("|") : action->text());
        QCOMPARE(texts, (QStringList{"Refresh now", "Settings…", "|", "Quit Tallywick"}));

        menu->actions()[1]->trigger();
        QVERIFY(view.showSettings());
        QVERIFY(view.settingsView());
        QVERIFY(!view.hero()->isVisibleTo(&view));
        QVERIFY(view.topBar()->closeButton()->isVisibleTo(&view));
        QVERIFY(!view.topBar()->menuButton()->isVisibleTo(&view));

        QTest::mouseClick(view.topBar()->closeButton(), Qt::LeftButton);
        QVERIFY(!view.showSettings());
        QVERIFY(!view.settingsView());
        QVERIFY(view.hero()->isVisibleTo(&view));

        // "Refresh now" runs the store's refresh: without a token, the demo data arrives.
        menu->actions()[0]->trigger();
        QTRY_COMPARE(store.username(), QStringLiteral("demo"));
    }

    void settingsKeepTheTab()
    {
        Store store(false);
        store.setPosts(Demo::posts());
        PanelView view(store);
        QTest::mouseClick(view.tabBar()->button(Store::Tab::trials), Qt::LeftButton);
        view.setShowSettings(true);
        view.setShowSettings(false);
        QCOMPARE(store.tab(), Store::Tab::trials);
        QCOMPARE(view.grid()->tiles().size(), 4);
    }

    void theDemoCaptionOpensTheSettings()
    {
        Store store(false);
        store.setPosts(Demo::posts());
        PanelView view(store);
        view.resize(view.sizeHint());
        QCOMPARE(view.topBar()->captionText(), QStringLiteral("demo data · log in with instagram"));
        QTest::mouseClick(view.topBar(), Qt::LeftButton, {}, view.topBar()->captionRect().center().toPoint());
        QVERIFY(view.showSettings());
    }

    void theAccountCaptionDoesNothing()
    {
        Store store(false);
        store.setPosts(Demo::posts());
        TestSupport::signInUnreachable(store);
        PanelView view(store);
        view.resize(view.sizeHint());
        QCOMPARE(view.topBar()->captionText(), QStringLiteral("@"));
        store.setUsername(QStringLiteral("coastal.runner"));
        QCOMPARE(view.topBar()->captionText(), QStringLiteral("@coastal.runner"));
        QTest::mouseClick(view.topBar(), Qt::LeftButton, {}, view.topBar()->captionRect().center().toPoint());
        QVERIFY(!view.showSettings());

        // A name too long for the row is shortened before the menu button.
        store.setUsername(QString(80, u'w'));
        QCOMPARE(view.topBar()->captionText(), u'@' + QString(80, u'w'));
        QVERIFY(view.topBar()->captionRect().right() < view.topBar()->menuButton()->x());
    }

    void theSizeFollowsTheContent()
    {
        Store store(false);
        store.setPosts(Demo::posts());
        // A container learns of every change of the measured size through a layout request.
        QWidget container;
        auto* view = new PanelView(store, &container);
        container.show();
        LayoutRequests requests;
        container.installEventFilter(&requests);
        QCOMPARE(view->sizeHint().width(), 364);
        const int grid = view->sizeHint().height();

        view->setShowSettings(true);
        const int settings = view->sizeHint().height();
        QVERIFY(settings < grid);
        QTRY_VERIFY(requests.count > 0);
        requests.count = 0;
        view->setShowSettings(false);
        QCOMPARE(view->sizeHint().height(), grid);
        QTRY_VERIFY(requests.count > 0);

        // One row of tiles less when the tab has four posts.
        QTest::mouseClick(view->tabBar()->button(Store::Tab::trials), Qt::LeftButton);
        QVERIFY(view->sizeHint().height() < grid);
    }

    void aLongErrorGrowsUpwardsOverTheGrid()
    {
        Store store(false);
        store.setPosts(Demo::posts());
        PanelView view(store);
        view.resize(view.sizeHint());
        const QSize before = view.sizeHint();
        const QRect gridBefore = view.grid()->geometry();
        QVERIFY(!view.errorOverlay()->isVisibleTo(&view));

        TestSupport::signInUnreachable(store);
        const QString message = *store.errorMessage();
        QCOMPARE(view.errorOverlay()->message(), message);
        QVERIFY(view.errorOverlay()->isVisibleTo(&view));
        // No room taken: same size, the grid where it was.
        QCOMPARE(view.sizeHint(), before);
        QCOMPARE(view.grid()->geometry(), gridBefore);

        // Several lines: the last sits in the gap above the bar, the rest reach over the grid.
        const QRect overlay = view.errorOverlay()->geometry();
        const QRect bar = view.summaryBar()->geometry();
        QVERIFY(view.errorOverlay()->textHeight(Theme::contentWidth) >
                1.5 * view.errorOverlay()->lineHeight());
        QVERIFY(overlay.bottom() < bar.top());
        QVERIFY(overlay.top() < view.grid()->geometry().bottom());
        QVERIFY(overlay.width() <= bar.width() + 1);

        // Red text in the gap between the grid and the bar.
        const QImage image = renderWidget(view, 2);
        bool red = false;
        const double gapTop = view.grid()->geometry().bottom() + 1;
        for (double y = gapTop; y < bar.top() && !red; y += 0.5) {
            for (double x = bar.left(); x < bar.right() && !red; x += 0.5) {
                const QColor pixel = pixelAt(image, QPointF(x, y));
                red = pixel.alpha() > 200 && pixel.red() > 200 && pixel.green() < 120;
            }
        }
        QVERIFY(red);
    }

    void errorsAreCutToASentenceOrTwo_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("short") << "Instagram returned HTTP 500"
                               << "Instagram returned HTTP 500";
        QTest::newRow("two sentences") << "Your Instagram sign-in has expired. Log in again from Settings."
                                       << "Your Instagram sign-in has expired. Log in again from Settings.";
        QTest::newRow("third sentence dropped") << "One. Two! Three? Four."
                                                << "One. Two!";
        QTest::newRow("dots inside words are no stops")
            << "Unsupported get request. Object 1.5 does not exist, see https://example.com/docs. Please "
               "read the docs."
            << "Unsupported get request. Object 1.5 does not exist, see https://example.com/docs.";
        QTest::newRow("line breaks and tabs") << "Bad\r\n\r\n\trequest\n"
                                              << "Bad request";
        QTest::newRow("escapes and overrides")
            << u"Bad\x1b[2J\x1b]52;c;eA==\x07 re\u202Equest\u2028end"_s << "Bad [2J ]52;c;eA== re quest end";
        QTest::newRow("long words cut at a space")
            << QString("lorem ").repeated(20'000) << QString("lorem ").repeated(39) + "lorem…";
        QTest::newRow("no spaces") << QString(100'000, u'x') << QString(239, u'x') + u'…';
        QTest::newRow("a pair is not split")
            << QString(238, u'x') + u"😀"_s.repeated(50) << QString(238, u'x') + u'…';
        QTest::newRow("long second sentence") << "Short. " + QString(500, u'y') + "."
                                              << "Short. " + QString(232, u'y') + u'…';
        QTest::newRow("sentences past the window") << QString(600, u' ') + "Late." << u"…"_s;
    }

    void errorsAreCutToASentenceOrTwo()
    {
        QFETCH(QString, message);
        QFETCH(QString, shown);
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
        QVERIFY2(store.errorMessage()->size() >= huge.size() - 1,
                 qPrintable(store.errorMessage()->left(200)));

        // A few lines above the bar, reaching no higher than the last row of tiles.
        const ErrorOverlay& overlay = *view.errorOverlay();
        QVERIFY(overlay.isVisibleTo(&view));
        QVERIFY(overlay.message().endsWith(u'…'));
        QVERIFY(overlay.message().size() <= 241);
        QVERIFY(overlay.textHeight(Theme::contentWidth) <= 5 * overlay.lineHeight());
        const QList<Tile*> tiles = view.grid()->tiles();
        QVERIFY(overlay.geometry().top() >
                tiles[tiles.size() - 5]->mapTo(&view, QPoint(0, 0)).y() + tiles.first()->height());

        view.setShowSettings(true);
        QCOMPARE(view.settingsView()->errorLabel()->text(), overlay.message());
    }

    void theRenderedPanel()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        Store store(false);
        store.setPosts(Demo::posts());
        const QImage image = renderPanel(store, {}, 2);
        QCOMPARE(image.devicePixelRatio(), 2.0);
        QCOMPARE(image.format(), QImage::Format_ARGB32_Premultiplied);
        QCOMPARE(image.width(), 728);
        // Transparent where nothing is painted (the container draws the black).
        QCOMPARE(pixelAt(image, QPointF(1, 1)).alpha(), 0);

        // Probe the painted pieces at places read from a laid-out twin.
        PanelView twin(store);
        QCOMPARE(renderWidget(twin, 2), image); // which also delivers the twin's pending resizes
        QCOMPARE(image.height(), twin.height() * 2);
        CapsuleButton* open = twin.hero()->openButton();
        const QPointF openFace = QPointF(open->mapTo(&twin, QPoint(0, 0))) + QPointF(3, open->height() / 2.0);
        QVERIFY2(near(pixelAt(image, openFace), QColor(Theme::green)),
                 qPrintable(pixelAt(image, openFace).name()));
        CapsuleButton* posted = twin.tabBar()->button(Store::Tab::posted);
        const QPointF capsuleFace =
            QPointF(posted->mapTo(&twin, QPoint(0, 0))) + QPointF(posted->width() / 2.0, 1.5);
        QVERIFY(near(pixelAt(image, capsuleFace), QColor(Theme::tabSelected)));
        // The first tile's ring is off, the third's on when it is hovered.
        Tile* third = twin.grid()->tiles()[2];
        const QPointF ringPoint =
            QPointF(third->mapTo(&twin, QPoint(0, 0))) + QPointF(third->width() / 2.0, 0.75);
        QVERIFY(pixelAt(image, ringPoint).lightness() < 150);
        const QImage hovered = renderPanel(store, {store.posts(Store::Tab::posted)[2], false}, 2);
        QVERIFY(pixelAt(hovered, ringPoint).lightness() > 180);
    }

    void monospacedDigits_data()
    {
        QTest::addColumn<double>("size");
        QTest::addColumn<Theme::Weight>("weight");
        QTest::newRow("hero number") << Theme::scaled(32) << Theme::Weight::semibold;
        QTest::newRow("hero value") << Theme::scaled(20) << Theme::Weight::semibold;
        QTest::newRow("engagement counts") << Theme::scaled(7) << Theme::Weight::regular;
        QTest::newRow("summary bar") << Theme::scaled(7) << Theme::Weight::medium;
        QTest::newRow("tab counts") << Theme::scaled(7) << Theme::Weight::semibold;
        QTest::newRow("tile number") << Theme::scaled(6.5) << Theme::Weight::semibold;
        QTest::newRow("tile skip rate") << Theme::scaled(5.5) << Theme::Weight::medium;
        QTest::newRow("badge") << Theme::scaled(5) << Theme::Weight::bold;
    }

    void monospacedDigits()
    {
        QFETCH(double, size);
        QFETCH(Theme::Weight, weight);
        const QFont font = Theme::font(size, weight);
        const QFontInfo info(font);
        QCOMPARE(info.family(), QStringLiteral("Noto Sans"));
        const QFontMetricsF metrics(font);
        const double zero = metrics.horizontalAdvance(u'0');
        QVERIFY(zero > 0);
        for (char16_t digit = u'1'; digit <= u'9'; ++digit)
            QCOMPARE(metrics.horizontalAdvance(QChar(digit)), zero);
        // The weights are the font's own, not one face standing in for all.
        QCOMPARE(info.weight(), font.weight());
    }

    void fontSizesAreLogicalPixels()
    {
        // A 41.6 font draws its em at 41.6 logical pixels, whatever the DPI of the device.
        const QFont font = Theme::font(41.6, Theme::Weight::semibold);
        QVERIFY(std::abs(QFontInfo(font).pixelSize() - 42) <= 1);
    }

private:
    QList<QUrl> m_opened;
};

QTEST_MAIN(ViewsTest)
#include "tst_views.moc"

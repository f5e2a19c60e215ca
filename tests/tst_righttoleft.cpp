#include "base/Translations.h"
#include "graph/Demo.h"
#include "support/ViewFixture.h"
#include "text/Numbers.h"
#include "views/CapsuleButton.h"
#include "views/ErrorOverlay.h"
#include "views/Hero.h"
#include "views/PostGrid.h"
#include "views/Render.h"
#include "views/ScrollIndicator.h"
#include "views/SettingsView.h"
#include "views/SummaryBar.h"
#include "views/Switch.h"
#include "views/TabBar.h"
#include "views/Theme.h"
#include "views/Tile.h"
#include "views/TopBar.h"

#include <QLabel>
#include <QLocale>
#include <QMap>
#include <QPainter>
#include <QScopeGuard>
#include <QTest>

#include <functional>

using TestSupport::ShownPanel;
using TestSupport::TextRecorder;

Q_DECLARE_METATYPE(Qt::LayoutDirection)

namespace {

using Pick = std::function<QWidget*(PanelView&)>;

// Where a widget sits in the panel, in the panel's coordinates.
QRect placeIn(const QWidget& widget, const QWidget& root)
{
    return QRect(widget.mapTo(&root, QPoint(0, 0)), widget.size());
}

QRect mirrored(const QRect& rect, int width)
{
    return QRect(width - rect.x() - rect.width(), rect.y(), rect.width(), rect.height());
}

QRectF mirrored(const QRectF& rect, double width)
{
    return QRectF(width - rect.x() - rect.width(), rect.y(), rect.width(), rect.height());
}

bool nearRect(const QRectF& a, const QRectF& b, double tolerance = 0.01)
{
    return std::abs(a.left() - b.left()) <= tolerance && std::abs(a.top() - b.top()) <= tolerance &&
           std::abs(a.width() - b.width()) <= tolerance && std::abs(a.height() - b.height()) <= tolerance;
}

// The painted texts of `root`, once each: a text painted twice is left out, its places ambiguous.
QHash<QString, QRectF> paintedOnce(QWidget& root)
{
    TextRecorder recorder(root.size());
    root.render(&recorder);
    QHash<QString, QRectF> once;
    QSet<QString> twice;
    for (const TextRecorder::Text& text : recorder.texts()) {
        if (once.contains(text.text))
            twice.insert(text.text);
        once.insert(text.text, text.rect);
    }
    for (const QString& text : std::as_const(twice))
        once.remove(text);
    return once;
}

} // namespace

// Right to left (Arabic, Hebrew) the panel mirrors: every box at x lands at width − x − w, the
// reading order of the grid and the tabs starts on the right, and the arrows follow it.
class RightToLeftTest : public TestSupport::ViewSuite {
    Q_OBJECT

private Q_SLOTS:
    void cleanup()
    {
        QGuiApplication::setLayoutDirection(Qt::LeftToRight);
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    void widgetsMirror_data()
    {
        QTest::addColumn<Pick>("pick");
        QTest::newRow("top bar") << Pick([](PanelView& v) -> QWidget* { return v.topBar(); });
        QTest::newRow("··· button") << Pick(
            [](PanelView& v) -> QWidget* { return v.topBar()->menuButton(); });
        QTest::newRow("hero") << Pick([](PanelView& v) -> QWidget* { return v.hero(); });
        QTest::newRow("Open") << Pick([](PanelView& v) -> QWidget* { return v.hero()->openButton(); });
        QTest::newRow("tab bar") << Pick([](PanelView& v) -> QWidget* { return v.tabBar(); });
        QTest::newRow("first tab") << Pick(
            [](PanelView& v) -> QWidget* { return v.tabBar()->button(Tab::posted); });
        QTest::newRow("second tab") << Pick(
            [](PanelView& v) -> QWidget* { return v.tabBar()->button(Tab::trials); });
        QTest::newRow("first tile") << Pick([](PanelView& v) -> QWidget* { return v.grid()->tiles().at(0); });
        QTest::newRow("second tile") << Pick(
            [](PanelView& v) -> QWidget* { return v.grid()->tiles().at(1); });
        QTest::newRow("first of the second row")
            << Pick([](PanelView& v) -> QWidget* { return v.grid()->tiles().at(PostGrid::columns); });
        QTest::newRow("last tile") << Pick([](PanelView& v) -> QWidget* { return v.grid()->tiles().last(); });
        QTest::newRow("scroll indicator")
            << Pick([](PanelView& v) -> QWidget* { return v.scrollIndicator(); });
        QTest::newRow("summary bar") << Pick([](PanelView& v) -> QWidget* { return v.summaryBar(); });
        QTest::newRow("error line") << Pick([](PanelView& v) -> QWidget* { return v.errorOverlay(); });
    }

    void widgetsMirror()
    {
        QFETCH(Pick, pick);
        Store store(false);
        store.setPosts(Demo::posts());
        PanelView view(store);
        renderWidget(view, 1); // laid out, as hidden widgets are only when painted
        const QRect before = placeIn(*pick(view), view);

        view.setLayoutDirection(Qt::RightToLeft);
        QCOMPARE(placeIn(*pick(view), view), mirrored(before, view.width()));
        // And back, where nothing has moved.
        view.setLayoutDirection(Qt::LeftToRight);
        QCOMPARE(placeIn(*pick(view), view), before);
    }

    void theApplicationsDirectionReachesANewPanel()
    {
        // As a catalogue that says RTL sets it: the panel built afterwards starts mirrored.
        Store store(false);
        store.setPosts(Demo::posts());
        PanelView ltr(store);
        renderWidget(ltr, 1);
        const QRect first = placeIn(*ltr.grid()->tiles().at(0), ltr);
        const QRect tab = placeIn(*ltr.tabBar()->button(Tab::posted), ltr);
        QGuiApplication::setLayoutDirection(Qt::RightToLeft);
        PanelView rtl(store);
        renderWidget(rtl, 1);
        QCOMPARE(rtl.width(), ltr.width());
        QCOMPARE(placeIn(*rtl.grid()->tiles().at(0), rtl), mirrored(first, ltr.width()));
        QCOMPARE(placeIn(*rtl.tabBar()->button(Tab::posted), rtl), mirrored(tab, ltr.width()));
        // The panel already open follows too.
        QCOMPARE(placeIn(*ltr.grid()->tiles().at(0), ltr), mirrored(first, ltr.width()));
    }

    void paintedBoxesMirror()
    {
        Store store(false);
        store.setPosts(Demo::posts());
        PanelView view(store);
        renderWidget(view, 1); // laid out, as hidden widgets are only when painted
        Hero& hero = *view.hero();
        const QRectF number = hero.numberRect(), unit = hero.unitRect();
        const QList<SummaryBar::PlacedText> bar = view.summaryBar()->placedTexts();
        Tile* badged = nullptr;
        for (Tile* tile : view.grid()->tiles()) {
            if (!tile->badgeRect().isEmpty())
                badged = tile;
        }
        QVERIFY(badged);
        const QRectF badge = badged->badgeRect();
        QVERIFY(!number.isEmpty() && !unit.isEmpty() && bar.size() >= 3);

        view.setLayoutDirection(Qt::RightToLeft);
        // The runs mirror, the ink inside them does not: the side bearings of the big digits
        // are a few pixels.
        QVERIFY(nearRect(hero.numberRect(), mirrored(number, hero.width()), 8));
        QVERIFY(nearRect(hero.unitRect(), mirrored(unit, hero.width()), 8));
        QVERIFY(hero.numberRect().left() > hero.width() / 2.0);
        // The unit after the number in reading order: on its left.
        QVERIFY(hero.unitRect().right() < hero.numberRect().left());
        const QList<SummaryBar::PlacedText> shown = view.summaryBar()->placedTexts();
        QCOMPARE(shown.size(), bar.size());
        for (qsizetype i = 0; i < bar.size(); ++i)
            QVERIFY2(nearRect(shown[i].box, mirrored(bar[i].box, view.summaryBar()->width())),
                     qPrintable(bar[i].text));
        QVERIFY(nearRect(badged->badgeRect(), mirrored(badge, badged->width())));
    }

    void paintedTextsMirror_data()
    {
        QTest::addColumn<QString>("text");
        for (const char* text : {"latest post", "reach", "accounts", "9.3K", "716", "posted", "trial reels"})
            QTest::newRow(text) << QString::fromUtf8(text);
    }

    void paintedTextsMirror()
    {
        QFETCH(QString, text);
        Store store(false);
        store.setPosts(Demo::posts());
        PanelView view(store);
        renderWidget(view, 1); // laid out, as hidden widgets are only when painted
        const QHash<QString, QRectF> ltr = paintedOnce(view);
        view.setLayoutDirection(Qt::RightToLeft);
        const QHash<QString, QRectF> rtl = paintedOnce(view);
        QVERIFY2(ltr.contains(text) && rtl.contains(text), qPrintable(QStringList(ltr.keys()).join(u'|')));
        QVERIFY2(nearRect(rtl.value(text), mirrored(ltr.value(text), view.width()), 0.1),
                 qPrintable(QStringLiteral("%1 at %2, not %3")
                                .arg(text)
                                .arg(rtl.value(text).x())
                                .arg(mirrored(ltr.value(text), view.width()).x())));
    }

    void arrowsFollowTheReadingOrderInTheGrid_data()
    {
        QTest::addColumn<Qt::LayoutDirection>("direction");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("to");
        QTest::newRow("ltr right") << Qt::LeftToRight << 1 << int(Qt::Key_Right) << 2;
        QTest::newRow("ltr left") << Qt::LeftToRight << 1 << int(Qt::Key_Left) << 0;
        QTest::newRow("rtl right goes back") << Qt::RightToLeft << 1 << int(Qt::Key_Right) << 0;
        QTest::newRow("rtl left goes on") << Qt::RightToLeft << 1 << int(Qt::Key_Left) << 2;
        QTest::newRow("rtl left past the row's end")
            << Qt::RightToLeft << PostGrid::columns - 1 << int(Qt::Key_Left) << PostGrid::columns;
        QTest::newRow("rtl right at the first stays") << Qt::RightToLeft << 0 << int(Qt::Key_Right) << 0;
        QTest::newRow("rtl down") << Qt::RightToLeft << 1 << int(Qt::Key_Down) << 1 + PostGrid::columns;
    }

    void arrowsFollowTheReadingOrderInTheGrid()
    {
        QFETCH(Qt::LayoutDirection, direction);
        QFETCH(int, from);
        QFETCH(int, key);
        QFETCH(int, to);
        Store store(false);
        store.setPosts(Demo::posts());
        ShownPanel panel(store);
        panel.view.setLayoutDirection(direction);
        const QList<Tile*> tiles = panel.view.grid()->tiles();
        tiles[from]->setFocus(Qt::TabFocusReason);
        QCOMPARE(panel.view.focusWidget(), tiles[from]);
        QTest::keyClick(tiles[from], Qt::Key(key));
        QCOMPARE(panel.view.focusWidget(), tiles[to]);
        // The tile gone to is beside the one left, on the side of the arrow.
        if (key == Qt::Key_Left && to != from)
            QVERIFY(tiles[to]->x() < tiles[from]->x() || tiles[to]->y() > tiles[from]->y());
        if (key == Qt::Key_Right && to != from)
            QVERIFY(tiles[to]->x() > tiles[from]->x() || tiles[to]->y() < tiles[from]->y());
    }

    void arrowsFollowTheReadingOrderInTheTabs_data()
    {
        QTest::addColumn<Qt::LayoutDirection>("direction");
        QTest::addColumn<int>("key");
        QTest::addColumn<Tab>("chosen");
        QTest::newRow("ltr right") << Qt::LeftToRight << int(Qt::Key_Right) << Tab::trials;
        QTest::newRow("ltr left") << Qt::LeftToRight << int(Qt::Key_Left) << Tab::posted;
        QTest::newRow("rtl left") << Qt::RightToLeft << int(Qt::Key_Left) << Tab::trials;
        QTest::newRow("rtl right") << Qt::RightToLeft << int(Qt::Key_Right) << Tab::posted;
    }

    void arrowsFollowTheReadingOrderInTheTabs()
    {
        QFETCH(Qt::LayoutDirection, direction);
        QFETCH(int, key);
        QFETCH(Tab, chosen);
        Store store(false);
        store.setPosts(Demo::posts());
        ShownPanel panel(store);
        panel.view.setLayoutDirection(direction);
        CapsuleButton* first = panel.view.tabBar()->button(Tab::posted);
        first->setFocus(Qt::TabFocusReason);
        QTest::keyClick(first, Qt::Key(key));
        QCOMPARE(panel.view.selectedTab().tab(), chosen);
        QCOMPARE(panel.view.focusWidget(), panel.view.tabBar()->button(chosen));
    }

    void aSwitchMirrorsItsKnob_data()
    {
        QTest::addColumn<Qt::LayoutDirection>("direction");
        QTest::addColumn<bool>("on");
        QTest::addColumn<bool>("knobOnTheRight");
        QTest::newRow("ltr off") << Qt::LeftToRight << false << false;
        QTest::newRow("ltr on") << Qt::LeftToRight << true << true;
        QTest::newRow("rtl off") << Qt::RightToLeft << false << true;
        QTest::newRow("rtl on") << Qt::RightToLeft << true << false;
    }

    void aSwitchMirrorsItsKnob()
    {
        QFETCH(Qt::LayoutDirection, direction);
        QFETCH(bool, on);
        QFETCH(bool, knobOnTheRight);
        const Theme::SwitchStyle& st = Theme::toggle;
        Switch toggle(QStringLiteral("Open at login"), st);
        toggle.setLayoutDirection(direction);
        toggle.setCheckedSilently(on);
        toggle.resize(toggle.sizeHint());
        QImage image(toggle.size() * 2, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(2);
        image.fill(Qt::black);
        toggle.render(&image);

        // The track at the trailing end, the label at the leading one.
        const double trackLeft = direction == Qt::RightToLeft ? 0 : toggle.width() - st.trackWidth;
        const double middle = toggle.height() / 2.0;
        const double knobCentre = st.trackHeight / 2;
        const QPointF left(trackLeft + knobCentre, middle),
            right(trackLeft + st.trackWidth - knobCentre, middle);
        const QColor knob = st.knob;
        QVERIFY(TestSupport::near(TestSupport::pixelAt(image, knobOnTheRight ? right : left), knob));
        QVERIFY(!TestSupport::near(TestSupport::pixelAt(image, knobOnTheRight ? left : right), knob, 40));
        // The label's text is on the other side of the track.
        TextRecorder recorder(toggle.size());
        toggle.render(&recorder);
        QCOMPARE(recorder.texts().size(), 1);
        const QRectF label = recorder.texts().first().rect;
        if (direction == Qt::RightToLeft)
            QVERIFY(label.left() >= st.trackWidth && std::abs(label.right() - toggle.width()) < 1);
        else
            QVERIFY(label.left() < 1 && label.right() <= toggle.width() - st.trackWidth);
    }

    void aCapsulesPartsGoTheReadingWay()
    {
        // A tab's name, then its count: right to left the name is on the right.
        Store store(false);
        store.setPosts(Demo::posts());
        PanelView view(store);
        renderWidget(view, 1); // laid out, as hidden widgets are only when painted
        CapsuleButton* tab = view.tabBar()->button(Tab::posted);
        const auto places = [tab] {
            TextRecorder recorder(tab->size());
            tab->render(&recorder);
            QHash<QString, QRectF> found;
            for (const TextRecorder::Text& text : recorder.texts())
                found.insert(text.text, text.rect);
            return found;
        };
        const QHash<QString, QRectF> ltr = places();
        QVERIFY(ltr.value(QStringLiteral("posted")).right() < ltr.value(QStringLiteral("8")).left());
        view.setLayoutDirection(Qt::RightToLeft);
        const QHash<QString, QRectF> rtl = places();
        for (const QString& text : {QStringLiteral("posted"), QStringLiteral("8")})
            QVERIFY(nearRect(rtl.value(text), mirrored(ltr.value(text), tab->width()), 0.1));
    }

    // The settings page's texts keep to the leading edge, the wrapped paragraph's lines too, in
    // Arabic: a paragraph of right-to-left words turns a plain "right" round.
    void settingsTextsKeepToTheRightEdge()
    {
        Translations::apply(QStringLiteral("ar"));
        const auto english = qScopeGuard([] { Translations::apply(QStringLiteral("en")); });
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
        Store store(false);
        store.setPosts(Demo::posts());
        PanelView view(store);
        view.setLayoutDirection(Qt::RightToLeft);
        view.setShowSettings(true);
        renderWidget(view, 1);
        QLabel* explanation = view.settingsView()->explanation();
        QVERIFY(explanation->isVisibleTo(&view) && explanation->wordWrap());
        const double edge = explanation->mapTo(&view, QPoint(explanation->width(), 0)).x();
        TextRecorder recorder(view.size());
        view.render(&recorder);
        // A line may be drawn in several runs: each line's right end is its rightmost run's.
        QMap<int, double> lineEnds;
        for (const TextRecorder::Text& text : recorder.texts()) {
            if (text.widget == explanation) {
                const int line = int(std::round(text.rect.top()));
                lineEnds[line] = std::max(lineEnds.value(line, -1e9), text.rect.right());
            }
        }
        QVERIFY(lineEnds.size() >= 2);
        for (auto line = lineEnds.cbegin(); line != lineEnds.cend(); ++line)
            QVERIFY2(std::abs(line.value() - edge) <= 3,
                     qPrintable(QStringLiteral("the line at %1 ends at %2, the edge is at %3")
                                    .arg(line.key())
                                    .arg(line.value())
                                    .arg(edge)));
    }

    void anArabicCountReadsFromTheRight()
    {
        // "13 ألف": the digits first in reading order, so right of the word; the multiple "2.3×"
        // keeps its sign after its digits.
        QLocale::setDefault(QLocale(QLocale::Arabic, QLocale::Egypt));
        const QString count = compact(12900);
        const auto arabic = [](const QString& text) {
            return std::any_of(text.cbegin(), text.cend(),
                               [](QChar c) { return c.direction() == QChar::DirAL; });
        };
        QVERIFY2(arabic(count), qPrintable(count));
        Tile tile;
        tile.setLayoutDirection(Qt::RightToLeft);
        tile.resize(100, 130);
        Post post = TestSupport::viewPost(QStringLiteral("p"), 12900);
        tile.setContent(post, QImage(), {.multiple = 2.3}, false);
        TextRecorder recorder(tile.size());
        tile.render(&recorder);
        QRectF word, digits;
        for (const TextRecorder::Text& text : recorder.texts()) {
            if (arabic(text.text))
                word = text.rect;
            else if (text.text.contains(u"13"))
                digits = text.rect;
        }
        QVERIFY(!word.isEmpty() && !digits.isEmpty());
        QVERIFY(digits.left() >= word.right() - 0.5);
        // In the lower right corner, as the number's place mirrors.
        QVERIFY(digits.right() > tile.width() / 2.0);
    }
};

QTEST_MAIN(RightToLeftTest)
#include "tst_righttoleft.moc"

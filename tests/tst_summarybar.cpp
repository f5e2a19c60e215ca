#include "graph/Demo.h"
#include "support/FixedClock.h"
#include "support/ViewFixture.h"
#include "text/LocaleText.h"
#include "views/Render.h"
#include "views/SummaryBar.h"
#include "views/Theme.h"

#include <QFontMetricsF>
#include <QTest>

#include <limits>

using TestSupport::viewPost;

// The summary bar: totals, the typical and best post, the age of the data, laid out apart.
class SummaryBarTest : public TestSupport::ViewSuite {
    Q_OBJECT

private Q_SLOTS:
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
        QTest::newRow("both ends") << QList<Post>{viewPost("a", most), viewPost("b", least)} << "-1 like"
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
        // Where all four do not fit, whole figures give way: never a number cut.
        if (whole)
            QCOMPARE(placed.size(), 4);
        else
            QVERIFY(placed.size() >= 2);
        const QHash<SummaryBar::Figure, QString> full = {{SummaryBar::Figure::total, bar.totalText()},
                                                         {SummaryBar::Figure::typical, bar.typicalText()},
                                                         {SummaryBar::Figure::best, bar.bestText()},
                                                         {SummaryBar::Figure::age, bar.updatedText()}};
        const double symbol = Theme::symbolBox(Theme::scaled(7));
        QVERIFY(placed.first().box.left() > 0);
        QVERIFY(placed.last().box.right() <= bar.width() + 0.01);
        for (qsizetype i = 0; i < placed.size(); ++i) {
            const QString& text = placed[i].text;
            QVERIFY2(
                QFontMetricsF(Theme::font(Theme::scaled(7), Theme::Weight::medium)).horizontalAdvance(text) <=
                    placed[i].box.width() + 0.01,
                qPrintable(text));
            QVERIFY2(!text.contains(u'…'), qPrintable(text));
            if (placed[i].figure != SummaryBar::Figure::typical) // which may take its short word
                QCOMPARE(text, full.value(placed[i].figure));
            // Each group's symbol sits between the texts.
            if (i > 0)
                QVERIFY2(placed[i - 1].box.right() + symbol < placed[i].box.left(), qPrintable(text));
        }
        // The age goes last: nothing else says how fresh the numbers are.
        QCOMPARE(placed.last().text, bar.updatedText());
        // Painting reads the same layout.
        QVERIFY(!renderWidget(view, 2).isNull());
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

    // Right after a refresh the bar says so, not "in 0s".
    void theAgeRightAfterARefresh()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        const TestSupport::FixedClock clock;
        Store store(false);
        store.setPosts(Demo::posts());
        store.setLastUpdated(clock.time());
        PanelView view(store);
        QCOMPARE(view.summaryBar()->updatedText(), QStringLiteral("now"));
    }
};

QTEST_MAIN(SummaryBarTest)
#include "tst_summarybar.moc"

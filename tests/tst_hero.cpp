#include "base/Clock.h"
#include "support/FixedClock.h"
#include "support/ViewFixture.h"
#include "text/LocaleText.h"
#include "views/Animation.h"
#include "views/Hero.h"
#include "views/Render.h"
#include "views/RollingNumber.h"
#include "views/Theme.h"

#include <QFontMetricsF>
#include <QScopeGuard>
#include <QTest>
#include <QTextLayout>

#include <limits>

using TestSupport::viewPost;
using namespace Qt::StringLiterals;

// The hero: the focused post's numbers, its date line and engagement, within their columns.
class HeroTest : public TestSupport::ViewSuite {
    Q_OBJECT

private Q_SLOTS:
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
        const QFontMetricsF number(hero.shownNumberFont());
        const QFontMetricsF unit(Theme::font(Theme::scaled(11), Theme::Weight::semibold));
        QVERIFY2(hero.numberText().endsWith(u'…'), qPrintable(hero.numberText()));
        // Smaller before it is cut, but not below seven tenths of the usual size.
        const double usual = Theme::font(Theme::scaled(32), Theme::Weight::semibold).pointSizeF();
        QVERIFY(hero.shownNumberFont().pointSizeF() >= usual * 0.69 &&
                hero.shownNumberFont().pointSizeF() < usual);
        QVERIFY(number.horizontalAdvance(hero.numberText()) + unit.horizontalAdvance(hero.unitText()) <
                column);
        const QFontMetricsF value(Theme::font(Theme::scaled(20), Theme::Weight::semibold));
        QVERIFY2(hero.valueText().endsWith(u'…'), qPrintable(hero.valueText()));
        QVERIFY(value.horizontalAdvance(hero.valueText()) < column);

        store.setPosts({viewPost("a", 1, 48'200)});
        QCOMPARE(hero.numberText(), QStringLiteral("48K"));
    }

    // A locale whose compact form is too wide for the hero's column (German and Italian write
    // thousands in full) shows the short form rather than lose digits to an ellipsis; one whose
    // form fits keeps it.
    void aWideCountTakesTheShortForm_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<qint64>("views");
        QTest::addColumn<QString>("number"); // in the main number's large type
        QTest::addColumn<QString>("reach");  // in the right-hand column's smaller type
        const QLocale german(QLocale::German, QLocale::Germany);
        QTest::newRow("German thousands") << german << qint64(912'900) << u"913K"_s << u"912.900"_s;
        QTest::newRow("Italian thousands")
            << QLocale(QLocale::Italian, QLocale::Italy) << qint64(912'900) << u"913K"_s << u"912.900"_s;
        QTest::newRow("German millions") << german << qint64(1'234'567) << u"1.2M"_s << u"1.2M"_s;
        QTest::newRow("Spanish") << QLocale(QLocale::Spanish, QLocale::Spain) << qint64(912'900) << u"913K"_s
                                 << u"913\u00A0mil"_s;
        QTest::newRow("Turkish, narrow enough") << QLocale(QLocale::Turkish, QLocale::Turkey)
                                                << qint64(12'345) << u"12\u00A0B"_s << u"12\u00A0B"_s;
    }

    void aWideCountTakesTheShortForm()
    {
        QFETCH(QLocale, locale);
        QFETCH(qint64, views);
        QFETCH(QString, number);
        QFETCH(QString, reach);
        QLocale::setDefault(locale);
        const auto restore =
            qScopeGuard([] { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); });
        Post post = viewPost("a", 1, views);
        post.reach = views;
        Store store(false);
        store.setPosts({post});
        PanelView view(store);
        QCOMPARE(view.hero()->numberText(), number);
        QCOMPARE(view.hero()->valueText(), reach);
    }

    // Digits roll column by column; a count with right-to-left words changes at once instead, its
    // letters never drawn apart.
    void aRightToLeftCountDoesNotRoll_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<bool>("rolls");
        QTest::newRow("English") << u"13K"_s << u"14K"_s << true;
        QTest::newRow("German") << u"1,2\u00A0Mio."_s << u"1,3\u00A0Mio."_s << true;
        QTest::newRow("Arabic") << u"13\u00A0ألف"_s << u"14\u00A0ألف"_s << false;
        QTest::newRow("into Arabic") << u"999"_s << u"1.0\u00A0ألف"_s << false;
    }

    void aRightToLeftCountDoesNotRoll()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(bool, rolls);
        Animations::setInstant(false);
        const auto restore = qScopeGuard([] { Animations::setInstant(true); });
        RollingNumber number(Theme::font(Theme::scaled(32)), [] {});
        number.setText(from, false, 300);
        number.setText(to, true, 300);
        QCOMPARE(number.rolling(), rolls);
        QCOMPARE(number.text(), to);
    }

    // Under Arabic the date keeps its own direction and the line the panel's: date first, the
    // multiple after it, each whole, in one digit system.
    void aRightToLeftDateLine()
    {
        QLocale::setDefault(QLocale(QLocale::Arabic, QLocale::Egypt));
        const auto restore =
            qScopeGuard([] { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); });
        Store store(false);
        store.setPosts({viewPost("a", 1, 3000), viewPost("b", 1, 1000)});
        PanelView view(store);
        view.resize(view.sizeHint());
        const QString line = view.hero()->dateLineText();
        const QString date = LocaleText::postDate(store.posts().first().timestamp, Clock::now());
        QVERIFY2(date.contains(QChar(0x0627)), qPrintable(date)); // in Arabic script
        for (const QChar c : line)
            QVERIFY2(c < QChar(0x0660) || c > QChar(0x0669), qPrintable(line)); // no Arabic-Indic digits

        // Laid out as the hero draws it, the date stands left of the multiple, and "1.5×" reads
        // left to right in one piece.
        QTextLayout layout(line, Theme::font(Theme::scaled(7.5)));
        layout.beginLayout();
        QTextLine text = layout.createLine();
        text.setLineWidth(10'000);
        layout.endLayout();
        const qsizetype multiple = line.indexOf(QStringLiteral("1.5×"));
        QVERIFY(multiple > 0);
        const double multipleLeft = text.cursorToX(int(multiple));
        QVERIFY2(text.cursorToX(int(line.indexOf(date))) < multipleLeft, qPrintable(line));
        QVERIFY(text.cursorToX(int(multiple + 3)) > text.cursorToX(int(multiple)));

        const QImage image = renderWidget(view, 2);
        if (!qEnvironmentVariableIsEmpty("TALLYWICK_PNG_DIR"))
            image.save(qEnvironmentVariable("TALLYWICK_PNG_DIR") + "/rtl-date-line.png");
    }

    void theDateLineEndsWithTheMultiple()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        const TestSupport::FixedClock sameYear; // as the posts: the date goes without its year
        Store store(false);
        store.setPosts({viewPost("a", 1, 3000), viewPost("b", 1, 1000)});
        PanelView view(store);
        QCOMPARE(view.hero()->dateLineText(),
                 QStringLiteral("\u200E\u2068Monday, Jan 5\u2069 · \u20681.5× typical\u2069"));
        QCOMPARE(view.hero()->unitText(), QStringLiteral("views"));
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
};

QTEST_MAIN(HeroTest)
#include "tst_hero.moc"

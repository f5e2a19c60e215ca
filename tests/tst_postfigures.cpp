#include "support/ViewFixture.h"
#include "text/Multiples.h"
#include "views/PostFigures.h"
#include "views/Theme.h"

#include <QTest>

using TestSupport::viewPost;

// The figures the hero and the tiles show for a post: its multiple of the typical post, and
// the colours of its dots.
class PostFiguresTest : public TestSupport::ViewSuite {
    Q_OBJECT

private Q_SLOTS:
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
        QCOMPARE(Multiples::typical(PostFigures::multiple(post, median)), text);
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
};

QTEST_MAIN(PostFiguresTest)
#include "tst_postfigures.moc"

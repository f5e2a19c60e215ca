#include "graph/Demo.h"
#include "store/Statistics.h"
#include "store/Store.h"

#include <QTest>

#include <limits>

#include <clocale>

namespace {

Post postWith(qint64 likes, std::optional<qint64> views = std::nullopt,
              std::optional<double> skip = std::nullopt)
{
    Post post{.id = QString::number(likes), .mediaType = QStringLiteral("VIDEO")};
    post.likes = likes;
    post.views = views;
    post.skipRate = skip;
    return post;
}

QList<Post> likesOnly(std::initializer_list<qint64> likes)
{
    QList<Post> posts;
    for (qint64 value : likes)
        posts.append(postWith(value));
    return posts;
}

} // namespace

class StatisticsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Formatting must ignore a locale whose decimal separator is a comma.
        QVERIFY(std::setlocale(LC_ALL, "de_DE.UTF-8"));
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        QCOMPARE(QLocale().toString(1.5, 'f', 1), QString("1,5"));
    }

    void median_data()
    {
        QTest::addColumn<QList<Post>>("posts");
        QTest::addColumn<double>("median");
        QTest::newRow("empty") << QList<Post>{} << 0.0;
        QTest::newRow("single") << likesOnly({7}) << 7.0;
        QTest::newRow("odd") << likesOnly({5, 1, 3}) << 3.0;
        QTest::newRow("even") << likesOnly({4, 1, 3, 2}) << 2.5;
        QTest::newRow("views win over likes")
            << QList<Post>{postWith(1000, 10), postWith(1), postWith(3)} << 3.0;
        QTest::newRow("huge values do not overflow")
            << likesOnly({4'000'000'000'000'000'000, 4'000'000'000'000'000'000}) << 4e18;
        QTest::newRow("the two largest counts")
            << likesOnly({std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::max() - 1})
            << 0x1p63;
    }
    void median()
    {
        QFETCH(QList<Post>, posts);
        QFETCH(double, median);
        QCOMPARE(Statistics::median(posts), median);
    }

    void medianSkip_data()
    {
        QTest::addColumn<QList<Post>>("posts");
        QTest::addColumn<std::optional<double>>("median");
        QTest::newRow("none") << likesOnly({1, 2}) << std::optional<double>();
        QTest::newRow("skips posts without a rate")
            << QList<Post>{postWith(1, {}, 40), postWith(2), postWith(3, {}, 10), postWith(4, {}, 20)}
            << std::optional<double>(20);
        QTest::newRow("even") << QList<Post>{postWith(1, {}, 30), postWith(2, {}, 45)}
                              << std::optional<double>(37.5);
    }
    void medianSkip()
    {
        QFETCH(QList<Post>, posts);
        QFETCH(std::optional<double>, median);
        QCOMPARE(Statistics::medianSkip(posts), median);
    }

    void usesViews()
    {
        QVERIFY(!Statistics::usesViews({}));
        QVERIFY(!Statistics::usesViews(likesOnly({1, 2})));
        QVERIFY(Statistics::usesViews({postWith(1), postWith(2, 0)}));
    }

    void demoStatisticsPerTab()
    {
        Store store(false);
        store.setPosts(Demo::posts());
        // Posted views: 8300 12900 14100 19400 | 27600 31000 91700 156000.
        QCOMPARE(store.median(), (19400 + 27600) * 0.5);
        QCOMPARE(store.medianSkip(), std::optional<double>(39));
        QVERIFY(store.usesViews());

        store.setTab(Store::Tab::trials); // 9800 11200 | 23400 48200
        QCOMPARE(store.median(), (11200 + 23400) * 0.5);
        QCOMPARE(store.medianSkip(), std::optional<double>(33));
    }

    void compact_data()
    {
        QTest::addColumn<qint64>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << qint64(0) << "0";
        QTest::newRow("999") << qint64(999) << "999";
        QTest::newRow("-999") << qint64(-999) << "-999";
        QTest::newRow("1000") << qint64(1000) << "1.0K";
        QTest::newRow("1250") << qint64(1250) << "1.2K"; // printf rounds the binary value half-even
        QTest::newRow("9999") << qint64(9999) << "10.0K";
        QTest::newRow("10000") << qint64(10000) << "10K";
        QTest::newRow("48200") << qint64(48200) << "48K";
        QTest::newRow("156000") << qint64(156000) << "156K";
        QTest::newRow("999999") << qint64(999999) << "1000K";
        QTest::newRow("1000000") << qint64(1000000) << "1.0M";
        QTest::newRow("9999999") << qint64(9999999) << "10.0M";
        QTest::newRow("10000000") << qint64(10000000) << "10M";
        QTest::newRow("-5000") << qint64(-5000) << "-5.0K";
        QTest::newRow("-20000000") << qint64(-20000000) << "-20.0M";
        QTest::newRow("max") << std::numeric_limits<qint64>::max() << "9223372036855M";
    }
    void compact()
    {
        QFETCH(qint64, value);
        QFETCH(QString, text);
        QCOMPARE(::compact(value), text);
    }

    void fixedPoint_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("text");
        QTest::newRow("one decimal") << 2.34 << 1 << "2.3";
        QTest::newRow("ties to even on the binary value") << 0.25 << 1 << "0.2";
        QTest::newRow("negative") << -12.7 << 1 << "-12.7";
        QTest::newRow("no decimals rounds") << 34.6 << 0 << "35";
        QTest::newRow("2^64 in full") << 1.8446744073709552e19 << 1 << "18446744073709551616.0";
    }

    void fixedPoint()
    {
        QFETCH(double, value);
        QFETCH(int, decimals);
        QFETCH(QString, text);
        // A German locale would write a decimal comma.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        const QString written = ::fixedPoint(value, decimals);
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QCOMPARE(written, text);
    }

    void fixedPointWritesTheWidestDoublesWhole_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("start");
        QTest::addColumn<qsizetype>("length");
        // 309 digits before the point.
        QTest::newRow("largest") << std::numeric_limits<double>::max() << 1 << "179769313486231570"
                                 << qsizetype(311);
        QTest::newRow("lowest") << std::numeric_limits<double>::lowest() << 0 << "-179769313486231570"
                                << qsizetype(310);
    }

    void fixedPointWritesTheWidestDoublesWhole()
    {
        QFETCH(double, value);
        QFETCH(int, decimals);
        QFETCH(QString, start);
        QFETCH(qsizetype, length);
        const QString written = ::fixedPoint(value, decimals);
        QVERIFY2(written.startsWith(start), qPrintable(written.left(40)));
        QCOMPARE(written.size(), length);
        QCOMPARE(written.endsWith(QStringLiteral(".0")), decimals == 1);
    }
};

QTEST_GUILESS_MAIN(StatisticsTest)
#include "tst_statistics.moc"

/*
 * Checks the medians computed over a list of posts and the choice between views and likes. Small
 * builders make posts that carry only the numbers a case needs, and data tables feed them to
 * Statistics together with the expected result. No file or window is involved, and the cases are
 * independent of one another.
 */
#include "store/Statistics.h"
#include "store/Store.h"

#include <QTest>

namespace {

// The id is taken from the likes, so posts with equal likes share an id.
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
    void median_data()
    {
        QTest::addColumn<QList<Post>>("posts");
        QTest::addColumn<double>("median");
        QTest::newRow("empty") << QList<Post>{} << 0.0;
        QTest::newRow("single") << likesOnly({7}) << 7.0;
        QTest::newRow("odd") << likesOnly({5, 1, 3}) << 3.0;
        // Sorted, the middle pair is 2 and 3, so the result is their mean.
        QTest::newRow("even") << likesOnly({4, 1, 3, 2}) << 2.5;
        QTest::newRow("views win over likes")
            << QList<Post>{postWith(1000, 10), postWith(1), postWith(3)} << 3.0;
        QTest::newRow("huge values do not overflow")
            << likesOnly({4'000'000'000'000'000'000, 4'000'000'000'000'000'000}) << 4e18;
        // The sum, 2^64 - 3, does not fit in a qint64. The mean, 2^63 - 1.5, rounds to 2^63 as a
        // double.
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
        // Without a single rate the result is empty, not 0, which would be a real rate.
        QTest::newRow("none") << likesOnly({1, 2}) << std::optional<double>();
        // The rates 10, 20 and 40 give 20. Counting the missing one as 0 would give 15.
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
        // One post with views is enough, and a count of 0 is still a count.
        QVERIFY(Statistics::usesViews({postWith(1), postWith(2, 0)}));
    }
};

QTEST_GUILESS_MAIN(StatisticsTest)
#include "tst_statistics.moc"

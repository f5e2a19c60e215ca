#include "graph/Demo.h"
#include "support/FixedClock.h"

#include <QSet>
#include <QTest>

#include <optional>

class DemoTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // What the panel relies on when there is no account, rather than the table itself.
    void postsHoldTogether()
    {
        const TestSupport::FixedClock clock;
        const QList<Post> posts = Demo::posts();
        QCOMPARE(posts.size(), 12);

        QSet<QString> ids;
        int trials = 0;
        for (qsizetype i = 0; i < posts.size(); ++i) {
            const Post& post = posts[i];
            const QString row = QStringLiteral("post %1").arg(i);
            ids.insert(post.id);
            QVERIFY2(post.id.startsWith(QLatin1String("demo")), qPrintable(row));
            QVERIFY2(!post.caption.isEmpty(), qPrintable(row));

            // Newest first, a day and a half apart, the newest an hour old.
            if (i == 0)
                QCOMPARE(post.timestamp, clock.time().addSecs(-3600));
            else
                QCOMPARE(posts[i - 1].timestamp.msecsTo(post.timestamp), qint64(-86400 * 1600));

            // Every number follows from the views, as a real account's would roughly.
            QVERIFY2(post.views && *post.views > 0, qPrintable(row));
            const qint64 views = *post.views;
            QCOMPARE(post.likes, views / 18);
            QCOMPARE(post.comments, views / 400);
            QCOMPARE(post.reach, std::optional(qint64(double(views) * 0.72)));
            QCOMPARE(post.saves, std::optional(views / 90));
            QCOMPARE(post.shares, std::optional(views / 140));

            // Only reels have a skip rate, and a trial reel is a reel.
            const bool reel = post.mediaType == QLatin1String("VIDEO");
            QVERIFY2(reel || post.mediaType == QLatin1String("IMAGE") ||
                         post.mediaType == QLatin1String("CAROUSEL_ALBUM"),
                     qPrintable(row));
            QCOMPARE(post.skipRate.has_value(), reel);
            if (post.skipRate)
                QVERIFY2(*post.skipRate > 0 && *post.skipRate < 100, qPrintable(row));
            QVERIFY2(!post.isTrial || reel, qPrintable(row));
            trials += post.isTrial ? 1 : 0;

            // Tiles are drawn in evenly spread hues, never from the network.
            QCOMPARE(post.demoHue, std::optional(double(i) / 12));
            QVERIFY(!post.thumbURL);
            QCOMPARE(post.permalink, std::optional(QUrl("https://www.instagram.com/")));
        }
        QCOMPARE(ids.size(), posts.size());
        // Both tabs have something to show.
        QVERIFY(trials > 0 && trials < posts.size());
    }

    void generatedAfreshOnEveryRead()
    {
        std::optional<TestSupport::FixedClock> clock(std::in_place);
        const QList<Post> first = Demo::posts();
        const QDateTime later = clock->time().addSecs(90);
        clock.reset();
        clock.emplace(later);
        const QList<Post> second = Demo::posts();
        QCOMPARE(second[0].timestamp, first[0].timestamp.addSecs(90));
        Post moved = second[0];
        moved.timestamp = first[0].timestamp;
        QCOMPARE(moved, first[0]);
    }
};

QTEST_GUILESS_MAIN(DemoTest)
#include "tst_demo.moc"

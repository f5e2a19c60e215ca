#include "model/Demo.h"
#include "support/FixedClock.h"

#include <QTest>

#include <optional>

class DemoTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void table_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("mediaType");
        QTest::addColumn<qint64>("views");
        QTest::addColumn<std::optional<double>>("skipRate");
        QTest::addColumn<bool>("isTrial");
        const std::optional<double> none;
        QTest::newRow("0") << 0 << "Sunrise long run along the coast"
                           << "VIDEO" << qint64(48200) << std::optional(18.0) << true;
        QTest::newRow("1") << 1 << "What I eat before a race"
                           << "CAROUSEL_ALBUM" << qint64(12900) << none << false;
        QTest::newRow("2") << 2 << "Marathon week vlog"
                           << "VIDEO" << qint64(23400) << std::optional(32.0) << true;
        QTest::newRow("3") << 3 << "3 drills that fixed my form"
                           << "VIDEO" << qint64(91700) << std::optional(39.0) << false;
        QTest::newRow("4") << 4 << "Rest day reset"
                           << "IMAGE" << qint64(8300) << none << false;
        QTest::newRow("5") << 5 << QString::fromUtf8("New PR!! \U0001F3C1") << "VIDEO" << qint64(156000)
                           << std::optional(53.0) << false;
        QTest::newRow("6") << 6 << "Packing for race weekend"
                           << "CAROUSEL_ALBUM" << qint64(14100) << none << false;
        QTest::newRow("7") << 7 << "Trying the viral workout"
                           << "VIDEO" << qint64(31000) << std::optional(27.0) << false;
        QTest::newRow("8") << 8 << "Q&A: how I balance training"
                           << "VIDEO" << qint64(9800) << std::optional(34.0) << true;
        QTest::newRow("9") << 9 << "Shoe rotation 2026"
                           << "CAROUSEL_ALBUM" << qint64(27600) << none << false;
        QTest::newRow("10") << 10 << "Hill repeats in the rain"
                            << "VIDEO" << qint64(11200) << std::optional(48.0) << true;
        QTest::newRow("11") << 11 << "Recovery routine"
                            << "IMAGE" << qint64(19400) << none << false;
    }
    void table()
    {
        QFETCH(int, index);
        QFETCH(QString, caption);
        QFETCH(QString, mediaType);
        QFETCH(qint64, views);
        QFETCH(std::optional<double>, skipRate);
        QFETCH(bool, isTrial);

        const TestSupport::FixedClock clock;
        const QList<Post> posts = Demo::posts();
        QCOMPARE(posts.size(), 12);
        const Post& post = posts[index];
        QCOMPARE(post.id, QStringLiteral("demo%1").arg(index));
        QCOMPARE(post.caption, caption);
        QCOMPARE(post.mediaType, mediaType);
        QCOMPARE(post.views, std::optional(views));
        QCOMPARE(post.likes, views / 18);
        QCOMPARE(post.comments, views / 400);
        QCOMPARE(post.reach, std::optional(qint64(double(views) * 0.72)));
        QCOMPARE(post.saves, std::optional(views / 90));
        QCOMPARE(post.shares, std::optional(views / 140));
        QCOMPARE(post.skipRate, skipRate);
        QCOMPARE(post.isTrial, isTrial);
        QCOMPARE(post.demoHue, std::optional(index / 12.0));
        QVERIFY(!post.thumbURL);
        QCOMPARE(post.permalink, std::optional(QUrl("https://www.instagram.com/")));

        const qint64 age = qint64((index * 86400 * 1.6 + 3600) * 1000);
        QCOMPARE(post.timestamp, clock.time().addMSecs(-age));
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

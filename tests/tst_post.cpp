#include "graph/Post.h"

#include <QJsonDocument>
#include <QSet>
#include <QTest>

namespace {

Post barePost()
{
    return Post{.id = QStringLiteral("1"),
                .caption = QStringLiteral("hello"),
                .mediaType = QStringLiteral("IMAGE"),
                .timestamp = QDateTime(QDate(2001, 1, 1), QTime(0, 0, 10), Qt::UTC)};
}

} // namespace

class PostTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void barePostHasSevenKeys()
    {
        const QJsonObject json = barePost().toJson();
        QStringList keys = json.keys();
        keys.sort();
        QCOMPARE(keys,
                 (QStringList{"caption", "comments", "id", "isTrial", "likes", "mediaType", "timestamp"}));
        QCOMPARE(json.value("timestamp").toDouble(), 10.0);
        QVERIFY(json.value("isTrial").isBool());
    }

    void presentOptionalsAreWritten()
    {
        Post post = barePost();
        post.thumbURL = QUrl("https://cdn.example/a b.jpg?x=1");
        post.permalink = QUrl("https://www.instagram.com/p/abc/");
        post.views = 0;
        post.skipRate = 42.5;
        post.demoHue = 0.25;
        const QJsonObject json = post.toJson();
        QCOMPARE(json.value("views").toInteger(-1), 0);
        QCOMPARE(json.value("thumbURL").toString(), QString("https://cdn.example/a%20b.jpg?x=1"));
        QCOMPARE(json.value("permalink").toString(), QString("https://www.instagram.com/p/abc/"));
        QCOMPARE(json.value("skipRate").toDouble(), 42.5);
        QCOMPARE(json.value("demoHue").toDouble(), 0.25);
        QVERIFY(!json.contains("reach"));
        QVERIFY(!QJsonDocument(json).toJson().contains("null"));
    }

    void timestampCountsFrom2001_data()
    {
        QTest::addColumn<QDateTime>("time");
        QTest::addColumn<double>("seconds");
        QTest::newRow("reference") << QDateTime(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC) << 0.0;
        QTest::newRow("fraction") << QDateTime(QDate(2001, 1, 1), QTime(0, 0, 1, 500), Qt::UTC) << 1.5;
        QTest::newRow("before 2001") << QDateTime(QDate(2000, 12, 31), QTime(23, 59), Qt::UTC) << -60.0;
        QTest::newRow("unix epoch") << QDateTime::fromSecsSinceEpoch(0, Qt::UTC) << -978307200.0;
    }
    void timestampCountsFrom2001()
    {
        QFETCH(QDateTime, time);
        QFETCH(double, seconds);
        QCOMPARE(secondsSinceReferenceDate(time), seconds);
    }

    void absentIsNotZero()
    {
        Post absent = barePost();
        Post zero = barePost();
        zero.skipRate = 0.0;
        QVERIFY(absent != zero);
        zero.skipRate.reset();
        QVERIFY(absent == zero);
        QCOMPARE(qHash(absent), qHash(zero));
    }

    void equalityCoversEveryField()
    {
        const Post base = barePost();
        QList<Post> variants(15, base);
        variants[0].id = "2";
        variants[1].caption = "other";
        variants[2].mediaType = "VIDEO";
        variants[3].thumbURL = QUrl("https://a/");
        variants[4].permalink = QUrl("https://b/");
        variants[5].timestamp = base.timestamp.addSecs(1);
        variants[6].likes = 1;
        variants[7].comments = 1;
        variants[8].views = 1;
        variants[9].reach = 1;
        variants[10].saves = 1;
        variants[11].shares = 1;
        variants[12].skipRate = 1;
        variants[13].isTrial = true;
        variants[14].demoHue = 0.5;
        QSet<Post> set{base};
        for (const Post& variant : variants) {
            QVERIFY(variant != base);
            set.insert(variant);
        }
        QCOMPARE(set.size(), 16);
    }
};

QTEST_GUILESS_MAIN(PostTest)
#include "tst_post.moc"

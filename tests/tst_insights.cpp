#include "graph/GraphRequests.h"
#include "graph/InstagramAPI.h"
#include "support/Async.h"
#include "support/GraphFixture.h"
#include "support/GraphSuite.h"
#include "support/TestEnvironment.h"

#include "FakeGraph.h"

#include <QFile>
#include <QJsonArray>
#include <QTest>

using namespace InstagramAPI;
using TestSupport::await;
using TestSupport::logEntries;
using TestSupport::route;

namespace {

const QString kReelLists = QStringLiteral("views,reach,saved,shares,reels_skip_rate");

QJsonObject mediaItem(const QString& id, const QString& type)
{
    QJsonObject item{{QStringLiteral("id"), id}};
    if (!type.isEmpty())
        item.insert(QStringLiteral("media_type"), type);
    return item;
}

QJsonObject scenario(const QJsonArray& items, const QJsonObject& insights, const QJsonObject& delays = {})
{
    return {{QStringLiteral("media"), QJsonObject{{QStringLiteral("items"), items}}},
            {QStringLiteral("insights"), insights},
            {QStringLiteral("delays"), delays}};
}

QJsonObject metric(const QString& name, QJsonObject value)
{
    value.insert(QStringLiteral("name"), name);
    return value;
}

QJsonObject total(const QJsonValue& value)
{
    return {{QStringLiteral("total_value"), QJsonObject{{QStringLiteral("value"), value}}}};
}

QJsonObject values(const QJsonValue& value)
{
    return {{QStringLiteral("values"), QJsonArray{QJsonObject{{QStringLiteral("value"), value}}}}};
}

QVariant variant(const std::optional<qint64>& value)
{
    return value ? QVariant(*value) : QVariant();
}

} // namespace

class InsightsTest : public TestSupport::GraphSuite {
    Q_OBJECT

private Q_SLOTS:
    void metricListsWhenEveryRequestFails_data()
    {
        QTest::addColumn<QString>("mediaType");
        QTest::addColumn<QStringList>("lists");
        const QStringList other{QStringLiteral("views,reach,saved,shares"), QStringLiteral("reach,saved"),
                                QStringLiteral("reach")};
        QTest::newRow("video") << QStringLiteral("VIDEO") << (QStringList{kReelLists} + other);
        QTest::newRow("image") << QStringLiteral("IMAGE") << other;
        QTest::newRow("carousel") << QStringLiteral("CAROUSEL_ALBUM") << other;
        QTest::newRow("no media type") << QString() << other;
    }

    void metricListsWhenEveryRequestFails()
    {
        QFETCH(QString, mediaType);
        QFETCH(QStringList, lists);
        m_graph.setScenario(
            scenario({mediaItem(QStringLiteral("m/1"), mediaType)},
                     {{QStringLiteral("m/1"), QJsonObject{{QStringLiteral("metrics"), QJsonObject()}}}}));
        const QList<Post> posts = await(recentPosts(m_account, 40));

        QCOMPARE(posts.size(), 1);
        const Post& post = posts.first();
        QVERIFY(!post.views && !post.reach && !post.saves && !post.shares && !post.skipRate);
        const QList<FakeGraph::Request> requests = m_graph.requestsEndingWith(QStringLiteral("/insights"));
        QStringList sent;
        for (const FakeGraph::Request& request : requests) {
            QCOMPARE(request.host, QStringLiteral("instagram"));
            QCOMPARE(request.path, QStringLiteral("/v24.0/m%2F1/insights"));
            QCOMPARE(request.query.queryItems().size(), 2);
            QCOMPARE(request.value(QStringLiteral("access_token")), QStringLiteral("IGtoken"));
            sent.append(request.value(QStringLiteral("metric")));
        }
        QCOMPARE(sent, lists);
    }

    void answerWithoutNumbersEndsTheSearch()
    {
        const QJsonObject empty{
            {QStringLiteral("body"), QJsonObject{{QStringLiteral("data"), QJsonArray()}}}};
        m_graph.setScenario(
            scenario({mediaItem(QStringLiteral("1"), QStringLiteral("VIDEO"))},
                     {{QStringLiteral("1"),
                       QJsonObject{{QStringLiteral("answers"), QJsonObject{{kReelLists, empty}}}}}}));
        const QList<Post> posts = await(recentPosts(m_account, 40));
        QCOMPARE(m_graph.requestsEndingWith(QStringLiteral("/insights")).size(), 1);
        QVERIFY(!posts.first().views && !posts.first().reach && !posts.first().skipRate);
    }

    void videoWithoutSkipRate()
    {
        const QJsonObject metrics{{QStringLiteral("views"), 10},
                                  {QStringLiteral("reach"), 8},
                                  {QStringLiteral("saved"), 2},
                                  {QStringLiteral("shares"), 1}};
        m_graph.setScenario(
            scenario({mediaItem(QStringLiteral("1"), QStringLiteral("VIDEO"))},
                     {{QStringLiteral("1"), QJsonObject{{QStringLiteral("metrics"), metrics}}}}));
        const Post post = await(recentPosts(m_account, 40)).first();

        QCOMPARE(post.views, 10);
        QCOMPARE(post.reach, 8);
        QCOMPARE(post.saves, 2);
        QCOMPARE(post.shares, 1);
        QCOMPARE(post.skipRate, std::nullopt);
        QCOMPARE(m_graph.requestsEndingWith(QStringLiteral("/insights")).size(), 2);
        QCOMPARE(logEntries().last(), QStringLiteral("skip rate available on 0 of 1 reels"));
    }

    void conversions_data()
    {
        QTest::addColumn<QJsonArray>("data");
        QTest::addColumn<QVariant>("views");
        QTest::addColumn<QVariant>("reach");
        QTest::addColumn<QVariant>("saves");
        QTest::addColumn<QVariant>("shares");
        QTest::addColumn<QVariant>("skipRate");

        const QString skip = QStringLiteral("reels_skip_rate");
        const QVariant none;
        const auto n = [](qint64 value) { return QVariant(value); };

        QTest::newRow("all five") << QJsonArray{metric(QStringLiteral("views"), total(1200)),
                                                metric(QStringLiteral("reach"), total(900)),
                                                metric(QStringLiteral("saved"), total(30)),
                                                metric(QStringLiteral("shares"), total(12)),
                                                metric(skip, total(0.42))}
                                  << n(1200) << n(900) << n(30) << n(12) << QVariant(42.0);
        QTest::newRow("skip rate as a percentage")
            << QJsonArray{metric(skip, values(37.5))} << none << none << none << none << QVariant(37.5);
        QTest::newRow("skip rate of exactly 1")
            << QJsonArray{metric(skip, values(1))} << none << none << none << none << QVariant(100.0);
        QTest::newRow("skip rate of 0")
            << QJsonArray{metric(skip, values(0))} << none << none << none << none << QVariant(0.0);
        QTest::newRow("skip rate above 100 percent")
            << QJsonArray{metric(skip, values(100.5))} << none << none << none << none << none;
        QTest::newRow("negative skip rate")
            << QJsonArray{metric(skip, values(-0.2))} << none << none << none << none << none;
        QTest::newRow("skip rate beyond 64 bits")
            << QJsonArray{metric(skip, total(1.8e19))} << none << none << none << none << none;
        QTest::newRow("skip rate of exactly 100")
            << QJsonArray{metric(skip, values(100))} << none << none << none << none << QVariant(100.0);
        QTest::newRow("fractions truncated towards zero")
            << QJsonArray{metric(QStringLiteral("views"), values(12.9)),
                          metric(QStringLiteral("reach"), values(-3.7))}
            << n(12) << n(-3) << none << none << none;
        QJsonObject both = total(5);
        both.insert(QStringLiteral("values"), QJsonArray{QJsonObject{{QStringLiteral("value"), 9}}});
        QTest::newRow("total_value before values")
            << QJsonArray{metric(QStringLiteral("views"), both)} << n(5) << none << none << none << none;
        QTest::newRow("first of the values")
            << QJsonArray{metric(QStringLiteral("views"),
                                 QJsonObject{{QStringLiteral("values"),
                                              QJsonArray{QJsonObject{{QStringLiteral("value"), 7}},
                                                         QJsonObject{{QStringLiteral("value"), 8}}}}})}
            << n(7) << none << none << none << none;
        QTest::newRow("later duplicate wins") << QJsonArray{metric(QStringLiteral("reach"), total(1)),
                                                            metric(QStringLiteral("reach"), total(2))}
                                              << none << n(2) << none << none << none;
        QJsonObject textTotal = total(QStringLiteral("12"));
        textTotal.insert(QStringLiteral("values"), QJsonArray{QJsonObject{{QStringLiteral("value"), 9}}});
        QTest::newRow("text total_value does not fall back")
            << QJsonArray{metric(QStringLiteral("views"), textTotal)} << none << none << none << none << none;
        QTest::newRow("total_value without value falls back")
            << QJsonArray{metric(QStringLiteral("views"),
                                 QJsonObject{{QStringLiteral("total_value"), QJsonObject()},
                                             {QStringLiteral("values"),
                                              QJsonArray{QJsonObject{{QStringLiteral("value"), 4}}}}})}
            << n(4) << none << none << none << none;
        QTest::newRow("empty values")
            << QJsonArray{metric(QStringLiteral("views"),
                                 QJsonObject{{QStringLiteral("values"), QJsonArray()}})}
            << none << none << none << none << none;
        QTest::newRow("beyond 64 bits") << QJsonArray{metric(QStringLiteral("views"), total(1e30)),
                                                      metric(QStringLiteral("reach"), total(-1e19))}
                                        << none << none << none << none << none;
        QTest::newRow("name not text") << QJsonArray{QJsonObject{{QStringLiteral("name"), 1},
                                                                 {QStringLiteral("total_value"),
                                                                  QJsonObject{{QStringLiteral("value"), 3}}}}}
                                       << none << none << none << none << none;
        QTest::newRow("unknown metric ignored") << QJsonArray{metric(QStringLiteral("likes"), total(3)),
                                                              metric(QStringLiteral("saved"), total(4))}
                                                << none << none << n(4) << none << none;
    }

    void conversions()
    {
        QFETCH(QJsonArray, data);
        const QJsonObject answer{{QStringLiteral("body"), QJsonObject{{QStringLiteral("data"), data}}}};
        m_graph.setScenario(
            scenario({mediaItem(QStringLiteral("1"), QStringLiteral("VIDEO"))},
                     {{QStringLiteral("1"),
                       QJsonObject{{QStringLiteral("answers"), QJsonObject{{kReelLists, answer}}}}}}));
        const Post post = await(recentPosts(m_account, 40)).first();

        QTEST(variant(post.views), "views");
        QTEST(variant(post.reach), "reach");
        QTEST(variant(post.saves), "saves");
        QTEST(variant(post.shares), "shares");
        QFETCH(QVariant, skipRate);
        QCOMPARE(post.skipRate.has_value(), skipRate.isValid());
        if (post.skipRate)
            QCOMPARE(*post.skipRate, skipRate.toDouble());
        QCOMPARE(m_graph.requestsEndingWith(QStringLiteral("/insights")).size(), 1);
    }

    // The fake answers the first post last; every post must still get its own numbers.
    void fortyPostsFinishingInReverse()
    {
        const QStringList types{QStringLiteral("VIDEO"), QStringLiteral("IMAGE"),
                                QStringLiteral("CAROUSEL_ALBUM")};
        QJsonArray items;
        QJsonObject insights, delays;
        for (int i = 0; i < 40; ++i) {
            const QString id = QStringLiteral("post%1").arg(i);
            items.append(mediaItem(id, types.at(i % 3)));
            QJsonObject metrics{{QStringLiteral("views"), 1000 + i},
                                {QStringLiteral("reach"), 2000 + i},
                                {QStringLiteral("saved"), i},
                                {QStringLiteral("shares"), 3 * i}};
            if (i % 3 == 0)
                metrics.insert(QStringLiteral("reels_skip_rate"), 10 + i);
            insights.insert(id,
                            QJsonObject{{QStringLiteral("metrics"), metrics},
                                        {QStringLiteral("format"),
                                         i % 2 ? QStringLiteral("values") : QStringLiteral("total_value")}});
            delays.insert(QStringLiteral("/instagram/v24.0/%1/insights").arg(id), (40 - i) * 5);
        }
        m_graph.setScenario(scenario(items, insights, delays));
        const QList<Post> posts = await(recentPosts(m_account, 40));

        QCOMPARE(posts.size(), 40);
        for (int i = 0; i < 40; ++i) {
            const Post& post = posts.at(i);
            QCOMPARE(post.id, QStringLiteral("post%1").arg(i));
            QCOMPARE(post.views, 1000 + i);
            QCOMPARE(post.reach, 2000 + i);
            QCOMPARE(post.saves, i);
            QCOMPARE(post.shares, 3 * i);
            QCOMPARE(post.skipRate, i % 3 == 0 ? std::optional<double>(10 + i) : std::nullopt);
        }
        QCOMPARE(m_graph.requestsEndingWith(QStringLiteral("/insights")).size(), 40);
        QCOMPARE(logEntries().last(), QStringLiteral("skip rate available on 14 of 14 reels"));
        QStringList inListOrder = m_graph.answered().filter(QStringLiteral("/insights"));
        std::sort(inListOrder.begin(), inListOrder.end(), [](const QString& a, const QString& b) {
            return a.section(QLatin1Char('/'), 3).mid(4).toInt() <
                   b.section(QLatin1Char('/'), 3).mid(4).toInt();
        });
        QVERIFY2(m_graph.answered().filter(QStringLiteral("/insights")) != inListOrder,
                 "the answers came in list order");
    }

    void followers_data()
    {
        QTest::addColumn<QJsonObject>("answer");
        QTest::addColumn<QVariant>("count");
        const auto body = [](const QJsonValue& count) {
            return route(QStringLiteral("instagram"), QStringLiteral("/v24.0/me"),
                         QJsonObject{{QStringLiteral("followers_count"), count},
                                     {QStringLiteral("id"), QStringLiteral("1")}});
        };
        QTest::newRow("number") << body(41873) << QVariant(qint64(41873));
        QTest::newRow("whole number with a fraction part") << body(12.0) << QVariant(qint64(12));
        QTest::newRow("fraction") << body(12.5) << QVariant();
        QTest::newRow("text") << body(QStringLiteral("41873")) << QVariant();
        QTest::newRow("null") << body(QJsonValue::Null) << QVariant();
        QTest::newRow("beyond 64 bits") << body(1e30) << QVariant();
        QTest::newRow("missing") << route(QStringLiteral("instagram"), QStringLiteral("/v24.0/me"),
                                          QJsonObject())
                                 << QVariant();
        QTest::newRow("error") << route(QStringLiteral("instagram"), QStringLiteral("/v24.0/me"),
                                        QJsonObject{{QStringLiteral("followers_count"), 5}}, 400)
                               << QVariant();
    }

    void followers()
    {
        QFETCH(QJsonObject, answer);
        m_graph.setScenario({{QStringLiteral("routes"), QJsonArray{answer}}});
        QTEST(variant(await(InstagramAPI::followers(m_account))), "count");

        QCOMPARE(m_graph.requests().size(), 1);
        const FakeGraph::Request request = m_graph.requests().first();
        QCOMPARE(request.path, QStringLiteral("/v24.0/me"));
        QCOMPARE(request.value(QStringLiteral("fields")), QStringLiteral("followers_count"));
        QCOMPARE(request.value(QStringLiteral("access_token")), QStringLiteral("IGtoken"));
        QVERIFY(logEntries().isEmpty());
    }

    void followersOnTheFacebookRoot()
    {
        m_graph.setScenario({{QStringLiteral("routes"),
                              QJsonArray{route(QStringLiteral("facebook"), QStringLiteral("/v24.0/17841"),
                                               QJsonObject{{QStringLiteral("followers_count"), 5}})}}});
        const IGAccount account{facebookRoot(), QStringLiteral("17841"), QStringLiteral("shop"),
                                QStringLiteral("EAAtoken")};
        QCOMPARE(await(InstagramAPI::followers(account)), 5);
        QCOMPARE(m_graph.requests().first().host, QStringLiteral("facebook"));
    }

    // One whole refresh of the sample account: resolution, media, insights, followers.
    void sampleAccountRefresh()
    {
        QString error;
        const QJsonObject sample =
            FakeGraph::loadScenario(QStringLiteral(FAKEGRAPH_SCENARIOS "/sample-40.json"), &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        m_graph.setScenario(sample);

        const IGAccount account = await(resolveAccount(QStringLiteral("IGdemo-token")));
        const QList<Post> posts = await(recentPosts(account, 40));
        QCOMPARE(await(InstagramAPI::followers(account)), 41873);

        QCOMPARE(account.username, QStringLiteral("tallywick.demo"));
        QCOMPARE(posts.size(), 40);
        QCOMPARE(std::count_if(posts.cbegin(), posts.cend(), [](const Post& p) { return p.isTrial; }), 3);
        QVERIFY(
            std::all_of(posts.cbegin(), posts.cend(), [](const Post& p) { return p.views && p.thumbURL; }));
        // Every post needs one insights request, and a reel without skip rate one more.
        qsizetype retries = 0;
        for (const QJsonValue item :
             sample.value(QStringLiteral("media")).toObject().value(QStringLiteral("items")).toArray()) {
            const QJsonObject metrics = sample.value(QStringLiteral("insights"))
                                            .toObject()
                                            .value(item[QStringLiteral("id")].toString())
                                            .toObject()
                                            .value(QStringLiteral("metrics"))
                                            .toObject();
            retries += item[QStringLiteral("media_type")] == QStringLiteral("VIDEO") &&
                       !metrics.contains(QStringLiteral("reels_skip_rate"));
        }
        QCOMPARE(m_graph.requests().size(), 1 + 1 + 40 + retries + 1);
        QCOMPARE(m_graph.requestCount(QStringLiteral("facebook")), 0);
        qInfo("one refresh of the sample account: %lld requests", qint64(m_graph.requests().size()));
    }
};

QTEST_MAIN(InsightsTest)
#include "tst_insights.moc"

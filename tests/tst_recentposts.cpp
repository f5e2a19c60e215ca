#include "graph/APIError.h"
#include "graph/GraphRequests.h"
#include "graph/InstagramAPI.h"
#include "support/Async.h"
#include "support/FixedClock.h"
#include "support/GraphFixture.h"
#include "support/GraphSuite.h"
#include "support/TestEnvironment.h"

#include "FakeGraph.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

#include <algorithm>

using namespace InstagramAPI;
using TestSupport::await;
using TestSupport::logEntries;

namespace {

const QString kFull =
    QStringLiteral("id,caption,media_type,media_url,thumbnail_url,permalink,timestamp,like_count,"
                   "comments_count,media_product_type,is_shared_to_feed");
const QString kBasic = QStringLiteral(
    "id,caption,media_type,media_url,thumbnail_url,permalink,timestamp,like_count,comments_count");

// What one media element should become; empty texts stand for none.
struct Expected {
    QString mediaType = QStringLiteral("IMAGE");
    QString thumb{};
    QString permalink{};
    QString caption{};
    QString timestamp{}; // ISO 8601 in UTC; empty: the time of the call
    qint64 likes = 0;
    qint64 comments = 0;
    bool trial = false;
};

QJsonObject item(std::initializer_list<std::pair<QString, QJsonValue>> members)
{
    QJsonObject object(members);
    if (!object.contains(QStringLiteral("id")))
        object.insert(QStringLiteral("id"), QStringLiteral("1"));
    return object;
}

QJsonObject answer(const QJsonValue& data)
{
    return {{QStringLiteral("body"), QJsonObject{{QStringLiteral("data"), data}}}};
}

} // namespace

Q_DECLARE_METATYPE(Expected)

class RecentPostsTest : public TestSupport::GraphSuite {
    Q_OBJECT

    // The media list answered as given for the request with placement fields; every insights
    // request fails (no insights in the scenario).
    void serveMedia(const QJsonObject& placementAnswer, const QJsonObject& basicAnswer = {})
    {
        QJsonObject media{{QStringLiteral("placementFieldsAnswer"), placementAnswer}};
        if (!basicAnswer.isEmpty())
            media.insert(QStringLiteral("basicFieldsAnswer"), basicAnswer);
        m_graph.setScenario({{QStringLiteral("media"), media}});
    }

private Q_SLOTS:
    void mapping_data()
    {
        QTest::addColumn<QJsonObject>("element");
        QTest::addColumn<Expected>("expected");

        const QString m = QStringLiteral("http://cdn.test/m.jpg"),
                      t = QStringLiteral("http://cdn.test/t.jpg");
        const auto url = [](const QString& value) { return QJsonValue(value); };
        const QString type = QStringLiteral("media_type"), media = QStringLiteral("media_url"),
                      thumbnail = QStringLiteral("thumbnail_url"), stamp = QStringLiteral("timestamp"),
                      product = QStringLiteral("media_product_type"),
                      shared = QStringLiteral("is_shared_to_feed"), likes = QStringLiteral("like_count"),
                      comments = QStringLiteral("comments_count");
        const QString video = QStringLiteral("VIDEO"), reels = QStringLiteral("REELS");

        // Pictures
        QTest::newRow("video takes thumbnail_url")
            << item({{type, video}, {media, url(m)}, {thumbnail, url(t)}})
            << Expected{.mediaType = video, .thumb = t};
        QTest::newRow("image takes media_url")
            << item({{type, QStringLiteral("IMAGE")}, {media, url(m)}, {thumbnail, url(t)}})
            << Expected{.thumb = m};
        QTest::newRow("carousel takes media_url")
            << item({{type, QStringLiteral("CAROUSEL_ALBUM")}, {media, url(m)}})
            << Expected{.mediaType = QStringLiteral("CAROUSEL_ALBUM"), .thumb = m};
        QTest::newRow("image without media_url takes thumbnail_url")
            << item({{type, QStringLiteral("IMAGE")}, {thumbnail, url(t)}}) << Expected{.thumb = t};
        QTest::newRow("video without thumbnail_url has none")
            << item({{type, video}, {media, url(m)}}) << Expected{.mediaType = video};
        QTest::newRow("media_url not text")
            << item({{media, 5}, {thumbnail, url(t)}}) << Expected{.thumb = t};
        QTest::newRow("no picture at all") << item({}) << Expected{};
        QTest::newRow("no media_type is an image")
            << item({{media, url(m)}, {thumbnail, url(t)}}) << Expected{.thumb = m};
        QTest::newRow("media_type not text") << item({{type, 3}, {media, url(m)}}) << Expected{.thumb = m};
        QTest::newRow("unparsable URL") << item({{media, QStringLiteral("http://[oops")}}) << Expected{};
        QTest::newRow("empty URL") << item({{media, QString()}}) << Expected{};

        // Texts
        QTest::newRow("caption and permalink")
            << item({{QStringLiteral("caption"), QStringLiteral("Hello ☀")},
                     {QStringLiteral("permalink"), QStringLiteral("https://www.instagram.com/p/x/")}})
            << Expected{.permalink = QStringLiteral("https://www.instagram.com/p/x/"),
                        .caption = QStringLiteral("Hello ☀")};
        QTest::newRow("caption and permalink not text")
            << item({{QStringLiteral("caption"), 1}, {QStringLiteral("permalink"), true}}) << Expected{};

        // Times
        QTest::newRow("+0000 is UTC") << item({{stamp, QStringLiteral("2024-03-05T07:08:09+0000")}})
                                      << Expected{.timestamp = QStringLiteral("2024-03-05T07:08:09Z")};
        QTest::newRow("Z") << item({{stamp, QStringLiteral("2024-12-31T23:59:59Z")}})
                           << Expected{.timestamp = QStringLiteral("2024-12-31T23:59:59Z")};
        QTest::newRow("offset with colon") << item({{stamp, QStringLiteral("2024-03-05T09:08:09+02:00")}})
                                           << Expected{.timestamp = QStringLiteral("2024-03-05T07:08:09Z")};
        QTest::newRow("negative offset") << item({{stamp, QStringLiteral("2024-03-04T23:38:09-07:30")}})
                                         << Expected{.timestamp = QStringLiteral("2024-03-05T07:08:09Z")};
        for (const char* text : {"2024-03-05T07:08:09.250Z", "2024-03-05T07:08:09", "2024-03-05",
                                 "2024-03-05 07:08:09Z", "2024-03-05T07:08Z", "2024-03-05T24:00:00Z",
                                 "2023-02-29T07:08:09Z", "2024-03-05T07:08:09+0200", "2024-03-05t07:08:09z",
                                 "20240305T070809Z", " 2024-03-05T07:08:09Z", "2024-03-05T07:08:60Z", ""})
            QTest::addRow("unparsable time \"%s\"", text)
                << item({{stamp, QString::fromLatin1(text)}}) << Expected{};
        QTest::newRow("unparsable time with a trailing line feed")
            << item({{stamp, QStringLiteral("2024-03-05T07:08:09Z\n")}}) << Expected{};
        QTest::newRow("time as a number") << item({{stamp, 1709622489}}) << Expected{};

        // Counts
        QTest::newRow("counts") << item({{likes, 120}, {comments, 7}})
                                << Expected{.likes = 120, .comments = 7};
        QTest::newRow("whole count written with a fraction")
            << item({{likes, 12.0}}) << Expected{.likes = 12};
        QTest::newRow("fractional count") << item({{likes, 12.5}, {comments, 0.1}}) << Expected{};
        QTest::newRow("count as text") << item({{likes, QStringLiteral("12")}}) << Expected{};
        QTest::newRow("count beyond 64 bits") << item({{likes, 1e30}}) << Expected{};
        QTest::newRow("large exact count")
            << item({{likes, qint64(9007199254740993)}}) << Expected{.likes = 9007199254740993};

        // Trials
        QTest::newRow("reel not shared to feed") << item({{type, video}, {product, reels}, {shared, false}})
                                                 << Expected{.mediaType = video, .trial = true};
        QTest::newRow("reel shared to feed")
            << item({{type, video}, {product, reels}, {shared, true}}) << Expected{.mediaType = video};
        QTest::newRow("reel without feed info")
            << item({{type, video}, {product, reels}}) << Expected{.mediaType = video};
        QTest::newRow("feed info as text")
            << item({{product, reels}, {shared, QStringLiteral("false")}}) << Expected{};
        QTest::newRow("feed info null") << item({{product, reels}, {shared, QJsonValue::Null}}) << Expected{};
        QTest::newRow("feed post not shared")
            << item({{product, QStringLiteral("FEED")}, {shared, false}}) << Expected{};
        QTest::newRow("lower-case reels")
            << item({{product, QStringLiteral("reels")}, {shared, false}}) << Expected{};
    }

    void mapping()
    {
        QFETCH(QJsonObject, element);
        QFETCH(Expected, expected);
        serveMedia(answer(QJsonArray{element}));

        const TestSupport::FixedClock clock;
        const QList<Post> posts = await(recentPosts(m_account, 40));

        QCOMPARE(posts.size(), 1);
        const Post& post = posts.first();
        QCOMPARE(post.id, element.value(QStringLiteral("id")).toString());
        QCOMPARE(post.mediaType, expected.mediaType);
        QCOMPARE(post.thumbURL,
                 expected.thumb.isEmpty() ? std::nullopt : std::optional(QUrl(expected.thumb)));
        QCOMPARE(post.permalink,
                 expected.permalink.isEmpty() ? std::nullopt : std::optional(QUrl(expected.permalink)));
        QCOMPARE(post.caption, expected.caption);
        if (expected.timestamp.isEmpty())
            QCOMPARE(post.timestamp, clock.time());
        else
            QCOMPARE(post.timestamp, QDateTime::fromString(expected.timestamp, Qt::ISODate));
        QCOMPARE(post.likes, expected.likes);
        QCOMPARE(post.comments, expected.comments);
        QCOMPARE(post.isTrial, expected.trial);
        QVERIFY(!post.views && !post.reach && !post.saves && !post.shares && !post.skipRate && !post.demoHue);
    }

    void countsInTheLog()
    {
        const QJsonArray data{
            item({{QStringLiteral("id"), QStringLiteral("r1")},
                  {QStringLiteral("media_type"), QStringLiteral("VIDEO")},
                  {QStringLiteral("media_product_type"), QStringLiteral("REELS")},
                  {QStringLiteral("is_shared_to_feed"), false}}),
            item({{QStringLiteral("id"), QStringLiteral("r2")},
                  {QStringLiteral("media_type"), QStringLiteral("VIDEO")},
                  {QStringLiteral("media_product_type"), QStringLiteral("REELS")},
                  {QStringLiteral("is_shared_to_feed"), true}}),
            item({{QStringLiteral("id"), QStringLiteral("i1")}}),
            QJsonObject{{QStringLiteral("id"), 5},
                        {QStringLiteral("is_shared_to_feed"), QJsonValue::Null}}, // dropped, still counted
        };
        serveMedia(answer(data));
        const QList<Post> posts = await(recentPosts(m_account, 40));

        QCOMPARE(posts.size(), 3);
        QCOMPARE(posts.at(0).id, QStringLiteral("r1"));
        QCOMPARE(posts.at(2).id, QStringLiteral("i1"));
        QCOMPARE(
            logEntries(),
            (QStringList{QStringLiteral("fetched 3 posts: 1 not shared to feed (trial), 3 with feed info"),
                         QStringLiteral("skip rate available on 0 of 2 reels")}));

        const QList<FakeGraph::Request> requests = m_graph.requestsEndingWith(QStringLiteral("/media"));
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.first().host, QStringLiteral("instagram"));
        QCOMPARE(requests.first().path, QStringLiteral("/v24.0/me/media"));
        QCOMPARE(requests.first().value(QStringLiteral("fields")), kFull);
        QCOMPARE(requests.first().value(QStringLiteral("limit")), QStringLiteral("40"));
        QCOMPARE(requests.first().value(QStringLiteral("access_token")), QStringLiteral("IGtoken"));
    }

    // Taken for an empty account, any of these would wipe every post on show: each is a failed
    // request, first of the list with placement fields, then of the one without.
    void garbledAnswerFails_data()
    {
        QTest::addColumn<QJsonObject>("answer");
        const auto body = [](const QJsonValue& value) {
            return QJsonObject{{QStringLiteral("body"), value}};
        };
        const auto text = [](const QString& text, int status = 200) {
            return QJsonObject{{QStringLiteral("text"), text}, {QStringLiteral("status"), status}};
        };
        const QByteArray page = QJsonDocument(QJsonObject{{QStringLiteral("data"), QJsonArray{item({})}}})
                                    .toJson(QJsonDocument::Compact);
        QTest::newRow("no data") << body(QJsonObject());
        QTest::newRow("data is an object") << body(QJsonObject{{QStringLiteral("data"), QJsonObject()}});
        QTest::newRow("data is text") << body(QJsonObject{{QStringLiteral("data"), QStringLiteral("x")}});
        QTest::newRow("one element is no object")
            << body(QJsonObject{{QStringLiteral("data"), QJsonArray{item({}), QStringLiteral("x")}}});
        QTest::newRow("data holds null")
            << body(QJsonObject{{QStringLiteral("data"), QJsonArray{QJsonValue()}}});
        QTest::newRow("an array") << body(QJsonArray{1, 2});
        QTest::newRow("error as text")
            << body(QJsonObject{{QStringLiteral("error"), QStringLiteral("rate limited")}});
        QTest::newRow("HTML page") << text(QStringLiteral("<html><body>Please wait</body></html>"));
        QTest::newRow("status 204") << text(QString(), 204);
        QTest::newRow("status 399") << text(QString(), 399);
        QTest::newRow("cut off without a length") << QJsonObject{
            {QStringLiteral("text"), QString::fromUtf8(page)}, {QStringLiteral("cutAfter"), page.size() - 3}};

        // Lists of which not one item can be read.
        const auto list = [&body](const QJsonArray& items) {
            return body(QJsonObject{{QStringLiteral("data"), items}});
        };
        const QJsonObject numbered{{QStringLiteral("id"), 17900000001.0},
                                   {QStringLiteral("media_url"), QStringLiteral("https://cdn.test/1.jpg")},
                                   {QStringLiteral("like_count"), 5}};
        QTest::newRow("ids are numbers")
            << list({numbered, QJsonObject{{QStringLiteral("id"), 17900000002.0}}});
        QTest::newRow("items without id")
            << list({QJsonObject{{QStringLiteral("caption"), QStringLiteral("hi")}}, QJsonObject()});
        QTest::newRow("ids null or empty") << list({QJsonObject{{QStringLiteral("id"), QJsonValue()}},
                                                    QJsonObject{{QStringLiteral("id"), QString()}}});
        QJsonArray pastTheLimit;
        for (int i = 0; i < 40; ++i)
            pastTheLimit.append(numbered);
        pastTheLimit.append(item({}));
        QTest::newRow("the one readable item past the limit") << list(pastTheLimit);
    }

    void garbledAnswerFails()
    {
        QFETCH(QJsonObject, answer);
        serveMedia(answer, answer);
        QVERIFY_THROWS_EXCEPTION(APIError, await(recentPosts(m_account, 40)));
        QCOMPARE(logEntries(), QStringList{QStringLiteral(
                                   "reel placement fields unavailable; trial reels can't be told apart")});
        // Both lists were asked for. Qt may send a request again on a connection that broke off, so
        // under load the server may record them in either order.
        const QList<FakeGraph::Request> requests = m_graph.requestsEndingWith(QStringLiteral("/media"));
        for (const QString& fields : {kBasic, kFull}) {
            QVERIFY2(std::any_of(requests.cbegin(), requests.cend(),
                                 [&fields](const FakeGraph::Request& request) {
                                     return request.value(QStringLiteral("fields")) == fields;
                                 }),
                     qPrintable(fields));
        }
    }

    // The fall-back list is read when only the first answer is garbled.
    void garbledFirstAnswerFallsBack_data()
    {
        QTest::addColumn<QJsonObject>("first");
        QTest::newRow("no data") << QJsonObject{{QStringLiteral("body"), QJsonObject()}};
        QTest::newRow("no item with a text id")
            << answer(QJsonArray{QJsonObject{{QStringLiteral("id"), 17900000001.0}}});
    }

    void garbledFirstAnswerFallsBack()
    {
        QFETCH(QJsonObject, first);
        serveMedia(first, answer(QJsonArray{item({})}));
        QCOMPARE(await(recentPosts(m_account, 40)).size(), 1);
    }

    void emptyAccount()
    {
        serveMedia(answer(QJsonArray()));
        QCOMPARE(await(recentPosts(m_account, 40)), QList<Post>());
        QCOMPARE(
            logEntries(),
            (QStringList{QStringLiteral("fetched 0 posts: 0 not shared to feed (trial), 0 with feed info"),
                         QStringLiteral("skip rate available on 0 of 0 reels")}));
    }

    // "limit" is a request, not a promise: a page of thousands stays at the limit, and only the
    // first page is read.
    void pageLongerThanTheLimit()
    {
        QJsonArray items;
        for (int i = 0; i < 2000; ++i)
            items.append(item({{QStringLiteral("id"), QString::number(i)}}));
        QJsonObject page{{QStringLiteral("data"), items},
                         {QStringLiteral("paging"),
                          QJsonObject{{QStringLiteral("next"),
                                       m_graph.instagramURL() + QStringLiteral("/v24.0/me/media?after=x")}}}};
        serveMedia({{QStringLiteral("body"), page}});
        const QList<Post> posts = await(recentPosts(m_account, 40));
        QCOMPARE(posts.size(), 40);
        QCOMPARE(posts.last().id, QStringLiteral("39"));
        QCOMPARE(m_graph.requestsEndingWith(QStringLiteral("/media")).size(), 1);
    }

    // The real fake: items are cut down to the fields asked for, so the second list has no
    // placement fields and no post is a trial.
    void fallbackWithoutPlacementFields()
    {
        const QJsonArray items{item({{QStringLiteral("id"), QStringLiteral("t")},
                                     {QStringLiteral("media_type"), QStringLiteral("VIDEO")},
                                     {QStringLiteral("media_product_type"), QStringLiteral("REELS")},
                                     {QStringLiteral("is_shared_to_feed"), false},
                                     {QStringLiteral("like_count"), 3}})};
        m_graph.setScenario(
            {{QStringLiteral("media"),
              QJsonObject{{QStringLiteral("items"), items},
                          {QStringLiteral("placementFieldsAnswer"),
                           QJsonObject{{QStringLiteral("status"), 400},
                                       {QStringLiteral("body"),
                                        QJsonObject{{QStringLiteral("error"),
                                                     QJsonObject{{QStringLiteral("message"),
                                                                  QStringLiteral(
                                                                      "(#100) Tried accessing nonexisting "
                                                                      "field (is_shared_to_feed)")}}}}}}}}}});
        const QList<Post> posts = await(recentPosts(m_account, 40));

        QCOMPARE(posts.size(), 1);
        QCOMPARE(posts.first().likes, 3);
        QVERIFY(!posts.first().isTrial);
        QCOMPARE(
            logEntries(),
            (QStringList{QStringLiteral("reel placement fields unavailable; trial reels can't be told apart"),
                         QStringLiteral("fetched 1 posts: 0 not shared to feed (trial), 0 with feed info"),
                         QStringLiteral("skip rate available on 0 of 1 reels")}));
        const QList<FakeGraph::Request> requests = m_graph.requestsEndingWith(QStringLiteral("/media"));
        QCOMPARE(requests.size(), 2);
        QCOMPARE(requests.at(0).value(QStringLiteral("fields")), kFull);
        QCOMPARE(requests.at(1).value(QStringLiteral("fields")), kBasic);
        QCOMPARE(requests.at(1).value(QStringLiteral("limit")), QStringLiteral("40"));
        QCOMPARE(requests.at(1).value(QStringLiteral("access_token")), QStringLiteral("IGtoken"));
    }

    void bothListsFailing()
    {
        serveMedia({{QStringLiteral("status"), 400}, {QStringLiteral("text"), QStringLiteral("no")}},
                   {{QStringLiteral("status"), 500}, {QStringLiteral("text"), QStringLiteral("down")}});
        try {
            await(recentPosts(m_account, 25));
            QFAIL("both requests failed");
        } catch (const APIError& error) {
            QCOMPARE(error.message, QStringLiteral("Instagram returned HTTP 500"));
        }
        QCOMPARE(m_graph.requestsEndingWith(QStringLiteral("/media")).size(), 2);
        QCOMPARE(m_graph.requestsEndingWith(QStringLiteral("/media")).at(1).value(QStringLiteral("limit")),
                 QStringLiteral("25"));
        QCOMPARE(logEntries(), QStringList{QStringLiteral(
                                   "reel placement fields unavailable; trial reels can't be told apart")});
    }
};

QTEST_MAIN(RecentPostsTest)
#include "tst_recentposts.moc"

#include "graph/Demo.h"
#include "store/Store.h"
#include "support/Events.h"
#include "support/FixedClock.h"
#include "support/Posts.h"
#include "support/TestEnvironment.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace {

// n posts "p0".."p(n-1)"; the ids in `trials` are trial reels.
QList<Post> numberedPosts(int n, QSet<int> trials = {})
{
    QList<Post> posts;
    for (int i = 0; i < n; ++i)
        posts.append(TestSupport::post(QStringLiteral("p%1").arg(i), 0, std::nullopt, trials.contains(i)));
    return posts;
}

QStringList ids(const QList<Post>& posts)
{
    QStringList result;
    for (const Post& post : posts)
        result.append(post.id);
    return result;
}

} // namespace

class StoreTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { TestSupport::requireIsolatedHome(); }

    void initialStateWithoutAutoload()
    {
        Store store(false);
        QVERIFY(store.posts().isEmpty());
        QVERIFY(store.username().isEmpty());
        QVERIFY(store.isDemo());
        QVERIFY(!store.isLoading());
        QVERIFY(!store.isSigningIn());
        QVERIFY(!store.errorMessage());
        QVERIFY(!store.lastUpdated());
        QVERIFY(store.thumbs().isEmpty());
        QCOMPARE(store.tab(), Store::Tab::posted);
        QVERIFY(!store.findChild<QTimer*>());
        QVERIFY(store.posts(Store::Tab::posted).isEmpty());
        QVERIFY(store.posts(Store::Tab::trials).isEmpty());

        QSignalSpy posts(&store, &Store::postsChanged);
        TestSupport::processPending();
        QCOMPARE(posts.count(), 0); // no refresh started
    }

    void tabRawValues()
    {
        QCOMPARE(Store::tabName(Store::Tab::posted), QString("posted"));
        QCOMPARE(Store::tabName(Store::Tab::trials), QString("trial reels"));
        QCOMPARE(Store::tabNamed("trial reels"), std::optional(Store::Tab::trials));
        QCOMPARE(Store::tabNamed("posted"), std::optional(Store::Tab::posted));
        QCOMPARE(Store::tabNamed("trials"), std::nullopt);
        QCOMPARE(Store::tabNamed("Posted"), std::nullopt);
        QCOMPARE(Store::allTabs(), (QList<Store::Tab>{Store::Tab::posted, Store::Tab::trials}));
    }

    void postsPerTab_data()
    {
        QTest::addColumn<QList<Post>>("posts");
        QTest::addColumn<QStringList>("posted");
        QTest::addColumn<QStringList>("trials");
        QStringList first12;
        for (int i : {0, 1, 2, 3, 5, 6, 7, 8, 9, 11, 12, 13})
            first12.append(QStringLiteral("p%1").arg(i));
        QTest::newRow("40 posts, 3 trials")
            << numberedPosts(40, {4, 10, 39}) << first12 << QStringList{"p4", "p10", "p39"};
        QStringList twelve;
        for (int i = 0; i < 12; ++i)
            twelve.append(QStringLiteral("p%1").arg(i));
        QTest::newRow("exactly 12") << numberedPosts(12) << twelve << QStringList{};
        QTest::newRow("13 drops the last") << numberedPosts(13) << twelve << QStringList{};
    }
    void postsPerTab()
    {
        QFETCH(QList<Post>, posts);
        QFETCH(QStringList, posted);
        QFETCH(QStringList, trials);
        Store store(false);
        store.setPosts(posts);
        QCOMPARE(ids(store.posts(Store::Tab::posted)), posted);
        QCOMPARE(ids(store.posts(Store::Tab::trials)), trials);
    }

    void demoPostsSplitIntoTabs()
    {
        Store store(false);
        store.setPosts(Demo::posts());
        QCOMPARE(ids(store.posts(Store::Tab::posted)),
                 (QStringList{"demo1", "demo3", "demo4", "demo5", "demo6", "demo7", "demo9", "demo11"}));
        QCOMPARE(ids(store.posts(Store::Tab::trials)), (QStringList{"demo0", "demo2", "demo8", "demo10"}));
    }

    void settersAnnounceOnlyChanges()
    {
        Store store(false);
        QSignalSpy tab(&store, &Store::tabChanged);
        QSignalSpy username(&store, &Store::usernameChanged);
        store.setTab(Store::Tab::posted);
        store.setUsername(QString());
        QCOMPARE(tab.count(), 0);
        QCOMPARE(username.count(), 0);
        store.setTab(Store::Tab::trials);
        store.setTab(Store::Tab::trials);
        store.setUsername("a");
        store.setUsername("a");
        QCOMPARE(tab.count(), 1);
        QCOMPARE(username.count(), 1);
    }

    void autoloadRefreshesOnceTheLoopIsFree()
    {
        const TestSupport::FixedClock clock;
        Store store(true);
        QVERIFY(store.posts().isEmpty()); // not during construction
        auto* timer = store.findChild<QTimer*>();
        QVERIFY(timer && timer->isActive() && !timer->isSingleShot());
        QCOMPARE(timer->interval(), 900'000);
        QTRY_COMPARE(store.posts().size(), 12);
        QCOMPARE(store.username(), QString("demo"));
        QVERIFY(store.isDemo());
        QVERIFY(!store.errorMessage());
        QCOMPARE(store.lastUpdated(), std::optional(clock.time()));
    }

    void releasedStoreIsNeverRefreshed()
    {
        auto* store = new Store(true);
        QPointer<QTimer> timer = store->findChild<QTimer*>();
        QSignalSpy destroyed(store, &QObject::destroyed);
        delete store;
        QCOMPARE(destroyed.count(), 1);
        QVERIFY(!timer);               // the repeating timer went with the store
        TestSupport::processPending(); // the pending first refresh must not touch the released store
    }
};

QTEST_MAIN(StoreTest)
#include "tst_store.moc"

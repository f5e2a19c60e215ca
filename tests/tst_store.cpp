#include "graph/Demo.h"
#include "store/Store.h"
#include "support/Events.h"
#include "support/FixedClock.h"
#include "support/Posts.h"
#include "support/TestEnvironment.h"
#include "views/SelectedTab.h"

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
        QVERIFY(!store.findChild<QTimer*>());

        QSignalSpy posts(&store, &Store::postsChanged);
        TestSupport::processPending();
        QCOMPARE(posts.count(), 0); // no refresh started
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
        QCOMPARE(ids(SelectedTab::postsOf(posts, Tab::posted)), posted);
        QCOMPARE(ids(SelectedTab::postsOf(posts, Tab::trials)), trials);
    }

    void demoPostsSplitIntoTabs()
    {
        Store store(false);
        store.setPosts(Demo::posts());
        SelectedTab tab(store);
        QCOMPARE(ids(tab.posts()),
                 (QStringList{"demo1", "demo3", "demo4", "demo5", "demo6", "demo7", "demo9", "demo11"}));
        tab.setTab(Tab::trials);
        QCOMPARE(ids(tab.posts()), (QStringList{"demo0", "demo2", "demo8", "demo10"}));
    }

    void settersAnnounceOnlyChanges()
    {
        Store store(false);
        SelectedTab selected(store);
        QSignalSpy tab(&selected, &SelectedTab::tabChanged);
        QSignalSpy username(&store, &Store::usernameChanged);
        QSignalSpy changed(&store, &Store::changed);
        selected.setTab(Tab::posted);
        store.setUsername(QString());
        QCOMPARE(tab.count(), 0);
        QCOMPARE(username.count(), 0);
        QCOMPARE(changed.count(), 0);
        selected.setTab(Tab::trials);
        selected.setTab(Tab::trials);
        store.setUsername("a");
        store.setUsername("a");
        QCOMPARE(tab.count(), 1);
        QCOMPARE(username.count(), 1);
        QCOMPARE(changed.count(), 1);
    }

    void aBatchIsOneChange()
    {
        Store store(false);
        QSignalSpy changed(&store, &Store::changed);
        QSignalSpy posts(&store, &Store::postsChanged);
        {
            const Store::Batch batch(store);
            store.setPosts(Demo::posts());
            {
                const Store::Batch inner(store);
                store.setUsername("a");
                store.setLastUpdated(QDateTime::fromSecsSinceEpoch(1));
            }
            QCOMPARE(posts.count(), 1); // each value's own signal at once
            QCOMPARE(changed.count(), 0);
        }
        QCOMPARE(changed.count(), 1);
        {
            const Store::Batch nothing(store);
            store.setUsername("a");
        }
        QCOMPARE(changed.count(), 1);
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

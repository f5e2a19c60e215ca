#include "desktop/Keychain.h"
#include "graph/Demo.h"
#include "store/Store.h"
#include "support/Events.h"
#include "support/FixedClock.h"
#include "support/Posts.h"
#include "support/TestEnvironment.h"

#include <QPointer>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <memory>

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

// The keyring calls begun from its making until `store` first shows posts; -1 until it does.
class CallsUntilPosts {
public:
    CallsUntilPosts(Store& store, const std::atomic<int>& begun)
        : m_begun(begun)
        , m_before(begun.load())
        , m_shown(QObject::connect(&store, &Store::postsChanged, &store, [this] {
            if (calls < 0)
                calls = m_begun.load() - m_before;
        }))
    {
    }
    ~CallsUntilPosts() { QObject::disconnect(m_shown); }
    CallsUntilPosts(const CallsUntilPosts&) = delete;
    CallsUntilPosts& operator=(const CallsUntilPosts&) = delete;

    int calls = -1;

private:
    const std::atomic<int>& m_begun;
    const int m_before;
    QMetaObject::Connection m_shown;
};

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
        QTRY_COMPARE(store.posts().size(), 12);
        QCOMPARE(store.username(), QString("demo"));
        QVERIFY(store.isDemo());
        QVERIFY(!store.errorMessage());
        QCOMPARE(store.lastUpdated(), std::optional(clock.time()));
    }

    void releasedStoreIsNeverRefreshed()
    {
        // Every refresh begins with a keyring read, and the keyring thread takes calls in order.
        // Shared: a call may still be on the keyring thread when the test ends.
        const auto begun = std::make_shared<std::atomic<int>>(0);
        Keychain::setCallHook([begun] { ++*begun; });
        const auto unhook = qScopeGuard([] { Keychain::setCallHook({}); });
        int alone = 0;
        {
            Store store(true);
            const CallsUntilPosts first(store, *begun);
            QTRY_VERIFY(first.calls >= 0);
            alone = first.calls;
        }
        QVERIFY(alone > 0);

        auto* store = new Store(true);
        QPointer<QTimer> timer = store->findChild<QTimer*>();
        QSignalSpy destroyed(store, &QObject::destroyed);
        delete store;
        QCOMPARE(destroyed.count(), 1);
        QVERIFY(!timer); // the repeating timer went with the store
        // A store made after it refreshes after it would have: by the time that one shows its
        // posts, a keyring read of the released one's pending first refresh would have begun.
        Store later(true);
        const CallsUntilPosts first(later, *begun);
        TestSupport::processPending();
        QTRY_VERIFY(first.calls >= 0);
        QCOMPARE(first.calls, alone);
    }
};

QTEST_MAIN(StoreTest)
#include "tst_store.moc"

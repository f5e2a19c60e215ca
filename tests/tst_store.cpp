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
    // Qt Test runs this slot before all the others, so the home check comes before any Store
    // exists.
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

    void settersAnnounceOnlyChanges()
    {
        Store store(false);
        QSignalSpy username(&store, &Store::usernameChanged);
        QSignalSpy changed(&store, &Store::changed);
        store.setUsername(QString());
        QCOMPARE(username.count(), 0);
        QCOMPARE(changed.count(), 0);
        store.setUsername("a");
        store.setUsername("a");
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

#include "store/RefreshCycle.h"

#include "base/Clock.h"
#include "base/DiagnosticLog.h"
#include "base/Logging.h"
#include "base/Settings.h"
#include "base/WriterThread.h"
#include "desktop/Keychain.h"
#include "desktop/Notifications.h"
#include "graph/Demo.h"
#include "graph/InstagramAPI.h"
#include "history/DemoHistory.h"
#include "history/HistoryKeeper.h"
#include "store/AccountKey.h"
#include "store/BreakoutNotice.h"
#include "store/FailureText.h"
#include "store/Snapshot.h"
#include "store/Store.h"
#include "store/TokenRenewal.h"
#include "thumbnails/Thumbnails.h"

#include <QPointer>
#include <QScopeGuard>
#include <QSet>
#include <QTimer>

#include <QCoro/QCoroFuture>

RefreshCycle::RefreshCycle(Store& store, bool autoload)
    : m_store(store)
{
    if (!autoload)
        return;
    m_startsFromSnapshot = true;

    // Both actions hold the store weakly: a released store is never refreshed.
    QPointer<Store> self(&m_store);
    QTimer::singleShot(0, &m_store, [self] {
        if (self)
            self->refresh();
    });
    m_timer = new QTimer(&m_store);
    m_timer->setInterval(Store::refreshInterval);
    QObject::connect(m_timer, &QTimer::timeout, &m_store, [self] {
        if (self)
            self->refresh();
    });
    m_timer->start();
}

RefreshCycle::~RefreshCycle() = default;

void RefreshCycle::showDemo()
{
    const Store::Batch batch(m_store);
    m_store.setIsDemo(true);
    m_store.setUsername(QStringLiteral("demo"));
    m_store.setPosts(Demo::posts());
    m_store.setErrorMessage(std::nullopt);
    m_store.setLastUpdated(Clock::now());
}

QCoro::Task<bool> RefreshCycle::showLastSnapshot(quint64 run)
{
    QPointer<Store> self(&m_store);
    const SnapshotFile file = readSnapshotFile(snapshotPath());
    std::optional<SnapshotContent> snapshot = file.bytes ? readSnapshot(*file.bytes) : std::nullopt;
    if (!snapshot) {
        if (file.bytes || !file.problem.isEmpty())
            qCInfo(lcStore) << "the last snapshot is not shown at start:"
                            << (file.problem.isEmpty() ? QStringLiteral("unreadable") : file.problem);
        co_return false;
    }
    // Only a snapshot fetched with the token stored now: any other may be another account's. Every
    // change of the token (saved, signed in or out, renewed) moves the time it was stored. An older
    // snapshot without that time cannot tell, and the refresh replaces it anyway.
    const std::optional<QDateTime> tokenStoredAt = Settings::tokenRefreshedAt();
    if (!snapshot->tokenRefreshedAt || snapshot->tokenRefreshedAt != tokenStoredAt) {
        qCInfo(lcStore)
            << "the last snapshot is not shown at start: it was not fetched with the stored token";
        co_return false;
    }
    if (snapshot->posts.size() > Store::postCount)
        snapshot->posts.resize(Store::postCount);
    // Only the cache: the pictures' addresses wait for the refresh.
    QList<Post> cacheOnly = snapshot->posts;
    for (Post& post : cacheOnly)
        post.thumbURL.reset();
    Store::Thumbs thumbs = co_await Thumbnails::load(cacheOnly);
    // Anything published meanwhile (demo, a newer refresh) is newer than the file, and a token
    // stored meanwhile is no longer the one the file was fetched with.
    if (!self || m_publishedRefresh > run || !m_store.posts().isEmpty() ||
        Settings::tokenRefreshedAt() != tokenStoredAt)
        co_return false;
    const Store::Batch batch(m_store);
    m_store.setThumbs(std::move(thumbs));
    m_store.setPosts(std::move(snapshot->posts));
    m_store.setUsername(snapshot->username);
    m_store.setLastUpdated(snapshot->updated);
    co_return true;
}

void RefreshCycle::finishLoading(quint64 refresh)
{
    // An older run ending must not hide that a newer one is still loading.
    if (refresh == m_loadingRefresh)
        m_store.setIsLoading(false);
}

QCoro::Task<bool> RefreshCycle::abandoned(QPointer<Store> self, RefreshCycle* cycle, quint64 run,
                                          QString started, QString inUse)
{
    // The cycle goes with its store: it is only touched while the store is there.
    if (!self)
        co_return true;
    if (run < cycle->m_publishedRefresh) {
        qCInfo(lcStore) << "a later refresh has published meanwhile; this one's result is dropped";
        cycle->finishLoading(run);
        co_return true;
    }
    const std::optional<QString> now = co_await Keychain::load();
    if (!self)
        co_return true;
    if (run < cycle->m_publishedRefresh) {
        cycle->finishLoading(run);
        co_return true;
    }
    if (now && (*now == started || *now == inUse))
        co_return false;
    qCInfo(lcStore) << "the stored token changed during a refresh; its result is dropped";
    cycle->finishLoading(run);
    co_return true;
}

void RefreshCycle::pictureLanded(quint64 run, const QString& id, const Thumbnails::Picture& picture)
{
    if (run != m_landingRun)
        return;
    m_landed.insert(id, picture);
    // Until the run has shown its posts the pictures wait for them; after, those of one turn of the
    // event loop show in one update.
    if (run != m_publishedRefresh || m_landingQueued)
        return;
    m_landingQueued = true;
    QTimer::singleShot(0, &m_store, [this] {
        m_landingQueued = false;
        if (m_landed.isEmpty())
            return;
        Store::Thumbs thumbs = m_store.thumbs();
        thumbs.insert(std::exchange(m_landed, {}));
        m_store.setThumbs(std::move(thumbs));
    });
}

void RefreshCycle::published(quint64 run)
{
    m_publishedRefresh = std::max(m_publishedRefresh, run);
}

QCoro::Task<void> RefreshCycle::refresh()
{
    if (!m_queued) {
        m_queued = std::make_unique<QPromise<void>>();
        m_queued->start();
    }
    const QFuture<void> done = m_queued->future();
    if (!m_running)
        runQueued();
    // Cancelled when the store goes first: nothing more to wait for then.
    co_await done;
}

QCoro::Task<void> RefreshCycle::runQueued()
{
    QPointer<Store> self(&m_store);
    m_running = true;
    // Those whose run was dropped for a token replaced meanwhile wait on for the run that uses it.
    std::vector<std::unique_ptr<QPromise<void>>> waiting;
    while (m_queued) {
        waiting.push_back(std::move(m_queued));
        const bool finished = co_await runOnce();
        if (!self)
            co_return; // the promises end with this frame, which releases their callers
        if (!finished && m_queued)
            continue;
        for (const auto& promise : waiting)
            promise->finish();
        waiting.clear();
    }
    m_running = false;
}

QCoro::Task<bool> RefreshCycle::runOnce()
{
    QPointer<Store> self(&m_store);
    const quint64 run = ++m_refreshCount;
    const quint64 tokenChanges = m_tokenChanges;

    const Keychain::Lookup lookup = co_await Keychain::read();
    if (!self)
        co_return false;
    // A locked or missing keyring is no sign-out: what is on show stays, with the reason.
    if (lookup.outcome == Keychain::Lookup::Outcome::unreadable) {
        if (run >= m_publishedRefresh)
            m_store.setErrorMessage(lookup.problem);
        co_return true;
    }
    const std::optional<QString> stored =
        lookup.outcome == Keychain::Lookup::Outcome::token ? std::optional(lookup.token) : std::nullopt;
    if (!stored || stored->isEmpty()) {
        if (tokenReplacedSince(tokenChanges))
            co_return false;
        if (run >= m_publishedRefresh) {
            published(run);
            showDemo();
        }
        co_return true;
    }

    {
        const Store::Batch batch(m_store);
        // The demo's numbers are nobody's: once there is a token they go, and until its account's
        // own arrive the panel says it is waiting for them rather than passing the demo off as theirs.
        if (m_store.isDemo()) {
            m_store.setPosts({});
            m_store.setThumbs({});
            m_store.setUsername({});
            m_store.setLastUpdated(std::nullopt);
            m_store.setTrends({});
        }
        m_store.setIsDemo(false);
        m_loadingRefresh = run;
        m_store.setIsLoading(true);
    }
    if (std::exchange(m_startsFromSnapshot, false)) {
        co_await showLastSnapshot(run);
        if (!self)
            co_return false;
    }
    // Cheap enough for every step: a run for a token this store has just replaced is cut short.
    const auto replaced = [&] {
        if (!self)
            return true;
        if (!tokenReplacedSince(tokenChanges))
            return false;
        qCInfo(lcStore) << "the token was replaced during a refresh; the run for the old one stops";
        finishLoading(run);
        return true;
    };

    QString token = *stored;
    if (token.startsWith(QLatin1String("IG")))
        token = co_await TokenRenewal::refreshTokenIfDue(token, Clock::now());
    if (replaced())
        co_return false;
    // Which stored token the snapshot is of; another token stored after this drops the run before it saves.
    const std::optional<QDateTime> tokenStoredAt = Settings::tokenRefreshedAt();

    IGAccount account;
    std::optional<QString> learnedID;
    QList<Post> posts;
    std::optional<QString> failure;
    QString failureDetail;
    // Started as soon as their addresses are known, alongside the insights; what they bring counts
    // only once the posts have their numbers and the run is still the one to publish.
    std::optional<QCoro::Task<Store::Thumbs>> thumbnails;
    std::optional<QCoro::Task<std::optional<qint64>>> followerCount;
    try {
        const InstagramAPI::Resolution resolved =
            co_await InstagramAPI::resolveAccount(token, Settings::igUserID());
        account = resolved;
        learnedID = resolved.learnedID;
        if (replaced())
            co_return false;
        posts = co_await InstagramAPI::mediaList(account, Store::postCount);
        if (replaced())
            co_return false;
        m_landingRun = run;
        m_landed.clear();
        thumbnails.emplace(
            Thumbnails::load(posts, [self, this, run](const QString& id, const Thumbnails::Picture& picture) {
                if (self)
                    pictureLanded(run, id, picture);
            }));
        followerCount.emplace(InstagramAPI::followers(account));
        posts = co_await InstagramAPI::withNumbers(account, posts);
    } catch (const std::exception& error) {
        failure = FailureText::forError(error);
        failureDetail = FailureText::describe(error);
    }

    // Pictures that land after the run is over are not its to show.
    const auto stopLanding = qScopeGuard([self, this, run] {
        if (self && m_landingRun == run) {
            m_landingRun = 0;
            m_landed.clear();
        }
    });
    if (failure) {
        // The token may change at any suspension (sign-out, pasted token, sign-in, --with-token):
        // the keyring is asked again before a failure is shown or anything is stored.
        if (co_await abandoned(self, this, run, *stored, token))
            co_return false;
        // Not before: a sign-out meanwhile has forgotten the id along with the token.
        if (learnedID)
            Settings::setIgUserID(*learnedID);
        // The message says what kind of failure; the log keeps its own words.
        DiagnosticLog::write(QStringLiteral("refresh failed: ") + failureDetail);
        const Store::Batch batch(m_store);
        m_store.setErrorMessage(*failure);
        finishLoading(run);
        co_return true;
    }

    // The numbers show as soon as they are in: a token replaced by this app or a newer refresh
    // that has shown its own drops them, and the keyring is asked before anything is stored.
    if (replaced())
        co_return false;
    if (run < m_publishedRefresh) {
        finishLoading(run);
        co_return true;
    }
    published(run);
    {
        // The posts, the pictures already there and the account's name show in one update.
        Store::Thumbs shown;
        for (const Post& post : std::as_const(posts)) {
            if (const Thumbnails::Picture picture = m_landed.value(post.id, m_store.thumbs().value(post.id));
                !picture.isNull())
                shown.insert(post.id, picture);
        }
        m_landed.clear();
        const Store::Batch batch(m_store);
        m_store.setThumbs(std::move(shown));
        m_store.setPosts(posts);
        m_store.setUsername(account.username);
        m_store.setErrorMessage(std::nullopt);
        m_store.setLastUpdated(Clock::now());
    }

    Store::Thumbs thumbs = co_await std::move(*thumbnails);
    if (!self)
        co_return false;
    const qsizetype imageCount = thumbs.size();
    if (run == m_publishedRefresh && !tokenReplacedSince(tokenChanges))
        m_store.setThumbs(std::move(thumbs));

    QSet<QString> ids;
    for (const Post& post : posts)
        ids.insert(post.id);
    // The disk's part goes to the writer thread: the panel shows the posts meanwhile.
    WriterThread::run([ids] { Thumbnails::prune(ids); });
    DiagnosticLog::write(QStringLiteral("thumbnails ready: %1 of %2").arg(imageCount).arg(posts.size()));

    const std::optional<qint64> followers = co_await std::move(*followerCount);
    if (co_await abandoned(self, this, run, *stored, token))
        co_return false;
    // Not before: a sign-out meanwhile has forgotten the id along with the token.
    if (learnedID)
        Settings::setIgUserID(*learnedID);
    struct Saving {
        bool saved = false;
        QString problem;
    };
    // In a statement of its own: GCC 12 frees the captures of a lambda made inside co_await twice.
    QFuture<Saving> saving =
        WriterThread::run([username = account.username, posts, followers, tokenStoredAt] {
            Saving outcome;
            outcome.saved = saveSnapshot(username, posts, followers, tokenStoredAt, &outcome.problem);
            return outcome;
        });
    const Saving outcome = co_await saving;
    if (!self)
        co_return false;
    const bool saved = outcome.saved;
    // A full disk fails every write of the refresh: one line tells of all of them.
    QStringList unsaved;
    if (!saved)
        unsaved << QStringLiteral("snapshot.json: ") + outcome.problem;
    if (const std::optional<QString> pictures = Thumbnails::takeWriteFailures())
        unsaved << *pictures;
    if (!unsaved.isEmpty())
        DiagnosticLog::write(QStringLiteral("not saved: ") + unsaved.join(QStringLiteral("; ")));

    co_await recordHistory(account, posts, followers);
    if (!self)
        co_return false;
    finishLoading(run);
    if (saved)
        Q_EMIT m_store.snapshotSaved();
    co_return true;
}

QCoro::Task<void> RefreshCycle::recordHistory(IGAccount account, QList<Post> posts,
                                              std::optional<qint64> followers)
{
    QPointer<Store> self(&m_store);
    if (!m_history)
        m_history = std::make_unique<HistoryKeeper>();
    const HistoryKeeper::Update update =
        co_await m_history->record(accountKey(account), Clock::now(), posts, followers);
    if (!self)
        co_return;
    if (!update.saved)
        DiagnosticLog::write(QStringLiteral("not saved: history: ") + update.problem);
    m_store.setTrends(update.state);
    const std::optional<BreakoutNotice> notice = breakoutNotice(update.breakouts);
    if (!notice || !Settings::notifyBreakouts())
        co_return;
    if (!m_notifications)
        m_notifications = new Notifications(&m_store);
    // One a refresh: several posts at once would otherwise arrive as a burst.
    m_notifications->show(notice->summary, notice->best.post.caption, notice->best.post.permalink);
}

QCoro::Task<bool> RefreshCycle::clearHistory()
{
    QPointer<Store> self(&m_store);
    if (!m_history)
        m_history = std::make_unique<HistoryKeeper>();
    const bool cleared = co_await m_history->clear();
    if (self)
        m_store.setTrends({});
    co_return cleared;
}

QCoro::Task<HistoryChart> RefreshCycle::historyChart(QString post)
{
    // The demo posts come with a made-up history of their own, worked out off the GUI thread too.
    if (m_store.isDemo()) {
        QFuture<HistoryChart> job =
            WriterThread::run([post = std::move(post), posts = m_store.posts(), now = Clock::now()] {
                const History::Contents demo = DemoHistory::contents(posts, now.toSecsSinceEpoch());
                return HistoryCharts::chart(post, demo.posts, demo.followers);
            });
        co_return co_await job;
    }
    if (!m_history)
        m_history = std::make_unique<HistoryKeeper>();
    QFuture<HistoryChart> job = m_history->chart(std::move(post));
    co_return co_await job;
}

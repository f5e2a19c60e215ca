#include "store/Store.h"

#include "base/Clock.h"
#include "base/DiagnosticLog.h"
#include "base/Logging.h"
#include "base/Settings.h"
#include "desktop/Keychain.h"
#include "desktop/Notifications.h"
#include "graph/APIError.h"
#include "graph/Demo.h"
#include "graph/InstagramAPI.h"
#include "history/HistoryKeeper.h"
#include "signin/SignIn.h"
#include "store/AccountKey.h"
#include "store/BreakoutNotice.h"
#include "store/Snapshot.h"
#include "store/Statistics.h"
#include "store/StoredToken.h"
#include "store/TokenRenewal.h"
#include "thumbnails/Thumbnails.h"

#include <QPointer>
#include <QSet>
#include <QTimer>

#include <QCoro/QCoroFuture>

QString Store::tabName(Tab tab)
{
    switch (tab) {
    case Tab::posted:
        return QStringLiteral("posted");
    case Tab::trials:
        return QStringLiteral("trial reels");
    }
    Q_UNREACHABLE();
}

std::optional<Store::Tab> Store::tabNamed(const QString& raw)
{
    for (Tab tab : allTabs()) {
        if (tabName(tab) == raw)
            return tab;
    }
    return std::nullopt;
}

Store::Store(bool autoload, QObject* parent)
    : QObject(parent)
{
    if (!autoload)
        return;
    m_startsFromSnapshot = true;

    // Both actions hold the store weakly: a released store is never refreshed.
    QPointer<Store> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self)
            self->refresh();
    });
    m_timer = new QTimer(this);
    m_timer->setInterval(refreshInterval);
    connect(m_timer, &QTimer::timeout, this, [self] {
        if (self)
            self->refresh();
    });
    m_timer->start();
}

Store::~Store()
{
    // Its sign-in waits inside a run that can no longer show anything.
    cancelSignIn();
}

QList<Post> Store::posts(Tab tab) const
{
    const bool wantTrials = tab == Tab::trials;
    QList<Post> shown;
    for (const Post& post : m_posts) {
        if (post.isTrial != wantTrials)
            continue;
        shown.append(post);
        if (shown.size() == perTab)
            break;
    }
    return shown;
}

void Store::setTab(Tab tab)
{
    assign(m_tab, tab, &Store::tabChanged);
}
void Store::setPosts(QList<Post> posts)
{
    assign(m_posts, std::move(posts), &Store::postsChanged);
}
void Store::setUsername(QString username)
{
    assign(m_username, std::move(username), &Store::usernameChanged);
}
void Store::setLastUpdated(std::optional<QDateTime> time)
{
    assign(m_lastUpdated, std::move(time), &Store::lastUpdatedChanged);
}
void Store::setIsLoading(bool loading)
{
    assign(m_isLoading, loading, &Store::isLoadingChanged);
}
void Store::setErrorMessage(std::optional<QString> message)
{
    assign(m_errorMessage, std::move(message), &Store::errorMessageChanged);
    // Also when the text is the same as before: it is another failure.
    assign(m_errorDismissed, false, &Store::errorDismissedChanged);
}
void Store::dismissError()
{
    if (m_errorMessage)
        assign(m_errorDismissed, true, &Store::errorDismissedChanged);
}
void Store::setIsDemo(bool demo)
{
    assign(m_isDemo, demo, &Store::isDemoChanged);
}
void Store::setIsSigningIn(bool signingIn)
{
    assign(m_isSigningIn, signingIn, &Store::isSigningInChanged);
}
void Store::setThumbs(QHash<QString, QImage> thumbs)
{
    assign(m_thumbs, std::move(thumbs), &Store::thumbsChanged);
}

double Store::median() const
{
    return Statistics::median(posts(m_tab));
}
std::optional<double> Store::medianSkip() const
{
    return Statistics::medianSkip(posts(m_tab));
}
bool Store::usesViews() const
{
    return Statistics::usesViews(posts(m_tab));
}

void Store::showDemo()
{
    setIsDemo(true);
    setUsername(QStringLiteral("demo"));
    setPosts(Demo::posts());
    setErrorMessage(std::nullopt);
    setLastUpdated(Clock::now());
}

QCoro::Task<bool> Store::showLastSnapshot(quint64 run)
{
    QPointer<Store> self(this);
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
    if (snapshot->posts.size() > postCount)
        snapshot->posts.resize(postCount);
    // Only the cache: the pictures' addresses wait for the refresh.
    QList<Post> cacheOnly = snapshot->posts;
    for (Post& post : cacheOnly)
        post.thumbURL.reset();
    QHash<QString, QImage> thumbs = co_await Thumbnails::load(cacheOnly);
    // Anything published meanwhile (demo, a newer refresh) is newer than the file, and a token
    // stored meanwhile is no longer the one the file was fetched with.
    if (!self || m_publishedRefresh > run || !m_posts.isEmpty() ||
        Settings::tokenRefreshedAt() != tokenStoredAt)
        co_return false;
    setThumbs(std::move(thumbs));
    setPosts(std::move(snapshot->posts));
    setUsername(snapshot->username);
    setLastUpdated(snapshot->updated);
    co_return true;
}

QString Store::userMessage(const QString& failure)
{
    const QString lower = failure.toLower();
    if (lower.contains(QLatin1String("expired")) || lower.contains(QLatin1String("validating access token")))
        return QStringLiteral("Your Instagram sign-in has expired. Log in again from Settings.");
    if (lower.contains(QLatin1String("parse")))
        return failure +
               QStringLiteral(" Make sure you copied the whole token, then paste it again in Settings.");
    return failure;
}

void Store::finishLoading(quint64 refresh)
{
    // An older run ending must not hide that a newer one is still loading.
    if (refresh == m_loadingRefresh)
        setIsLoading(false);
}

namespace {

QString describe(const std::exception& error)
{
    if (const auto* api = dynamic_cast<const APIError*>(&error))
        return api->message;
    if (const auto* transport = dynamic_cast<const TransportError*>(&error))
        return transport->description;
    return QString::fromUtf8(error.what());
}

} // namespace

QString Store::failureMessage(const std::exception& error)
{
    if (const auto* transport = dynamic_cast<const TransportError*>(&error); transport && transport->noAnswer)
        return QStringLiteral(
            "Can't reach Instagram. Check your connection; Tallywick tries again in 15 minutes.");
    const auto* api = dynamic_cast<const APIError*>(&error);
    switch (api ? api->kind : APIError::Kind::other) {
    case APIError::Kind::rateLimited:
        return QStringLiteral("Instagram asked Tallywick to slow down. It tries again in 15 minutes.");
    case APIError::Kind::tokenExpired:
        return QStringLiteral("Your Instagram sign-in has expired. Log in again from Settings.");
    case APIError::Kind::tokenRefused:
        return QStringLiteral("Instagram no longer accepts your sign-in. Log in again from Settings.");
    case APIError::Kind::noAccount:
    case APIError::Kind::other:
        break;
    }
    return userMessage(describe(error));
}

QCoro::Task<bool> Store::abandoned(QPointer<Store> self, quint64 run, QString started, QString inUse)
{
    if (!self)
        co_return true;
    if (run < self->m_publishedRefresh) {
        qCInfo(lcStore) << "a later refresh has published meanwhile; this one's result is dropped";
        self->finishLoading(run);
        co_return true;
    }
    const std::optional<QString> now = co_await Keychain::load();
    if (!self)
        co_return true;
    if (run < self->m_publishedRefresh) {
        self->finishLoading(run);
        co_return true;
    }
    if (now && (*now == started || *now == inUse))
        co_return false;
    qCInfo(lcStore) << "the stored token changed during a refresh; its result is dropped";
    self->finishLoading(run);
    co_return true;
}

void Store::published(quint64 run)
{
    m_publishedRefresh = std::max(m_publishedRefresh, run);
}

QCoro::Task<void> Store::refresh()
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

QCoro::Task<void> Store::runQueued()
{
    QPointer<Store> self(this);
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

QCoro::Task<bool> Store::runOnce()
{
    QPointer<Store> self(this);
    const quint64 run = ++m_refreshCount;
    const quint64 tokenChanges = m_tokenChanges;

    const Keychain::Lookup lookup = co_await Keychain::read();
    if (!self)
        co_return false;
    // A locked or missing keyring is no sign-out: what is on show stays, with the reason.
    if (lookup.outcome == Keychain::Lookup::Outcome::unreadable) {
        if (run >= m_publishedRefresh)
            setErrorMessage(lookup.problem);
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

    setIsDemo(false);
    m_loadingRefresh = run;
    setIsLoading(true);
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
    std::optional<QCoro::Task<QHash<QString, QImage>>> thumbnails;
    std::optional<QCoro::Task<std::optional<qint64>>> followerCount;
    try {
        const InstagramAPI::Resolution resolved =
            co_await InstagramAPI::resolveAccount(token, Settings::igUserID());
        account = resolved;
        learnedID = resolved.learnedID;
        if (replaced())
            co_return false;
        posts = co_await InstagramAPI::mediaList(account, postCount);
        if (replaced())
            co_return false;
        thumbnails.emplace(Thumbnails::load(posts));
        followerCount.emplace(InstagramAPI::followers(account));
        posts = co_await InstagramAPI::withNumbers(account, posts);
    } catch (const std::exception& error) {
        failure = failureMessage(error);
        failureDetail = describe(error);
    }

    // The token may change at any suspension (sign-out, pasted token, sign-in, --with-token): the
    // keyring is asked again before each step that shows or stores something.
    if (co_await abandoned(self, run, *stored, token))
        co_return false;
    // Not before: a sign-out meanwhile has forgotten the id along with the token.
    if (learnedID)
        Settings::setIgUserID(*learnedID);
    if (failure) {
        // The message says what kind of failure; the log keeps its own words.
        DiagnosticLog::write(QStringLiteral("refresh failed: ") + failureDetail);
        setErrorMessage(*failure);
        finishLoading(run);
        co_return true;
    }

    QHash<QString, QImage> thumbs = co_await std::move(*thumbnails);
    if (co_await abandoned(self, run, *stored, token))
        co_return false;
    const qsizetype imageCount = thumbs.size();
    published(run);
    setThumbs(std::move(thumbs));
    setPosts(posts);

    QSet<QString> ids;
    for (const Post& post : posts)
        ids.insert(post.id);
    Thumbnails::prune(ids);
    DiagnosticLog::write(QStringLiteral("thumbnails ready: %1 of %2").arg(imageCount).arg(posts.size()));

    const std::optional<qint64> followers = co_await std::move(*followerCount);
    if (co_await abandoned(self, run, *stored, token))
        co_return false;
    QString problem;
    const bool saved = saveSnapshot(account.username, posts, followers, tokenStoredAt, &problem);
    // A full disk fails every write of the refresh: one line tells of all of them.
    QStringList unsaved;
    if (!saved)
        unsaved << QStringLiteral("snapshot.json: ") + problem;
    if (const std::optional<QString> pictures = Thumbnails::takeWriteFailures())
        unsaved << *pictures;
    if (!unsaved.isEmpty())
        DiagnosticLog::write(QStringLiteral("not saved: ") + unsaved.join(QStringLiteral("; ")));

    setUsername(account.username);
    setErrorMessage(std::nullopt);
    setLastUpdated(Clock::now());
    co_await recordHistory(account, posts, followers);
    if (!self)
        co_return false;
    finishLoading(run);
    if (saved)
        Q_EMIT snapshotSaved();
    co_return true;
}

QCoro::Task<void> Store::recordHistory(IGAccount account, QList<Post> posts, std::optional<qint64> followers)
{
    QPointer<Store> self(this);
    if (!m_history)
        m_history = std::make_unique<HistoryKeeper>();
    const HistoryKeeper::Update update =
        co_await m_history->record(accountKey(account), Clock::now(), posts, followers);
    if (!self)
        co_return;
    if (!update.saved)
        DiagnosticLog::write(QStringLiteral("not saved: history: ") + update.problem);
    assign(m_trendState, update.state, &Store::trendsChanged);
    if (update.breakouts.isEmpty() || !Settings::notifyBreakouts())
        co_return;
    if (!m_notifications)
        m_notifications = new Notifications(this);
    for (const Breakout& breakout : update.breakouts)
        m_notifications->show(breakoutSummary(breakout), breakout.post.caption, breakout.post.permalink);
}

QCoro::Task<bool> Store::clearHistory()
{
    QPointer<Store> self(this);
    if (!m_history)
        m_history = std::make_unique<HistoryKeeper>();
    const bool cleared = co_await m_history->clear();
    if (self)
        assign(m_trendState, TrendState{}, &Store::trendsChanged);
    co_return cleared;
}

QCoro::Task<bool> Store::setToken(QString text)
{
    QPointer<Store> self(this);
    if (text.toUtf8().size() > StoredToken::maxBytes) {
        setErrorMessage(StoredToken::tooLongMessage);
        co_return false;
    }
    if (text.trimmed().isEmpty())
        co_return co_await signOut();
    // Said at once: a refused token would otherwise only show as the next refresh's failure.
    if (const std::optional<QString> refusal = co_await InstagramAPI::tokenRefusal(text.trimmed())) {
        if (self)
            setErrorMessage(StoredToken::refusedMessage(*refusal));
        co_return false;
    }
    const StoredToken::Outcome stored = co_await StoredToken::replace(std::move(text));
    if (!self)
        co_return bool(stored);
    if (!stored) {
        setErrorMessage(stored.problem);
        co_return false;
    }
    ++m_tokenChanges;
    refresh();
    co_return true;
}

QCoro::Task<bool> Store::signOut()
{
    QPointer<Store> self(this);
    const StoredToken::Outcome removed = co_await StoredToken::signOut();
    if (!self)
        co_return bool(removed);
    // The token still in the keyring is still the account on show: it stays, with the reason.
    if (!removed) {
        setErrorMessage(removed.problem);
        co_return false;
    }
    ++m_tokenChanges;
    refresh();
    co_return true;
}

QCoro::Task<void> Store::signIn()
{
    QPointer<Store> self(this);
    setIsSigningIn(true);

    SignIn attempt;
    m_signIn = &attempt;
    std::optional<SignIn::Result> result;
    std::optional<QString> failure;
    try {
        result = co_await attempt.start();
    } catch (const SignInCancelled&) {
        // Given up by the user or timed out: nothing to report.
    } catch (const std::exception& error) {
        failure = describe(error);
    }
    if (!self)
        co_return;
    // A newer attempt may have replaced this one meanwhile; it stays cancellable.
    if (m_signIn == &attempt)
        m_signIn = nullptr;

    if (!result) {
        if (failure)
            setErrorMessage(*failure);
        setIsSigningIn(false);
        co_return;
    }

    DiagnosticLog::write(QStringLiteral("sign-in finished; Instagram account id ") +
                         (result->userID ? QStringLiteral("included") : QStringLiteral("missing")));
    const Keychain::Change stored = co_await Keychain::save(result->token);
    if (!self)
        co_return;
    if (!stored) {
        setErrorMessage(stored.outcome == Keychain::Change::Outcome::notAnswering
                            ? StoredToken::notAnsweringMessage
                            : StoredToken::noKeyringMessage);
        setIsSigningIn(false);
        co_return;
    }
    // Only with its token: the previous account's token stays when the keyring refuses the new one.
    if (result->userID)
        Settings::setIgUserID(*result->userID);
    Settings::setTokenRefreshedAt(Clock::now());
    ++m_tokenChanges;
    co_await refresh();
    if (self)
        setIsSigningIn(false);
}

void Store::cancelSignIn()
{
    if (m_signIn)
        m_signIn->cancel();
}

#include "store/Store.h"

#include "store/AccountTokens.h"
#include "store/RefreshCycle.h"

#include <utility>

Store::Store(bool autoload, QObject* parent)
    : QObject(parent)
    , m_cycle(std::make_unique<RefreshCycle>(*this, autoload))
    , m_account(std::make_unique<AccountTokens>(*this, *m_cycle))
{
}

Store::~Store() = default;

QCoro::Task<void> Store::refresh()
{
    return m_cycle->refresh();
}
QCoro::Task<bool> Store::clearHistory()
{
    return m_cycle->clearHistory();
}

QCoro::Task<HistoryChart> Store::historyChart(QString post)
{
    return m_cycle->historyChart(std::move(post));
}
QCoro::Task<bool> Store::setToken(QString text)
{
    return m_account->setToken(std::move(text));
}
QCoro::Task<bool> Store::signOut()
{
    return m_account->signOut();
}
QCoro::Task<void> Store::signIn()
{
    return m_account->signIn();
}
void Store::cancelSignIn()
{
    m_account->cancelSignIn();
}

Store::Batch::Batch(Store& store)
    : m_store(store)
{
    ++m_store.m_batches;
}

Store::Batch::~Batch()
{
    if (--m_store.m_batches == 0 && std::exchange(m_store.m_changedInBatch, false))
        Q_EMIT m_store.changed();
}

void Store::noteChange()
{
    if (m_batches > 0)
        m_changedInBatch = true;
    else
        Q_EMIT changed();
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
    const Batch batch(*this);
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
void Store::setThumbs(Thumbs thumbs)
{
    assign(m_thumbs, std::move(thumbs), &Store::thumbsChanged);
}
void Store::setTrends(TrendState trends)
{
    assign(m_trendState, std::move(trends), &Store::trendsChanged);
}

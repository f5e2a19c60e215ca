#include "store/Store.h"

#include "model/Demo.h"
#include "store/Statistics.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QTimer>

Q_LOGGING_CATEGORY(lcStore, "tallywick.store")

QString Store::rawValue(Tab tab)
{
    switch (tab) {
    case Tab::posted:
        return QStringLiteral("posted");
    case Tab::trials:
        return QStringLiteral("trial reels");
    }
    Q_UNREACHABLE();
}

std::optional<Store::Tab> Store::tabFromRawValue(const QString& raw)
{
    for (Tab tab : allTabs()) {
        if (rawValue(tab) == raw)
            return tab;
    }
    return std::nullopt;
}

Store::Store(bool autoload, QObject* parent)
    : QObject(parent)
{
    if (!autoload)
        return;

    // Both actions hold the store weakly: a released store is never refreshed.
    QPointer<Store> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self)
            self->refresh();
    });
    m_timer = new QTimer(this);
    m_timer->setInterval(std::chrono::milliseconds(qint64(refreshInterval * 1000)));
    connect(m_timer, &QTimer::timeout, this, [self] {
        if (self)
            self->refresh();
    });
    m_timer->start();
}

Store::~Store() = default;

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

void Store::setTab(Tab tab) { assign(m_tab, tab, &Store::tabChanged); }
void Store::setPosts(QList<Post> posts) { assign(m_posts, std::move(posts), &Store::postsChanged); }
void Store::setUsername(QString username) { assign(m_username, std::move(username), &Store::usernameChanged); }
void Store::setLastUpdated(std::optional<QDateTime> time)
{
    assign(m_lastUpdated, std::move(time), &Store::lastUpdatedChanged);
}
void Store::setIsLoading(bool loading) { assign(m_isLoading, loading, &Store::isLoadingChanged); }
void Store::setErrorMessage(std::optional<QString> message)
{
    assign(m_errorMessage, std::move(message), &Store::errorMessageChanged);
}
void Store::setIsDemo(bool demo) { assign(m_isDemo, demo, &Store::isDemoChanged); }
void Store::setIsSigningIn(bool signingIn) { assign(m_isSigningIn, signingIn, &Store::isSigningInChanged); }
void Store::setThumbs(QHash<QString, QImage> thumbs) { assign(m_thumbs, std::move(thumbs), &Store::thumbsChanged); }

double Store::median() const { return Statistics::median(posts(m_tab)); }
std::optional<double> Store::medianSkip() const { return Statistics::medianSkip(posts(m_tab)); }
bool Store::usesViews() const { return Statistics::usesViews(posts(m_tab)); }

void Store::showDemo()
{
    setIsDemo(true);
    setUsername(QStringLiteral("demo"));
    setPosts(Demo::posts());
    setErrorMessage(std::nullopt);
    setLastUpdated(QDateTime::currentDateTimeUtc());
}

QCoro::Task<void> Store::refresh()
{
    // Without a keyring yet there is never a stored token.
    showDemo();
    co_return;
}

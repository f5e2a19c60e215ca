#pragma once

#include "graph/IGAccount.h"
#include "graph/Post.h"
#include "history/Trends.h"
#include "thumbnails/Thumbnails.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <QCoro/QCoroTask>

#include <chrono>
#include <memory>
#include <optional>

class AccountTokens;
class RefreshCycle;

// The application's single source of truth. Lives on the main thread; every setter announces a
// change only when the value really changes.
class Store : public QObject {
    Q_OBJECT
    Q_PROPERTY(QList<Post> posts READ posts NOTIFY postsChanged)
    Q_PROPERTY(QString username READ username NOTIFY usernameChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(std::optional<QString> errorMessage READ errorMessage NOTIFY errorMessageChanged)
    Q_PROPERTY(bool errorDismissed READ errorDismissed NOTIFY errorDismissedChanged)
    Q_PROPERTY(std::optional<QDateTime> lastUpdated READ lastUpdated NOTIFY lastUpdatedChanged)
    Q_PROPERTY(bool isDemo READ isDemo NOTIFY isDemoChanged)
    Q_PROPERTY(bool isSigningIn READ isSigningIn NOTIFY isSigningInChanged)
    Q_PROPERTY(Thumbs thumbs READ thumbs NOTIFY thumbsChanged)

public:
    static constexpr std::chrono::seconds refreshInterval{900};
    static constexpr int postCount = 40;
    // post id -> its picture, as JPEG bytes: the views decode those they show.
    using Thumbs = QHash<QString, Thumbnails::Picture>;

    // Holds back changed() while it lives, then sends it once if anything changed: one publish of
    // several values is one update of the views. Batches nest.
    class [[nodiscard]] Batch {
    public:
        explicit Batch(Store& store);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        Store& m_store;
    };

    // With autoload a refresh starts once the event loop is free, then every refreshInterval.
    explicit Store(bool autoload, QObject* parent = nullptr);
    ~Store() override;

    const QList<Post>& posts() const { return m_posts; }
    const QString& username() const { return m_username; }
    bool isLoading() const { return m_isLoading; }
    const std::optional<QString>& errorMessage() const { return m_errorMessage; }
    // The user put the panel's error away; every failure reported after that shows again.
    bool errorDismissed() const { return m_errorDismissed; }
    void dismissError();
    const std::optional<QDateTime>& lastUpdated() const { return m_lastUpdated; }
    bool isDemo() const { return m_isDemo; }
    bool isSigningIn() const { return m_isSigningIn; }
    const Thumbs& thumbs() const { return m_thumbs; }
    // What the local history says about the posts on show: momentum, curves, follower changes.
    const TrendState& trends() const { return m_trendState; }

    // Snapshot mode fills the store by hand.
    void setPosts(QList<Post> posts);
    void setUsername(QString username);
    void setLastUpdated(std::optional<QDateTime> time);

    // Replaces the shown data; never fails towards the caller. One run at a time: a request while
    // one runs joins the next run, which starts when the running one ends, so a flood of requests
    // costs at most two. Ends when the run it joined ends (or, when that run was dropped for a
    // token replaced meanwhile, when the run with the new token ends).
    QCoro::Task<void> refresh();

    // Runs the web sign-in, stores its token and refreshes; isSigningIn until the refresh is done.
    // Never fails towards the caller: a failure ends in errorMessage, a cancellation in nothing.
    QCoro::Task<void> signIn();
    // Gives up a sign-in still waiting for the browser (a tab cannot be watched for closing).
    void cancelSignIn();

    // Stores a pasted token (trimmed; empty signs out) and starts a refresh without awaiting it.
    // False, with a message in errorMessage and no refresh, when the Graph API refuses the token
    // (one /me request first) or the keyring would not take it.
    QCoro::Task<bool> setToken(QString text);
    // Removes the token and the account id remembered with it, and starts a refresh without
    // awaiting it. False, with a message in errorMessage, no refresh and nothing removed, when the
    // keyring would not let go of the token.
    QCoro::Task<bool> signOut();

    // Deletes the local history of every account; what is on show stays. False when the file
    // would not let go of it.
    QCoro::Task<bool> clearHistory();

    // The history page's figures for the post `post`, read off the GUI thread: its number over its
    // life against the earlier posts at the same ages, and the followers. The demo has its own.
    QCoro::Task<HistoryChart> historyChart(QString post);

Q_SIGNALS:
    void postsChanged();
    void usernameChanged();
    void isLoadingChanged();
    void errorMessageChanged();
    void errorDismissedChanged();
    void lastUpdatedChanged();
    void isDemoChanged();
    void isSigningInChanged();
    void thumbsChanged();
    // A refresh wrote snapshot.json anew: what status bars read has changed.
    void snapshotSaved();
    void trendsChanged();
    // After any of the changes above, once for each batch of them: what the views redraw on.
    void changed();

private:
    // The cycle and the token operations publish through the setters below; the views only read.
    friend class RefreshCycle;
    friend class AccountTokens;

    template <typename T, typename Signal> void assign(T& field, T value, Signal changed)
    {
        if (field == value)
            return;
        field = std::move(value);
        Q_EMIT(this->*changed)();
        noteChange();
    }
    void noteChange();

    void setIsLoading(bool loading);
    void setErrorMessage(std::optional<QString> message);
    void setIsDemo(bool demo);
    void setIsSigningIn(bool signingIn);
    void setThumbs(Thumbs thumbs);
    void setTrends(TrendState trends);

    QList<Post> m_posts;
    QString m_username;
    bool m_isLoading = false;
    std::optional<QString> m_errorMessage;
    bool m_errorDismissed = false;
    std::optional<QDateTime> m_lastUpdated;
    bool m_isDemo = true;
    bool m_isSigningIn = false;
    Thumbs m_thumbs;
    TrendState m_trendState;
    int m_batches = 0;
    bool m_changedInBatch = false;

    // Last, so that they go first: both act on the state above.
    std::unique_ptr<RefreshCycle> m_cycle;
    std::unique_ptr<AccountTokens> m_account;
};

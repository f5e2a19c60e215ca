#pragma once

#include "graph/IGAccount.h"
#include "graph/Post.h"
#include "history/HistoryChart.h"
#include "thumbnails/Thumbnails.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QPromise>
#include <QString>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

class HistoryKeeper;
class Notifications;
class QTimer;
class Store;

// The refresh cycle of one Store: reads the token, fetches the account, its posts, their numbers,
// pictures and the follower count, and publishes them into the store; keeps each refresh in the
// history and announces breakouts. One run at a time; runs for a token replaced meanwhile stop.
class RefreshCycle {
public:
    // With autoload a refresh starts once the event loop is free, then every refresh interval.
    RefreshCycle(Store& store, bool autoload);
    ~RefreshCycle();
    RefreshCycle(const RefreshCycle&) = delete;
    RefreshCycle& operator=(const RefreshCycle&) = delete;

    // See Store::refresh.
    QCoro::Task<void> refresh();
    // See Store::clearHistory.
    QCoro::Task<bool> clearHistory();
    // See Store::historyChart.
    QCoro::Task<HistoryChart> historyChart(QString post);
    // The store has stored or removed a token: a run begun before then is for the previous token
    // and stops at its next step.
    void tokenReplaced() { ++m_tokenChanges; }

private:
    void showDemo();
    // Shows what the last successful refresh saved, with its pictures from the cache, while the
    // first refresh with a token is on its way. False when nothing could be shown.
    QCoro::Task<bool> showLastSnapshot(quint64 run);
    // Runs what is queued until nothing is.
    QCoro::Task<void> runQueued();
    // One run of the refresh cycle. False when it was dropped because the token changed.
    QCoro::Task<bool> runOnce();
    bool tokenReplacedSince(quint64 tokenChanges) const { return m_tokenChanges != tokenChanges; }
    void finishLoading(quint64 refresh);
    // True, with loading handed back, when the run must not show or store anything more: the store
    // is gone, a later refresh has already published, or the keyring no longer holds the token the
    // run started with (or renewed to), which would put the previous account back on screen.
    static QCoro::Task<bool> abandoned(QPointer<Store> self, RefreshCycle* cycle, quint64 refresh,
                                       QString started, QString inUse);
    // Marks the run as the newest that published.
    void published(quint64 refresh);
    // A picture of `refresh` has been fetched or read from the cache.
    void pictureLanded(quint64 refresh, const QString& id, const Thumbnails::Picture& picture);
    // Keeps a successful refresh in the history, then updates the trends and announces breakouts.
    QCoro::Task<void> recordHistory(IGAccount account, QList<Post> posts, std::optional<qint64> followers);

    Store& m_store;
    QTimer* m_timer = nullptr;                    // the store's, every refresh interval
    quint64 m_refreshCount = 0;                   // numbers every refresh
    quint64 m_loadingRefresh = 0;                 // the newest refresh that set isLoading
    quint64 m_publishedRefresh = 0;               // the newest refresh that published anything
    bool m_running = false;                       // a run of the refresh cycle is on its way
    std::unique_ptr<QPromise<void>> m_queued;     // ends with the next run, for all who asked for it
    quint64 m_tokenChanges = 0;                   // counts the tokens stored or removed by the store
    quint64 m_landingRun = 0;                     // the refresh whose pictures are on their way
    QHash<QString, Thumbnails::Picture> m_landed; // its pictures not in the store yet
    bool m_landingQueued = false;                 // they go to the store in the next turn of the loop
    bool m_startsFromSnapshot = false;            // the next run with a token first shows the snapshot
    std::unique_ptr<HistoryKeeper> m_history;     // the history file, opened on the first refresh to keep
    Notifications* m_notifications = nullptr;     // the store's, made for the first breakout
};

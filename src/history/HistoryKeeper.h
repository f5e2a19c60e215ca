#pragma once

#include "history/Trends.h"

#include <QDateTime>
#include <QFuture>
#include <QList>
#include <QString>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

// The running app's history on the writer thread: each refresh is kept, and what the history says
// about it worked out, there and in order, while the GUI thread goes on. Opening a large file,
// the daily compaction and a lock held by another process cost the panel nothing.
class HistoryKeeper {
public:
    // An empty path keeps no history at all.
    explicit HistoryKeeper(QString path = History::defaultPath());
    ~HistoryKeeper();
    HistoryKeeper(const HistoryKeeper&) = delete;
    HistoryKeeper& operator=(const HistoryKeeper&) = delete;

    struct Update {
        bool saved = false;
        QString problem; // why the refresh was not kept
        TrendState state;
        QList<Breakout> breakouts;
    };
    // Keeps one successful refresh, then reads the figures and the breakouts for `posts` at `time`.
    QCoro::Task<Update> record(QString account, QDateTime time, QList<Post> posts,
                               std::optional<qint64> followers);
    // Every row of every account goes. False when the file would not let go of them.
    QCoro::Task<bool> clear();
    // The history page's chart of the post `id`, worked out after the refreshes queued before it.
    QFuture<HistoryChart> chart(QString id);

private:
    // Shared with the jobs queued on the writer thread, which may outlive this keeper.
    std::shared_ptr<Trends> m_trends;
};

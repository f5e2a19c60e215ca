#include "history/HistoryKeeper.h"

#include "base/WriterThread.h"

#include <QCoro/QCoroFuture>

HistoryKeeper::HistoryKeeper(QString path)
    : m_trends(std::make_shared<Trends>(std::move(path)))
{
}

HistoryKeeper::~HistoryKeeper() = default;

QCoro::Task<HistoryKeeper::Update> HistoryKeeper::record(QString account, QDateTime time, QList<Post> posts,
                                                         std::optional<qint64> followers)
{
    // Queued in a statement of its own: GCC 12 destroys a temporary with a destructor inside a
    // co_await expression twice, and the job's captures would be freed twice.
    QFuture<Update> job = WriterThread::run(
        [trends = m_trends, account = std::move(account), time, posts = std::move(posts), followers] {
            Update update;
            update.saved = trends->record(account, time, posts, followers, &update.problem);
            update.state = trends->state(posts, time);
            update.breakouts = trends->breakouts(posts, time);
            trends->releaseMemory();
            return update;
        });
    co_return co_await job;
}

QCoro::Task<bool> HistoryKeeper::clear()
{
    QFuture<bool> job = WriterThread::run([trends = m_trends] { return trends->clear(); });
    co_return co_await job;
}

QFuture<HistoryChart> HistoryKeeper::chart(QString id)
{
    return WriterThread::run([trends = m_trends, id = std::move(id)] { return trends->chart(id); });
}

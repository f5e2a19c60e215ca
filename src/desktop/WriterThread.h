#pragma once

#include <QFuture>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <utility>

// The one thread for the app's disk work: the history, and what else must not hold up the panel.
// Jobs run one at a time in the order they were queued, so one job's writes are never seen half
// done by the next, and the GUI thread never waits on a file, a lock or an fsync.
namespace WriterThread {

QThreadPool& pool();

template <typename Job> auto run(Job&& job)
{
    return QtConcurrent::run(&pool(), std::forward<Job>(job));
}

// Waits until every job queued so far has run: at exit, so that no write is cut off.
void finish();

} // namespace WriterThread

#pragma once

#include <QFuture>
#include <QPromise>
#include <QThreadPool>

#include <memory>
#include <type_traits>
#include <utility>

// The one thread for the app's disk work: the history, and what else must not hold up the panel.
// Jobs run one at a time in the order they were queued, so one job's writes are never seen half
// done by the next, and the GUI thread never waits on a file, a lock or an fsync.
namespace WriterThread {

QThreadPool& pool();

// True on the writer thread while it runs a job: there, waiting for the queue would wait forever.
bool isCurrent();

// Marks the thread as the writer's for a job's run.
class Running {
public:
    Running();
    ~Running();
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;
};

// Queues `job`; its future ends with the job's result. The job must be copyable.
template <typename Job> auto run(Job job)
{
    using Result = std::invoke_result_t<Job&>;
    auto promise = std::make_shared<QPromise<Result>>();
    QFuture<Result> future = promise->future();
    promise->start();
    pool().start([promise, job = std::move(job)]() mutable {
        const Running running;
        if constexpr (std::is_void_v<Result>)
            job();
        else
            promise->addResult(job());
        promise->finish();
    });
    return future;
}

// Waits until every job queued so far has run, e.g. before a file they write is read. Returns at
// once on the writer thread itself.
void waitForQueued();

// Waits until every job queued so far has run: at exit, so that no write is cut off.
void finish();

} // namespace WriterThread

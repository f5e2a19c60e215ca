#include "base/WriterThread.h"

namespace WriterThread {

namespace {
thread_local bool running = false;
} // namespace

Running::Running()
{
    running = true;
}

Running::~Running()
{
    running = false;
}

bool isCurrent()
{
    return running;
}

QThreadPool& pool()
{
    static QThreadPool* const writer = [] {
        auto* threads = new QThreadPool;
        threads->setMaxThreadCount(1);
        // One thread for good: a connection opened on it stays on it.
        threads->setExpiryTimeout(-1);
        threads->setObjectName(QStringLiteral("writer"));
        return threads;
    }();
    return *writer;
}

void waitForQueued()
{
    if (isCurrent())
        return;
    run([] {}).waitForFinished();
}

void finish()
{
    pool().waitForDone();
}

} // namespace WriterThread

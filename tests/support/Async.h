#pragma once

#include <QEventLoop>
#include <QTest>
#include <QTimer>

#include <QCoro/QCoroTask>

#include <optional>
#include <type_traits>

namespace TestSupport {

// Runs a coroutine to its end in a local event loop; fails the test when it takes longer than
// timeoutMs (a hang guard, not a speed check). Exceptions from the task propagate.
template <typename T> T await(QCoro::Task<T> task, int timeoutMs = 30'000)
{
    QEventLoop loop;
    bool timedOut = false;
    QTimer::singleShot(timeoutMs, &loop, [&] {
        timedOut = true;
        loop.quit();
    });
    std::exception_ptr error;
    if constexpr (std::is_void_v<T>) {
        bool done = false;
        auto runner = [](QCoro::Task<T> t, bool& finished, std::exception_ptr& failure,
                         QEventLoop& l) -> QCoro::Task<void> {
            try {
                co_await std::move(t);
            } catch (...) {
                failure = std::current_exception();
            }
            finished = true;
            l.quit();
        }(std::move(task), done, error, loop);
        if (!done)
            loop.exec();
        if (timedOut && !done)
            qFatal("coroutine did not finish within %d ms", timeoutMs);
        if (error)
            std::rethrow_exception(error);
    } else {
        std::optional<T> result;
        auto runner = [](QCoro::Task<T> t, std::optional<T>& out, std::exception_ptr& failure,
                         QEventLoop& l) -> QCoro::Task<void> {
            try {
                out.emplace(co_await std::move(t));
            } catch (...) {
                failure = std::current_exception();
            }
            l.quit();
        }(std::move(task), result, error, loop);
        if (!result && !error)
            loop.exec();
        if (timedOut && !result && !error)
            qFatal("coroutine did not finish within %d ms", timeoutMs);
        if (error)
            std::rethrow_exception(error);
        return std::move(*result);
    }
}

} // namespace TestSupport

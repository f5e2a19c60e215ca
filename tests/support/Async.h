#pragma once

#include <QEventLoop>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <QCoro/QCoroTask>

#include <exception>
#include <memory>
#include <optional>
#include <source_location>
#include <type_traits>

namespace TestSupport {

// Runs a coroutine to its end in a local event loop. Longer than timeoutMs (a hang guard, not a speed
// check) fails the calling test and hands back a default value, so the suite goes on with the next
// test. Exceptions from the task propagate.
template <typename T>
T await(QCoro::Task<T> task, int timeoutMs = 30'000,
        std::source_location where = std::source_location::current())
{
    using Value = std::conditional_t<std::is_void_v<T>, bool, T>;
    // On the heap: a task that never ends may still resume after this call has returned.
    struct State {
        std::optional<Value> result;
        std::exception_ptr error;
        QPointer<QEventLoop> loop;
    };
    const auto state = std::make_shared<State>();
    [](QCoro::Task<T> t, std::shared_ptr<State> s) -> QCoro::Task<void> {
        try {
            if constexpr (std::is_void_v<T>) {
                co_await std::move(t);
                s->result.emplace(true);
            } else {
                s->result.emplace(co_await std::move(t));
            }
        } catch (...) {
            s->error = std::current_exception();
        }
        if (s->loop)
            s->loop->quit();
    }(std::move(task), state);

    if (!state->result && !state->error) {
        QEventLoop loop;
        state->loop = &loop;
        QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
        loop.exec();
    }
    if (state->error)
        std::rethrow_exception(state->error);
    if (!state->result) {
        QTest::qFail(qPrintable(QStringLiteral("the coroutine did not finish within %1 ms").arg(timeoutMs)),
                     where.file_name(), int(where.line()));
        if constexpr (!std::is_void_v<T>)
            return T{};
        else
            return;
    }
    if constexpr (!std::is_void_v<T>)
        return std::move(*state->result);
}

} // namespace TestSupport

#pragma once

#include "base/BackgroundLaneLimit.h"

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTask>
#include <QThread>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <coroutine>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <type_traits>
#include <utility>

namespace vantry {

// The classes of work that may leave the main thread. Only `utility` work is
// capped by the lane; every other class is dispatched at once.
enum class QualityOfService { userInteractive, userInitiated, defaultClass, utility, background };

// Caps how many utility jobs run at once. A caller over the cap is
// suspended (never a blocked thread) and resumed, on its own thread, when a
// slot is handed to it; waiters are served strictly in arrival order, with no
// priority, time-out or cancellation. Work the user is waiting on
// (user-initiated and user-interactive) runs on threads of its own, so it
// never queues behind utility or background jobs, however many of those block.
class BackgroundLane {
public:
    explicit BackgroundLane(int limit, int userSlots = 4);
    BackgroundLane(const BackgroundLane&) = delete;
    BackgroundLane& operator=(const BackgroundLane&) = delete;

    // The one lane of the process, its limit computed once from the number
    // of active processors.
    static BackgroundLane& shared();

    int limit() const { return limit_; }
    int active() const;
    std::size_t waiting() const;

    class AcquireAwaiter {
    public:
        explicit AcquireAwaiter(BackgroundLane& lane) : lane_(lane) {}
        bool await_ready();
        bool await_suspend(std::coroutine_handle<> coroutine);
        void await_resume() {}

    private:
        BackgroundLane& lane_;
    };

    // `auto slot = lane.acquire(); co_await slot;`: returns once the caller holds a slot.
    AcquireAwaiter acquire() { return AcquireAwaiter(*this); }
    // Gives a held slot back; the oldest waiter, if any, takes it over.
    void release();

    // Where utility work runs: a pool of its own, as wide as the lane.
    QThreadPool& utilityPool() { return *pool_; }
    // Where user-initiated and user-interactive work runs: nothing else does.
    QThreadPool& userInitiatedPool() { return *userPool_; }

private:
    struct Waiter {
        std::coroutine_handle<> coroutine;
        QThread* thread;
    };

    const int limit_;
    mutable std::mutex mutex_;
    int active_ = 0;
    std::deque<Waiter> waiting_;
    std::unique_ptr<QThreadPool> pool_;
    std::unique_ptr<QThreadPool> userPool_;
};

// The future's result once it is finished, moved out of the future rather
// than copied: a result such as a process snapshot is large.
template <class Result>
QCoro::Task<Result> takenResult(QFuture<Result> future) {
    QFuture<void> finished(future);
    co_await finished;
    co_return future.takeResult();
}

// Runs blocking work off the main thread and hands its result back to the
// awaiting coroutine. Utility work waits for a slot of the lane first. The
// work must not throw (return errors inside the result) and must not touch
// main-thread state.
// Every awaited future is held in a named variable first: g++ 12 destroys a
// temporary inside a co_await expression twice.
template <class Work>
auto runOffMain(QualityOfService qos, Work work, BackgroundLane& lane = BackgroundLane::shared())
    -> QCoro::Task<std::invoke_result_t<Work>> {
    using Result = std::invoke_result_t<Work>;
    if (qos != QualityOfService::utility) {
        const bool userIsWaiting = qos == QualityOfService::userInitiated || qos == QualityOfService::userInteractive;
        QThreadPool* pool = userIsWaiting ? &lane.userInitiatedPool() : QThreadPool::globalInstance();
        auto future = QtConcurrent::run(pool, std::move(work));
        if constexpr (std::is_void_v<Result>) {
            co_await future;
            co_return;
        } else {
            auto taken = takenResult(std::move(future));
            co_return co_await taken;
        }
    }
    auto slot = lane.acquire();
    co_await slot;
    // Gives the slot back however the wait ends.
    struct Release {
        BackgroundLane& lane;
        ~Release() { lane.release(); }
    } release{lane};
    auto future = QtConcurrent::run(&lane.utilityPool(), std::move(work));
    if constexpr (std::is_void_v<Result>) {
        co_await future;
    } else {
        auto taken = takenResult(std::move(future));
        co_return co_await taken;
    }
}

}  // namespace vantry

#pragma once

#include "base/services/ResumeOnThread.h"

#include <QThread>

#include <coroutine>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

namespace vantry {

// The one-shot resumer behind every daemon call: the reply, the error
// callback and the time-out race to resume one waiting coroutine, and the
// first wins; every later resume does nothing. The waiting coroutine carries
// on on its own thread's event loop, never inside a socket or timer callback.
template <class T>
class OnceResume {
public:
    void resume(T value) {
        std::coroutine_handle<> waiting;
        QThread* thread = nullptr;
        {
            std::lock_guard guard(lock_);
            if (value_) return;
            value_.emplace(std::move(value));
            waiting = std::exchange(cont_, {});
            thread = thread_;
        }
        if (waiting) resumeOnThread(thread, waiting);
    }

    bool resolved() const {
        std::lock_guard guard(lock_);
        return value_.has_value();
    }

    class Awaiter {
    public:
        explicit Awaiter(std::shared_ptr<OnceResume> race) : race_(std::move(race)) {}
        bool await_ready() const { return race_->resolved(); }
        bool await_suspend(std::coroutine_handle<> coroutine) {
            std::lock_guard guard(race_->lock_);
            if (race_->value_) return false;
            race_->cont_ = coroutine;
            race_->thread_ = QThread::currentThread();
            return true;
        }
        T await_resume() {
            std::lock_guard guard(race_->lock_);
            return std::move(*race_->value_);
        }

    private:
        std::shared_ptr<OnceResume> race_;
    };

    // `co_await OnceResume<T>::wait(race)`: the value that won.
    static Awaiter wait(std::shared_ptr<OnceResume> race) { return Awaiter(std::move(race)); }

private:
    mutable std::mutex lock_;
    std::optional<T> value_;
    std::coroutine_handle<> cont_;
    QThread* thread_ = nullptr;
};

// The same mechanism under the name the non-fan calls use.
template <class T>
using ContinuationRace = OnceResume<T>;

}  // namespace vantry

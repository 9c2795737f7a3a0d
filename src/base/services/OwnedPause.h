#pragma once

#include <QObject>
#include <QPointer>

#include <chrono>
#include <coroutine>

namespace vantry {

// A pause in a coroutine that its owner holds:
//   if (!co_await pauseFor(this, delay)) co_return;
// It ends with true once the delay has passed, or with false as soon as the
// owner is destroyed (at once when it is gone already), after which the
// coroutine touches nothing of the owner and returns. A coroutine paused when
// the app quits so runs to its end and frees its frame; a plain timer's pause
// would leave it suspended for ever, and the sanitizers report the frames.
class OwnedPause {
public:
    OwnedPause(QObject* owner, std::chrono::milliseconds delay) : owner_(owner), delay_(delay) {}

    bool await_ready() const noexcept { return owner_.isNull(); }
    void await_suspend(std::coroutine_handle<> coroutine);
    bool await_resume() const noexcept { return elapsed_; }

private:
    QPointer<QObject> owner_;
    std::chrono::milliseconds delay_;
    bool elapsed_ = false;
};

inline OwnedPause pauseFor(QObject* owner, std::chrono::milliseconds delay) { return OwnedPause(owner, delay); }

}  // namespace vantry

#include "app/services/HangReportStream.h"

#include "base/services/ResumeOnThread.h"

namespace vantry {

void HangReportStream::yield(HangReport report) {
    bool wake = false;
    QThread* thread = nullptr;
    {
        std::lock_guard lock(mutex_);
        if (finished_) return;
        buffer_.push_back(std::move(report));
        while (buffer_.size() > capacity_) buffer_.pop_front();
        wake = waiter_ && !wakePosted_;
        wakePosted_ = wakePosted_ || wake;
        thread = waiterThread_;
    }
    // The waiter stays registered until the wake runs: should the event loop
    // stop first (a report just before quit), finish() still ends it.
    if (wake) runOnThread(thread, [stream = weak_from_this()] {
        if (auto alive = stream.lock()) alive->wake();
    });
}

void HangReportStream::wake() {
    std::coroutine_handle<> waiter;
    {
        std::lock_guard lock(mutex_);
        wakePosted_ = false;
        if (buffer_.empty() && !finished_) return;
        std::swap(waiter, waiter_);
    }
    if (waiter) waiter.resume();
}

void HangReportStream::finish() {
    std::coroutine_handle<> waiter;
    QThread* thread = nullptr;
    {
        std::lock_guard lock(mutex_);
        finished_ = true;
        std::swap(waiter, waiter_);
        thread = waiterThread_;
    }
    if (!waiter) return;
    // The stream ends with the watchdog, at quit, when the event loop has
    // stopped: a resume posted then would never run and the consumer's frame
    // would be left behind. On its own thread the consumer ends at once.
    if (thread == QThread::currentThread()) {
        waiter.resume();
    } else {
        resumeOnThread(thread, waiter);
    }
}

bool HangReportStream::isFinished() const {
    std::lock_guard lock(mutex_);
    return finished_;
}

std::optional<HangReport> HangReportStream::tryNext() {
    std::lock_guard lock(mutex_);
    if (buffer_.empty()) return std::nullopt;
    HangReport report = std::move(buffer_.front());
    buffer_.pop_front();
    return report;
}

bool HangReportStream::NextAwaiter::await_ready() const {
    std::lock_guard lock(stream_->mutex_);
    return !stream_->buffer_.empty() || stream_->finished_;
}

bool HangReportStream::NextAwaiter::await_suspend(std::coroutine_handle<> coroutine) {
    std::lock_guard lock(stream_->mutex_);
    if (!stream_->buffer_.empty() || stream_->finished_) return false;
    stream_->waiter_ = coroutine;
    stream_->waiterThread_ = QThread::currentThread();
    return true;
}

}  // namespace vantry

#pragma once

#include "app/HangReport.h"

#include <QThread>

#include <coroutine>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>

namespace vantry {

// The hang watchdog's reports on their way to the one consumer (the hang
// announcement). Keeps only the newest unread reports; yielded and finished
// from any thread; awaited from a coroutine, which resumes on its own thread.
class HangReportStream : public std::enable_shared_from_this<HangReportStream> {
public:
    static constexpr std::size_t kDefaultCapacity = 8;

    explicit HangReportStream(std::size_t capacity = kDefaultCapacity) : capacity_(capacity) {}

    void yield(HangReport report);
    // Ends the stream: a waiting consumer gets nothing once the buffer is read.
    void finish();

    bool isFinished() const;
    std::optional<HangReport> tryNext();

    class NextAwaiter {
    public:
        explicit NextAwaiter(std::shared_ptr<HangReportStream> stream) : stream_(std::move(stream)) {}
        bool await_ready() const;
        bool await_suspend(std::coroutine_handle<> coroutine);
        std::optional<HangReport> await_resume() { return stream_->tryNext(); }

    private:
        std::shared_ptr<HangReportStream> stream_;
    };

    // `auto next = stream->next(); co_await next;` (held in a variable: g++ 12
    // destroys a temporary inside co_await twice): the next report, or nothing once the stream
    // has ended and every report has been read.
    NextAwaiter next() { return NextAwaiter(shared_from_this()); }

private:
    // On the waiter's thread: resumes it if there is something to read.
    void wake();

    const std::size_t capacity_;
    mutable std::mutex mutex_;
    std::deque<HangReport> buffer_;
    bool finished_ = false;
    bool wakePosted_ = false;
    std::coroutine_handle<> waiter_;
    QThread* waiterThread_ = nullptr;
};

}  // namespace vantry

#pragma once

#include "base/services/BackgroundLane.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <type_traits>
#include <utility>

namespace vantry {

// Off-main work an object starts on what it holds (its parts, the functions
// its maker handed it, `this`): a member of the object, declared after
// everything the work reads, so it goes first. Going, it waits for the work
// under way and drops the work not yet started, which then returns an empty
// result to its awaiting coroutine; that coroutine finds its owner gone (a
// QPointer) and touches nothing. Without it a pooled thread could still be
// reading what the owner, or whoever made the owner, has freed.
//   auto reading = self->offMain_.run(QualityOfService::utility, [read] { return read(); });
class OwnedWork {
public:
    OwnedWork() = default;
    OwnedWork(const OwnedWork&) = delete;
    OwnedWork& operator=(const OwnedWork&) = delete;
    ~OwnedWork() { ledger_->close(); }

    template <class Work>
    auto run(QualityOfService qos, Work work, BackgroundLane& lane = BackgroundLane::shared())
        -> QCoro::Task<std::invoke_result_t<Work>> {
        using Result = std::invoke_result_t<Work>;
        static_assert(std::is_void_v<Result> || std::is_default_constructible_v<Result>,
                      "work dropped when its owner goes returns an empty result");
        auto held = [ledger = ledger_, work = std::move(work)]() mutable -> Result {
            if (!ledger->enter()) return Result();
            struct Leave {
                Ledger& ledger;
                ~Leave() { ledger.leave(); }
            } leave{*ledger};
            return work();
        };
        return runOffMain(qos, std::move(held), lane);
    }

    // How many of its jobs are running now.
    int running() const { return ledger_->runningNow(); }

private:
    class Ledger {
    public:
        bool enter() {
            std::lock_guard lock(mutex_);
            if (closed_) return false;
            ++running_;
            return true;
        }
        void leave() {
            std::lock_guard lock(mutex_);
            if (--running_ == 0) ended_.notify_all();
        }
        void close() {
            std::unique_lock lock(mutex_);
            closed_ = true;
            ended_.wait(lock, [this] { return running_ == 0; });
        }
        int runningNow() const {
            std::lock_guard lock(mutex_);
            return running_;
        }

    private:
        mutable std::mutex mutex_;
        std::condition_variable ended_;
        int running_ = 0;
        bool closed_ = false;
    };

    std::shared_ptr<Ledger> ledger_ = std::make_shared<Ledger>();
};

}  // namespace vantry

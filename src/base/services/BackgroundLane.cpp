#include "base/services/BackgroundLane.h"
#include "base/services/LaneDrain.h"

#include "base/services/ResumeOnThread.h"

#include <unistd.h>

#include <mutex>
#include <vector>

namespace vantry {

namespace {

// A pool wakes its longest-idle thread first, so with work every second or
// two none of a burst's threads ever reached the usual 30 s and each kept its
// stack at rest. A thread idle this long goes; the next job starts one.
constexpr int kIdleThreadExpiryMs = 3000;

}  // namespace

BackgroundLane::BackgroundLane(int limit, int userSlots)
    : limit_(limit > 0 ? limit : 1),
      pool_(std::make_unique<QThreadPool>()),
      userPool_(std::make_unique<QThreadPool>()) {
    pool_->setMaxThreadCount(limit_);
    userPool_->setMaxThreadCount(userSlots > 0 ? userSlots : 1);
    pool_->setExpiryTimeout(kIdleThreadExpiryMs);
    userPool_->setExpiryTimeout(kIdleThreadExpiryMs);
}

namespace {

struct DrainedPools {
    std::mutex mutex;
    std::vector<QThreadPool*> pools;
};

DrainedPools& drainedPools() {
    static auto* pools = new DrainedPools();  // read at exit, after statics may have gone
    return *pools;
}

}  // namespace

void drainAtExit(QThreadPool* pool) {
    auto& drained = drainedPools();
    std::lock_guard lock(drained.mutex);
    drained.pools.push_back(pool);
}

bool drainBackgroundWork(int milliseconds) {
    BackgroundLane& lane = BackgroundLane::shared();
    bool ended = QThreadPool::globalInstance()->waitForDone(milliseconds);
    {
        auto& drained = drainedPools();
        std::lock_guard lock(drained.mutex);
        for (QThreadPool* pool : drained.pools) ended = pool->waitForDone(milliseconds) && ended;
    }
    ended = lane.userInitiatedPool().waitForDone(milliseconds) && ended;
    return lane.utilityPool().waitForDone(milliseconds) && ended;
}

BackgroundLane& BackgroundLane::shared() {
    // Both made once, on first use; the other classes' work runs on Qt's
    // global pool, whose idle threads go as soon.
    static const int processors = static_cast<int>(::sysconf(_SC_NPROCESSORS_ONLN));
    static BackgroundLane lane = [] {
        QThreadPool::globalInstance()->setExpiryTimeout(kIdleThreadExpiryMs);
        return BackgroundLane(backgroundLaneLimit(processors), userInitiatedSlots(processors));
    }();
    return lane;
}

int BackgroundLane::active() const {
    std::lock_guard lock(mutex_);
    return active_;
}

std::size_t BackgroundLane::waiting() const {
    std::lock_guard lock(mutex_);
    return waiting_.size();
}

bool BackgroundLane::AcquireAwaiter::await_ready() {
    std::lock_guard lock(lane_.mutex_);
    if (lane_.active_ >= lane_.limit_) return false;
    ++lane_.active_;
    return true;
}

bool BackgroundLane::AcquireAwaiter::await_suspend(std::coroutine_handle<> coroutine) {
    std::lock_guard lock(lane_.mutex_);
    // A slot may have come free since await_ready looked.
    if (lane_.active_ < lane_.limit_) {
        ++lane_.active_;
        return false;
    }
    lane_.waiting_.push_back(Waiter{coroutine, QThread::currentThread()});
    return true;
}

void BackgroundLane::release() {
    Waiter next{};
    {
        std::lock_guard lock(mutex_);
        if (waiting_.empty()) {
            if (active_ > 0) --active_;
            return;
        }
        // The slot passes straight to the oldest waiter: `active` stays.
        next = waiting_.front();
        waiting_.pop_front();
    }
    resumeOnThread(next.thread, next.coroutine);
}

}  // namespace vantry

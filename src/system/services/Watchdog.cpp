#include "system/services/Watchdog.h"

#include "platform/MemoryCounters.h"
#include "platform/ProcessControl.h"

#include <QTimer>

#include <algorithm>
#include <cmath>

namespace vantry {

// Lives on the watchdog's thread: the check timer and the last level polled.
class Watchdog::Worker : public QObject {
public:
    QTimer* timer = nullptr;
    bool started = false;
    MemoryPressureLevel polledLevel = MemoryPressureLevel::unknown;
};

Watchdog::Watchdog(double stallThreshold, double checkInterval, LevelReader readLevel, QObject* parent)
    : QObject(parent),
      stallThreshold_(stallThreshold),
      checkInterval_(checkInterval),
      readLevel_(readLevel ? std::move(readLevel) : LevelReader([] { return readMemoryPressureLevel(); })),
      lastHeartbeat_(Clock::now()) {
    rescueTargets_.reserve(64);
    thread_.setObjectName("com.vantry.watchdog");
    worker_ = new Worker;
    worker_->moveToThread(&thread_);
    thread_.start(QThread::HighPriority);
}

Watchdog::~Watchdog() {
    auto* worker = worker_;
    QMetaObject::invokeMethod(
        worker,
        [worker] {
            delete worker->timer;
            worker->timer = nullptr;
        },
        Qt::BlockingQueuedConnection);
    thread_.quit();
    thread_.wait();
    delete worker_;
}

void Watchdog::deliver(std::function<void()> call) {
    QMetaObject::invokeMethod(this, std::move(call), Qt::QueuedConnection);
}

void Watchdog::start(StallCallback onStall, RescueCallback onRescue, LevelCallback onPressureLevel) {
    onStall_ = std::move(onStall);
    onRescue_ = std::move(onRescue);
    onPressureLevel_ = std::move(onPressureLevel);
    {
        // A slow launch before the first heartbeat is not a stall.
        std::lock_guard guard(lock_);
        lastHeartbeat_ = Clock::now();
        stallReported_ = false;
    }
    auto* worker = worker_;
    QMetaObject::invokeMethod(worker, [this, worker] {
        if (worker->started) return;
        worker->started = true;
        auto level = readLevel_();
        worker->polledLevel = level;
        setLevel(level);
        if (!worker->timer) {
            worker->timer = new QTimer(worker);
            QObject::connect(worker->timer, &QTimer::timeout, worker, [this, worker] {
                checkStall();
                auto polled = readLevel_();
                if (polled != MemoryPressureLevel::unknown && polled != worker->polledLevel) {
                    worker->polledLevel = polled;
                    pressureEvent(polled);
                }
            });
        }
        worker->timer->start(std::max(1, static_cast<int>(std::lround(checkInterval_ * 1000))));
    });
}

void Watchdog::stop() {
    auto* worker = worker_;
    QMetaObject::invokeMethod(worker, [worker] {
        if (worker->timer) worker->timer->stop();
        worker->started = false;
    });
}

void Watchdog::heartbeat() {
    std::lock_guard guard(lock_);
    lastHeartbeat_ = Clock::now();
    stallReported_ = false;
}

void Watchdog::setRescueTargets(std::vector<RescueTarget> targets, bool allowed) {
    // A target without its start time cannot be proven to be anyone.
    std::erase_if(targets, [](const RescueTarget& target) { return target.startToken == 0; });
    std::lock_guard guard(lock_);
    rescueTargets_.clear();
    rescueTargets_.insert(rescueTargets_.end(), targets.begin(), targets.end());
    rescueAllowed_ = allowed;
}

MemoryPressureLevel Watchdog::lastLevel() const {
    std::lock_guard guard(lock_);
    return lastLevel_;
}

void Watchdog::rescue(std::string reason) {
    QMetaObject::invokeMethod(worker_, [this, reason = std::move(reason)] { runRescue(reason); });
}

void Watchdog::setLevel(MemoryPressureLevel level) {
    MemoryPressureLevel previous;
    {
        std::lock_guard guard(lock_);
        previous = std::exchange(lastLevel_, level);
    }
    if (previous != level) {
        deliver([this, level] {
            if (onPressureLevel_) onPressureLevel_(level);
        });
    }
}

void Watchdog::pressureEvent(MemoryPressureLevel level) {
    setLevel(level);
    if (level == MemoryPressureLevel::critical) {
        log_.error("memory pressure CRITICAL");
        runRescue("memory-critical");
    } else if (level == MemoryPressureLevel::warn) {
        log_.debug("memory pressure warning");
    }
}

void Watchdog::checkStall() {
    double elapsed = 0;
    bool alreadyReported = false;
    {
        std::lock_guard guard(lock_);
        elapsed = std::chrono::duration<double>(Clock::now() - lastHeartbeat_).count();
        if (elapsed <= stallThreshold_) return;
        alreadyReported = std::exchange(stallReported_, true);
    }
    if (alreadyReported) return;
    log_.error("main run loop stalled {}s", static_cast<long>(elapsed));
    deliver([this, elapsed] {
        if (onStall_) onStall_(elapsed);
    });
}

void Watchdog::runRescue(const std::string& reason) {
    std::vector<RescueTarget> targets;
    bool allowed = false;
    {
        std::lock_guard guard(lock_);
        allowed = rescueAllowed_;
        targets = rescueTargets_;
    }
    if (!allowed) {
        log_.notice("rescue ({}) suppressed — Autopilot off", pub(reason));
        return;
    }
    if (targets.empty()) return;

    // Every signal re-proves the start time and goes through a pidfd, so a
    // pid that now names another process is never touched. Only a target the
    // signal reached and that then ended counts as reaped: one that had
    // already gone, or whose pid was taken over, freed nothing of ours.
    auto token = [](const RescueTarget& target) { return ProcessToken{target.pid, target.startToken}; };
    std::vector<bool> reached(targets.size(), false);
    std::vector<pid_t> gone;
    double freed = 0;
    // Those the signal reached that have ended by now, in target order.
    auto collectEnded = [&] {
        for (std::size_t i = 0; i < targets.size(); ++i) {
            if (!reached[i] || isProcessAlive(token(targets[i]))) continue;
            if (std::find(gone.begin(), gone.end(), targets[i].pid) != gone.end()) continue;
            gone.push_back(targets[i].pid);
            freed += targets[i].footprintGB;
        }
    };

    for (std::size_t i = 0; i < targets.size(); ++i)
        if (sendSignal(token(targets[i]), ProcessSignal::terminate)) reached[i] = true;
    QThread::msleep(300);
    collectEnded();
    for (std::size_t i = 0; i < targets.size(); ++i) {
        if (!isProcessAlive(token(targets[i]))) continue;
        if (sendSignal(token(targets[i]), ProcessSignal::kill)) reached[i] = true;
    }
    QThread::msleep(150);
    collectEnded();
    log_.notice("emergency rescue ({}) reaped {} pid(s), ~{} GB", pub(reason), static_cast<long>(gone.size()),
                pub(fmt::format("{:f}", freed)));
    if (!gone.empty()) {
        deliver([this, gone, freed] {
            if (onRescue_) onRescue_(gone, freed);
        });
    }
}

}  // namespace vantry

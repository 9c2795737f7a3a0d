#pragma once

#include "platform/Log.h"
#include "platform/MemoryCondition.h"

#include <QObject>
#include <QThread>

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace vantry {

// Notices two emergencies from outside the main thread: the main thread has
// stopped turning (no heartbeat for longer than the stall threshold) and the
// kernel's memory pressure turning critical, on which it ends the processes
// the memory service declared safe to reclaim, politely and then by force,
// when Autopilot allows it, and reports as freed only the targets its signals
// reached and that then ended. Every change of the pressure level is passed on.
//
// Its timer, pressure checks and rescues run on a thread of its own; the
// callbacks are delivered on the thread that made the watchdog (the main
// thread). Stall times use the monotonic clock, which stands still during
// sleep, and the heartbeat clock starts when the watchdog starts.
class Watchdog : public QObject {
public:
    struct RescueTarget {
        pid_t pid = 0;
        std::uint64_t startToken = 0;  // the kernel's start time of the process
        double footprintGB = 0;
    };

    using LevelReader = std::function<MemoryPressureLevel()>;
    using StallCallback = std::function<void(double seconds)>;
    using RescueCallback = std::function<void(std::vector<pid_t> gone, double freedGB)>;
    using LevelCallback = std::function<void(MemoryPressureLevel level)>;

    // Linux gives an unprivileged app no pressure events, so the level is
    // read on every check; by default from PSI and MemAvailable.
    Watchdog(double stallThreshold, double checkInterval, LevelReader readLevel = {}, QObject* parent = nullptr);
    ~Watchdog() override;

    void start(StallCallback onStall, RescueCallback onRescue, LevelCallback onPressureLevel);
    void stop();
    void heartbeat();

    // Each target with the start time the caller saw it with; one without a
    // start time is left out (it is never looked up here, where the pid may
    // already name another process).
    void setRescueTargets(std::vector<RescueTarget> targets, bool allowed);

    MemoryPressureLevel lastLevel() const;

    // Runs the emergency rescue on the watchdog's thread.
    void rescue(std::string reason);

    double stallThreshold() const { return stallThreshold_; }
    double checkInterval() const { return checkInterval_; }

private:
    class Worker;
    using Clock = std::chrono::steady_clock;

    void setLevel(MemoryPressureLevel level);
    void pressureEvent(MemoryPressureLevel level);
    void checkStall();
    void runRescue(const std::string& reason);
    void deliver(std::function<void()> call);

    const double stallThreshold_;
    const double checkInterval_;
    LevelReader readLevel_;
    Log log_{"watchdog"};

    mutable std::mutex lock_;
    std::vector<RescueTarget> rescueTargets_;
    Clock::time_point lastHeartbeat_;
    bool stallReported_ = false;
    bool rescueAllowed_ = false;
    MemoryPressureLevel lastLevel_ = MemoryPressureLevel::unknown;

    // Main thread only.
    StallCallback onStall_;
    RescueCallback onRescue_;
    LevelCallback onPressureLevel_;

    QThread thread_;
    Worker* worker_ = nullptr;
};

}  // namespace vantry

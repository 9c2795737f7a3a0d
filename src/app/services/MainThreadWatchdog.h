#pragma once

#include "app/HangMarkerStore.h"
#include "app/HangSampler.h"
#include "app/HangThresholds.h"
#include "app/services/HangReportStream.h"
#include "base/services/EventLoopParking.h"
#include "feedback/BreadcrumbRing.h"
#include "model/SystemPressure.h"
#include "platform/Log.h"
#include "platform/WakeAlarm.h"

#include <QObject>

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace vantry {

// Notices when the main thread stops answering. From a thread of its own it
// posts a ping to the main thread every tick and measures how long the main
// thread takes to run it. An unanswered ping old enough is written to the
// hang marker (so a run that dies in the stall is known at the next launch);
// a late answer is logged and published as a recovered hang. Every time is
// the monotonic clock, so time spent asleep is never a stall.
//
// A main thread parked in its event loop's wait would run a ping at once, so
// the tick answers for it instead of waking it; only a main thread found
// busy gets a real ping. The pressure source is read when a real ping is
// posted: a ping answered at once can never be the one a stall is recorded
// against. Without a source the pressure reads as unknown.
//
// Nothing can be stalled while the main thread waits for events, so a tick
// that finds it parked stops ticking: the main thread sets an alarm for one
// tick from when it leaves the wait and clears it as it parks again, and the
// ticks resume when the alarm rings. A main thread that only ever runs short
// handlers never has the watchdog wake at all.
//
// Made, started and stopped on the main thread.
class MainThreadWatchdog {
public:
    using PressureSource = std::function<SystemPressure()>;
    using Clock = std::function<std::uint64_t()>;

    MainThreadWatchdog(HangThresholds thresholds, std::shared_ptr<BreadcrumbRing> crumbs,
                       std::unique_ptr<HangMarkerStore> marker, std::string appVersion, PressureSource pressure,
                       Clock clock = {});
    ~MainThreadWatchdog();
    MainThreadWatchdog(const MainThreadWatchdog&) = delete;
    MainThreadWatchdog& operator=(const MainThreadWatchdog&) = delete;

    // Publishes the hang the previous run died in (once), then starts ticking.
    // Starting a started watchdog does nothing.
    void start();
    // Stops ticking and empties the marker; can be started again.
    void stop();
    bool isRunning() const { return running_; }

    std::shared_ptr<HangReportStream> reports() const { return reports_; }
    BreadcrumbRing& crumbs() { return *crumbs_; }
    const HangThresholds& thresholds() const { return thresholds_; }

private:
    struct Acknowledged {
        std::atomic<std::uint64_t> token{0};
        std::atomic<std::uint64_t> nanos{0};
    };

    void run(std::uint64_t firstTick);
    // True when the tick answered for a parked main thread, which may then
    // be left until its alarm rings.
    bool sample();
    void reportRecovered(std::uint64_t latency);
    // False when the main thread was parked and the ping was answered here.
    bool postPing(std::uint64_t token);

    const Log log_{"diagnostics"};
    const HangThresholds thresholds_;
    const std::shared_ptr<BreadcrumbRing> crumbs_;
    const std::unique_ptr<HangMarkerStore> marker_;
    const std::string appVersion_;
    const PressureSource pressure_;
    const Clock clock_;
    const std::shared_ptr<HangReportStream> reports_ = std::make_shared<HangReportStream>();
    const std::shared_ptr<Acknowledged> acknowledged_ = std::make_shared<Acknowledged>();
    std::unique_ptr<QObject> mainThreadContext_;
    // The ticking thread sleeps on it; it rings once the main thread has been
    // busy for a tick, and stop() wakes the thread to end.
    WakeAlarm alarm_;
    std::unique_ptr<EventLoopParking> parking_;

    std::thread thread_;
    bool running_ = false;

    // Touched only by the ticking thread while it runs (and by start and stop
    // while it does not).
    HangSampler sampler_;
    SystemPressure lastHealthyPressure_{SystemPressure::MemoryLevel::normal, 0.05, 0.01, 0.2, 0.0};
    std::array<Breadcrumb, BreadcrumbRing::kCapacity> capturedCrumbs_{};
    std::size_t capturedCount_ = 0;
};

}  // namespace vantry

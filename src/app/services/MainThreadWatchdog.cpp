/*
 * Runs a second thread that times how fast the main thread answers, and turns slow answers into
 * marker writes, log lines and published reports. run() sleeps on the alarm and calls sample() on
 * waking; sample() hands the latest answer to the sampler and carries out what it decides, posting
 * the next ping last. Answers come back through a shared pair of atomics, written either by the
 * queued ping or by postPing() itself. start() and stop() touch the sampling state only while that
 * thread is not running, so it needs no lock.
 */
#include "app/services/MainThreadWatchdog.h"

#include "platform/UptimeClock.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include <sys/prctl.h>

#include <algorithm>
#include <chrono>

namespace vantry {

MainThreadWatchdog::MainThreadWatchdog(HangThresholds thresholds, std::shared_ptr<BreadcrumbRing> crumbs,
                                       std::unique_ptr<HangMarkerStore> marker, std::string appVersion,
                                       PressureSource pressure, Clock clock)
    : thresholds_(thresholds),
      crumbs_(crumbs ? std::move(crumbs) : std::make_shared<BreadcrumbRing>()),
      marker_(std::move(marker)),
      appVersion_(std::move(appVersion)),
      pressure_(pressure ? std::move(pressure) : PressureSource([] { return SystemPressure{}; })),
      clock_(clock ? std::move(clock) : Clock(uptimeNanos)),
      mainThreadContext_(std::make_unique<QObject>()) {
    sampler_.thresholds = thresholds_;
    if (auto* application = QCoreApplication::instance()) {
        // Queued pings run on the thread this object lives in, so it has to live on the
        // application's thread for them to measure that one.
        mainThreadContext_->moveToThread(application->thread());
        if (QThread::currentThread() == application->thread()) {
            parking_ = std::make_unique<EventLoopParking>();
            const std::uint64_t tick = thresholds_.sampleNanos > 0 ? thresholds_.sampleNanos : 1;
            // Leaving the wait arms the alarm for one tick and parking again disarms it, so a
            // handler shorter than a tick never rings it.
            parking_->onChange([this, tick](bool parked) {
                if (parked) {
                    alarm_.disarm();
                } else {
                    alarm_.arm(tick);
                }
            });
        }
    }
}

MainThreadWatchdog::~MainThreadWatchdog() {
    if (running_) {
        // The thread uses this object's members, so it is joined before they go. Only then is the
        // report stream finished, when nothing can yield to it from the thread any more.
        alarm_.stop();
        thread_.join();
    }
    reports_->finish();
}

void MainThreadWatchdog::start() {
    if (running_) return;
    sampler_.outstanding.reset();
    // Zero is what sample() reads as no answer, so this clears one left from an earlier run.
    acknowledged_->token.store(0, std::memory_order_release);
    capturedCount_ = 0;
    lastHealthyPressure_ = pressure_();
    if (marker_) {
        // The previous run's hang is taken out before the thread starts, because a tick may write
        // or clear the same marker.
        if (auto fatal = marker_->takePendingFatal()) {
            log_.error("last run died during a hang of {}ms", fatal->stallNanos / 1'000'000);
            fatal->outcome = HangReport::Outcome::fatal;
            reports_->yield(std::move(*fatal));
        }
    }
    alarm_.resume();
    running_ = true;
    const std::uint64_t firstTick = clock_() + thresholds_.sampleNanos;
    thread_ = std::thread([this, firstTick] { run(firstTick); });
    log_.notice("main-thread watchdog started");
}

void MainThreadWatchdog::stop() {
    if (running_) {
        alarm_.stop();
        thread_.join();
        running_ = false;
    }
    sampler_.outstanding.reset();
    capturedCount_ = 0;
    if (marker_) marker_->clear();
}

void MainThreadWatchdog::run(std::uint64_t nextTick) {
    const std::uint64_t interval = thresholds_.sampleNanos > 0 ? thresholds_.sampleNanos : 1;
    // A tenth of the tick as the wake's leeway, so the kernel may fold it
    // into a wake-up the processor takes anyway instead of waking for it.
    ::prctl(PR_SET_TIMERSLACK, static_cast<unsigned long>(std::max<std::uint64_t>(interval / 10, 1)), 0, 0, 0);
    // Without an alarm (no event loop to watch, or none from the kernel) it ticks throughout.
    const bool mayRest = parking_ && alarm_.valid();
    bool resting = false;
    for (;;) {
        // While resting there is no deadline, so only the alarm or a stop ends the wait.
        const WakeAlarm::Woken woken = alarm_.wait(resting ? std::nullopt : std::optional(nextTick));
        if (woken == WakeAlarm::Woken::stopped) return;
        // sample() stands first so that it runs on every wake, even where resting is not allowed.
        resting = sample() && mayRest;
        const std::uint64_t now = clock_();
        // The alarm rang a tick into the main thread's work: the ticks run from here.
        nextTick = woken == WakeAlarm::Woken::rang ? now + interval : nextTick + interval;
        // With an interval of 100, a tick due at 1000 and done at 1030 is followed by one at 1100,
        // so the rhythm does not drift. Done at 1250, it is followed by one at 1350.
        if (nextTick <= now) nextTick = now + interval;  // ticks missed are not made up
    }
}

bool MainThreadWatchdog::sample() {
    const std::uint64_t now = clock_();
    std::optional<HangSampler::Acknowledgement> acknowledgement;
    // The acquire pairs with the release store of the token, so the time read after it belongs to
    // that token or a later one.
    if (const std::uint64_t token = acknowledged_->token.load(std::memory_order_acquire); token != 0) {
        acknowledgement = HangSampler::Acknowledgement{token, acknowledged_->nanos.load(std::memory_order_relaxed)};
    }
    const HangSampler::Action action = sampler_.tick(now, acknowledgement);

    // The stall path: no allocation, no logging, one positioned write.
    if (action.recordStallNanos) {
        // The breadcrumbs are copied while the stall lasts; reportRecovered() later uses this
        // copy, not what the main thread has added since.
        capturedCount_ = crumbs_->recent(capturedCrumbs_.data(), capturedCrumbs_.size());
        if (marker_) {
            marker_->writeStall(*action.recordStallNanos, lastHealthyPressure_, capturedCrumbs_.data(),
                                capturedCount_);
        }
    }
    if (action.clearMarker && marker_) marker_->clear();
    if (action.reportStallNanos) reportRecovered(*action.reportStallNanos);
    if (!action.postToken) return false;
    if (!postPing(*action.postToken)) return true;
    lastHealthyPressure_ = pressure_();
    return false;
}

void MainThreadWatchdog::reportRecovered(std::uint64_t latency) {
    HangReport report;
    report.stallNanos = latency;
    report.outcome = HangReport::Outcome::recovered;
    report.appVersion = appVersion_;
    report.breadcrumbs.assign(capturedCrumbs_.begin(), capturedCrumbs_.begin() + capturedCount_);
    report.pressure = lastHealthyPressure_;
    const bool systemWide = lastHealthyPressure_.explainsStall(
        std::chrono::nanoseconds(static_cast<std::int64_t>(latency)), thresholds_.severeNanos);
    log_.error("main thread stalled {}ms then recovered — {}", latency / 1'000'000, systemWide ? "system-wide" : "Vantry");
    reports_->yield(std::move(report));
}

bool MainThreadWatchdog::postPing(std::uint64_t token) {
    // A parked main thread is answered for with the current time, through the same atomics a real
    // ping would use, so the next tick treats both alike.
    if (parking_ && parking_->parked()) {
        acknowledged_->nanos.store(clock_(), std::memory_order_relaxed);
        acknowledged_->token.store(token, std::memory_order_release);
        return false;
    }
    // The queued call may run after the watchdog is gone, so it holds a weak pointer and its own
    // copy of the clock, and nothing of the watchdog itself.
    std::weak_ptr<Acknowledged> weak = acknowledged_;
    Clock clock = clock_;
    QMetaObject::invokeMethod(
        mainThreadContext_.get(),
        [weak, token, clock] {
            if (auto acknowledged = weak.lock()) {
                acknowledged->nanos.store(clock(), std::memory_order_relaxed);
                acknowledged->token.store(token, std::memory_order_release);
            }
        },
        Qt::QueuedConnection);
    return true;
}

}  // namespace vantry

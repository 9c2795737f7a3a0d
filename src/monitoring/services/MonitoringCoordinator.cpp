/*
 * Runs the periodic work of monitoring: autopilot sweeps, process scans, vitals and disk samples,
 * and the overview's readings. Work is started on the main thread, a static coroutine hands the
 * blocking part to offMain_, and the result is applied back on the main thread once the
 * coordinator is known to be still alive. Flags keep a process scan, a vitals sample and an
 * updates read from overlapping with their own kind. The process scan feeds much of the rest:
 * sensors, sweeps and rescue targets work from the state it publishes. Signals tell waiting
 * callers when a step has been applied.
 */
#include "monitoring/services/MonitoringCoordinator.h"

#include <QCoro/QCoroSignal>
#include "running/ProcessorTrailRecording.h"
#include "model/AppDefaults.h"
#include "model/services/MemoryState.h"
#include "monitoring/MonitoringTicks.h"
#include "monitoring/services/AppActivationTracker.h"
#include "processes/ProcessVerdicts.h"
#include "processes/services/ProcessState.h"
#include "system/services/VitalsState.h"
#include "model/MachineProfile.h"
#include "monitoring/HealthScore.h"
#include "monitoring/OverviewBaselines.h"
#include "platform/MachineFacts.h"
#include "platform/ProcessMemory.h"
#include "platform/SystemRoot.h"
#include "platform/VolumeCapacity.h"
#include "platform/WindowServer.h"
#include "system/PowerLog.h"
#include "system/StorageHistory.h"

#include <unistd.h>
#include <unicode/calendar.h>

#include <algorithm>
#include <chrono>
#include <utility>

namespace vantry {

namespace {

// An unset callback counts as no, so an optional part can stay empty.
bool saysYes(const std::function<bool()>& f) { return f && f(); }

double steadyClockSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The desktop lookup is the main thread's: rankings counting desktop apps are made there.
ProcessRankings rankedHere(const ProcessSnapshot& scan, ProcessRankings offMain,
                           const MonitoringCoordinatorParts& parts) {
    // With a desktop lookup the rankings made off the main thread are thrown away and built again
    // here; without one they already hold and are passed on.
    return parts.desktopApp ? buildRankings(scan, parts.ownPid, parts.desktopApp) : std::move(offMain);
}

}  // namespace

// The bench and awake readers borrow this object's lane and report back through its signals.
// updatesPaced_ calls readUpdates() when a paced read may start.
MonitoringCoordinator::MonitoringCoordinator(MonitoringCoordinatorParts parts, QObject* parent)
    : QObject(parent), parts_(std::move(parts)),
      bench_({this, &offMain_, parts_.overview, parts_.downloadsFolders, parts_.picturesFolders,
              [this] { emit benchRead(); }}),
      awake_({this, &offMain_, parts_.overview, parts_.powerLog, parts_.commands, [this] { return makeCalendar(); },
              parts_.runningAppNames, [this] { emit awakeRead(); }}),
      updatesPaced_({parts_.updatesShare, parts_.updatesLongestWaitSeconds}, [this] { return now(); },
                    [this] { readUpdates(); }) {}

// For intervals only, such as the age of a scan or of an orphan. Dates that are stored or shown
// come from the system clock instead, which may jump.
double MonitoringCoordinator::now() const { return parts_.clock ? parts_.clock() : steadyClockSeconds(); }

bool MonitoringCoordinator::uiVisible() const { return saysYes(parts_.popoverVisible) || saysYes(parts_.mainWindowVisible); }

// MARK: - Sensors and autopilot

void MonitoringCoordinator::sensorsTick() {
    // Only a build detector reads the scan: without one none is copied.
    runSensors(QPointer(this), parts_.buildActive ? parts_.process->snapshot() : std::nullopt);
}

// Runs the build check and the idle query off the main thread, then feeds both answers into the
// autopilot decision on it. The callbacks are copied out first, so the background work never
// touches parts_.
QCoro::Task<> MonitoringCoordinator::runSensors(QPointer<MonitoringCoordinator> self,
                                                std::optional<ProcessSnapshot> snapshot) {
    auto buildActive = self->parts_.buildActive;
    auto idleSeconds = self->parts_.idleSeconds;
    auto pending = self->offMain_.run(QualityOfService::utility, [buildActive, idleSeconds, snapshot = std::move(snapshot)] {
        // No build detector reads as no build, and no idle source as 0 seconds idle, which is the
        // same as somebody using the machine right now.
        bool build = buildActive && buildActive(snapshot);
        double idle = idleSeconds ? idleSeconds() : 0;
        return std::pair(build, idle);
    });
    auto [build, idle] = co_await pending;
    if (!self) co_return;
    AutopilotAccess* autopilot = self->parts_.autopilot;
    if (autopilot && !saysYes(self->parts_.isDemoRunning) && autopilot->settings().pauseDuringBuilds) {
        BuildPhase phase = build ? BuildPhase::running : BuildPhase::watching;
        // Written only on a change, so a run of ticks with the same answer sets the phase once.
        if (autopilot->buildPhase() != phase) autopilot->setBuildPhase(phase);
    }
    // Reached even when the phase was left alone: the decision takes the measured build flag, not
    // the phase shown.
    self->evaluateAutopilot(build, idle);
    emit self->sensorsRead();
}

// Gathers the inputs into one value, lets the free function of the same name decide, and starts a
// sweep only when that returns a trigger.
void MonitoringCoordinator::evaluateAutopilot(bool buildActive, double idleSeconds) {
    if (!parts_.autopilot) return;
    AutopilotInputs in;
    in.settings = parts_.autopilot->settings();
    in.buildActive = buildActive;
    in.idleSeconds = idleSeconds;
    // An unset callback counts as being on the overview, the opposite of the callbacks read
    // through saysYes().
    in.onOverview = !parts_.onOverviewPhase || parts_.onOverviewPhase();
    in.health = parts_.memory->snapshot().health;
    in.hasPrediction = parts_.memory->prediction().has_value();
    in.sweepRunning = autopilotRunning_;
    in.now = now();
    in.lastSweepAt = lastAutopilotAt_;
    auto trigger = vantry::evaluateAutopilot(in);
    if (!trigger) return;
    // Stamped when the sweep is decided, so the time since the last one runs from here, and a
    // sweep that ends nothing counts too.
    lastAutopilotAt_ = in.now;
    const auto& snapshot = parts_.process->snapshot();
    std::vector<TrackedProcess> processes = snapshot ? snapshot->processes() : std::vector<TrackedProcess>{};
    // The found times were stamped by publishCheap() with the same clock as in.now, so the two can
    // be compared.
    auto orphans = sweepableOrphans(parts_.process->orphans(), orphanFoundAt_, in.now);
    // Set before the coroutine starts and cleared on both paths of finishSweep(). A path that left
    // it set would report a running sweep to every later decision.
    autopilotRunning_ = true;
    runSweep(QPointer(this), std::move(processes), std::move(orphans), *trigger);
}

QCoro::Task<> MonitoringCoordinator::runSweep(QPointer<MonitoringCoordinator> self,
                                              std::vector<TrackedProcess> processes,
                                              std::vector<OrphanedProcess> orphans, SweepTrigger trigger) {
    SweepTools tools = self->parts_.sweepTools;
    auto pending = self->offMain_.run(QualityOfService::utility, [tools, processes = std::move(processes),
                                                       orphans = std::move(orphans)] {
        return reapSweepTargets(processes, orphans, tools);
    });
    SweepOutcome outcome = co_await pending;
    if (!self) co_return;
    self->finishSweep(outcome, trigger);
    emit self->sweepFinished();
}

// A sweep that ended something goes into today's list, the total, the orphan list and the audit.
// One that ended nothing only clears the flag.
void MonitoringCoordinator::finishSweep(const SweepOutcome& outcome, const SweepTrigger& trigger) {
    if (outcome.servers.empty() && outcome.orphans.empty()) {
        autopilotRunning_ = false;
        return;
    }
    std::string label = sweepLabel(outcome, trigger);
    Date at = std::chrono::system_clock::now();
    if (AutopilotAccess* autopilot = parts_.autopilot) {
        auto sweeps = appendTodaySweep(autopilot->todaySweeps(),
                                       AutopilotSweep{UUID::random(), at, label, outcome.freedGB, outcome.endedProcesses}, at);
        // Summed again from the updated list and not added to the old figure, so total and list
        // agree.
        double total = sweepTotalGB(sweeps);
        autopilot->setTodaySweeps(std::move(sweeps));
        autopilot->setFreedTodayGB(total);
    }
    // Starts from the orphans the state holds now, not from those the sweep was given: a scan may
    // have published others while it ran.
    auto orphans = parts_.process->orphans();
    std::erase_if(orphans, [&](const OrphanedProcess& o) { return outcome.ended.contains(o.pid); });
    parts_.process->setOrphans(std::move(orphans));
    if (parts_.audit) {
        parts_.audit->record("autopilot-sweep", label, outcome.freedGB, false, endedProcessesDetail(outcome.endedProcesses));
    }
    autopilotRunning_ = false;
}

// MARK: - Process scan

void MonitoringCoordinator::scanProcesses(QualityOfService qos) {
    // Counted on each call, also one that starts nothing, because processScanDue() judges by the
    // tick number as well as by what is on screen.
    ++processScanTick_;
    DesktopSection section = parts_.desktopSection ? parts_.desktopSection() : DesktopSection::clean;
    if (!processScanDue(processScanTick_, saysYes(parts_.popoverVisible), saysYes(parts_.mainWindowVisible), section)) return;
    // The history has to exist because runScan() takes the cursor from it without asking again.
    if (processScanRunning_ || !parts_.process->history() || !parts_.scanner) return;
    // The surfaces that come on screen together (the Overview, the popover,
    // a page) each ask for a scan: the one just published answers them all.
    // A refresh the person asked for always reads anew.
    const bool asked = qos == QualityOfService::userInteractive;
    // The age runs from the end of the last scan, as lastScanAt_ is set after the signer pass.
    // With no snapshot to show, a recent time does not hold the scan back.
    if (!asked && lastScanAt_ && now() - *lastScanAt_ < kFreshScanSeconds && parts_.process->snapshot()) return;
    processScanRunning_ = true;
    // A full round publishes its cheap pass at once, before the signers are known. The first scan
    // is full whatever its priority, so there is something to show early.
    bool full = asked || qos == QualityOfService::userInitiated || !parts_.process->snapshot().has_value();
    // Ties a result to its scan. If scan 7 is abandoned the number moves on to 8, so a late result
    // of 7 no longer matches and is dropped.
    std::uint64_t generation = ++scanGeneration_;

    // A scan stuck on a hung mount must not stop every later scan.
    QPointer<MonitoringCoordinator> self(this);
    // A bound of 2.5 seconds becomes a timer of 2500 milliseconds.
    QTimer::singleShot(std::chrono::milliseconds(static_cast<long long>(parts_.scanBoundSeconds * 1000)), this,
                       [self, generation] {
                           // The timer is not cancelled when its scan ends, so it checks that a
                           // scan is running and that it is the one it was set for.
                           if (!self || !self->processScanRunning_ || self->scanGeneration_ != generation) return;
                           self->processLog_.error("process scan abandoned after {}s; later scans go on",
                                                   self->parts_.scanBoundSeconds);
                           // Clearing the flag lets the next scan start; raising the generation
                           // voids the stuck one's result should it still come back.
                           self->processScanRunning_ = false;
                           ++self->scanGeneration_;
                           emit self->scanAbandoned();
                       });
    runScan(self, qos, full, generation);
}

// Works in two passes: the cheap one reads and judges the processes, the second asks for the
// signers still missing. After each await the generation is checked along with self, since the
// scan may have been abandoned in the meantime.
QCoro::Task<> MonitoringCoordinator::runScan(QPointer<MonitoringCoordinator> self, QualityOfService qos, bool full,
                                             std::uint64_t generation) {
    // Shared and constant: publishCheap() swaps in the cursor this scan returns, and the next scan
    // goes on from that one.
    std::shared_ptr<const ScanCursor> cursor = self->parts_.process->history()->cursor;
    auto scanner = self->parts_.scanner;
    auto audio = self->parts_.audio;
    std::int32_t ownPid = self->parts_.ownPid;

    // Each phase's processes are judged against the previous round's
    // readings: the state's own snapshot, shared (a scan never changes once set).
    const std::shared_ptr<const ProcessSnapshot> previous = self->parts_.process->sharedSnapshot();

    std::function<std::optional<std::int32_t>()> frontmostPid;
    // The front window is looked up only when somebody takes the answer; the active window's owner
    // is the fallback source.
    if (self->parts_.noteFront) {
        frontmostPid = self->parts_.frontmostPid ? self->parts_.frontmostPid
                                                 : [] { return activeWindowOwnerPid(); };
    }

    auto cheap = self->offMain_.run(qos, [scanner, audio, cursor = std::move(cursor), full, ownPid, previous, frontmostPid] {
        static const Log log("process");
        auto began = std::chrono::steady_clock::now();
        ProcessScanResult raw = scanner->scan(*cursor, false);
        // Signers the last round found stand: only new programs make the
        // signer pass judge and publish the round a second time.
        const ProcessSnapshot scanned = withKnownSigners(std::move(raw.snapshot), previous.get());
        // The field named raw holds the judged snapshot, verdicts included, not the scanner's bare
        // output.
        CheapResult result{applyVerdicts(scanned, previous.get()), std::move(raw.cursor), std::nullopt, {}};
        if (full) result.rankings = buildRankings(result.raw, ownPid);
        if (audio) result.audio = audio->playingAudio();
        if (frontmostPid) result.frontPid = frontmostPid();
        log.debug("scan.cheap {} ms",
                  std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count());
        return result;
    });
    CheapResult first = co_await cheap;
    if (!self || self->scanGeneration_ != generation) co_return;
    std::shared_ptr<const ProcessSnapshot> raw = self->publishCheap(first);
    // publishCheap() has moved the rankings out, but the optional itself stays engaged, so it
    // still tells whether this pass was published. False says the signer pass is yet to come.
    if (first.rankings) emit self->scanPublished(false);

    const bool cheapPublished = first.rankings.has_value();
    auto enrich = self->offMain_.run(qos, [scanner, raw = std::move(raw), ownPid, previous, cheapPublished] {
        static const Log log("process");
        auto began = std::chrono::steady_clock::now();
        // A snapshot comes back only when a process gained a signer.
        std::optional<ProcessSnapshot> signedSnapshot = scanner->addedSigners(*raw);
        const bool added = signedSnapshot.has_value();
        if (!added && cheapPublished) {
            // Nothing to judge again: what the cheap pass published stands,
            // and is copied only if the state no longer holds it.
            EnrichResult result{{}, {}, true, raw};
            return result;
        }
        // Without a new signer the cheap pass's judgement of the same
        // processes stands (it was judged against the same round); a process
        // new this round keeps the evidence the cheap pass found unless a
        // signer was added since.
        ProcessSnapshot enriched =
            added ? applyVerdicts(*signedSnapshot, previous.get(), std::nullopt, ProcessTable::system(), raw.get())
                  : ProcessSnapshot(raw->at, raw->processes());
        // Says that the signer pass has run, whether or not it found a signer for each process.
        enriched.signersResolved = true;
        ProcessRankings rankings = buildRankings(enriched, ownPid);
        EnrichResult result{std::move(enriched), std::move(rankings)};
        log.debug("scan.enrich {} ms",
                  std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count());
        return result;
    });
    EnrichResult second = co_await enrich;
    if (!self || self->scanGeneration_ != generation) co_return;
    ProcessState& state = *self->parts_.process;
    // Published again only when it differs from the cheap pass's: every
    // reader of the scan would otherwise refresh twice for one reading.
    if (second.sameAsCheap && state.snapshot() && state.snapshot()->at == second.cheap->at) {
        // The state still holds the cheap pass's reading, recognised by its time, so only the mark
        // changes and nothing is copied.
        state.markSignersResolved();
    } else {
        if (second.sameAsCheap) {
            // The shared snapshot is constant and was also handed to the history, so the mark goes
            // on a copy.
            second.snapshot = *second.cheap;
            second.snapshot.signersResolved = true;
        }
        second.rankings = rankedHere(second.snapshot, std::move(second.rankings), self->parts_);
        state.setSnapshot(std::move(second.snapshot));
        state.setRankings(std::move(second.rankings));
    }
    // Cleared before the signal, so a listener that asks for another scan in response is not
    // turned away by this flag.
    self->processScanRunning_ = false;
    self->lastScanAt_ = self->now();
    emit self->scanPublished(true);
    // Every ten seconds a round frees tables of every process: left to the
    // periodic trim, the heap would rise by them between trims.
    if (self->parts_.afterScanRound) {
        self->parts_.afterScanRound();
    } else {
        returnFreedMemory();
    }
}

// Applies the first pass and returns the snapshot for the signer pass. The state's snapshot and
// rankings change only on a full round; the audio pids, the cursor and the history are brought up
// to date on every round.
std::shared_ptr<const ProcessSnapshot> MonitoringCoordinator::publishCheap(CheapResult& cheap) {
    ProcessState& state = *parts_.process;
    // One snapshot the history, the state and the signer pass all read.
    auto shared = std::make_shared<const ProcessSnapshot>(std::move(cheap.raw));
    const ProcessSnapshot& raw = *shared;
    state.setAudioPids(std::set<std::int32_t>(cheap.audio.begin(), cheap.audio.end()));
    if (const auto& history = state.history()) {
        // A new object, never a change to the old one, which an abandoned scan may still be
        // reading off the main thread.
        history->cursor = std::make_shared<const ScanCursor>(std::move(cheap.cursor));
        history->record(shared);
    }
    if (parts_.noteFront) {
        std::optional<std::string> app;
        // Without a front pid noteFront() is still called, with nullopt, and not skipped.
        if (cheap.frontPid) app = AppActivationTracker::appOfPid(raw, *cheap.frontPid, parts_.desktopApp);
        parts_.noteFront(app);
    }
    if (cheap.rankings) {
        state.setSnapshot(raw);
        state.setRankings(rankedHere(raw, std::move(*cheap.rankings), parts_));
    }
    // One processor sample per app and scan; a failed (empty) read records
    // nothing rather than wiping every trail.
    if (!raw.processes().empty()) {
        AppProcessorTrail trail = state.processorTrail();
        recordProcessorTrail(trail, processorTrailSamples(raw, static_cast<std::int32_t>(::getpid()),
                                                          parts_.desktopApp));
        state.setProcessorTrail(std::move(trail));
    }

    // An empty table means the read failed, not that every paused process
    // ended: the registry is left alone then.
    if (!state.suspendedPids().empty() && !raw.processes().empty()) {
        std::set<pid_t> live;
        for (const auto& p : raw.processes()) live.insert(p.pid);
        // The registry is pruned before the state's set and the overlay is synced last, when both
        // have dropped the ended processes.
        if (parts_.suspension) parts_.suspension->pruneExited(live);
        // With 10, 20 and 30 paused and 20 gone from the scan, 10 and 30 are kept.
        std::set<std::int32_t> kept;
        for (auto pid : state.suspendedPids())
            if (live.contains(pid)) kept.insert(pid);
        state.setSuspendedPids(std::move(kept));
        if (parts_.syncPausedOverlay) parts_.syncPausedOverlay();
    }

    // Likewise the orphan pass: a failed read would forget every orphan.
    if (parts_.orphans && !raw.processes().empty()) {
        auto orphans = state.orphans();
        // Works on a local copy of the list that is stored again below. What it returns are the
        // newcomers, which get a found time and a toast.
        auto appeared = parts_.orphans->detect(raw, orphans);
        const double foundAt = now();
        for (const auto& orphan : appeared) orphanFoundAt_[orphan.pid] = foundAt;
        // Forgets pids that are orphans no more, so a reused pid does not inherit an old found
        // time and the map does not grow without end.
        std::erase_if(orphanFoundAt_, [&](const auto& entry) {
            return std::none_of(orphans.begin(), orphans.end(), [&](const auto& o) { return o.pid == entry.first; });
        });
        state.setOrphans(std::move(orphans));
        if (!appeared.empty() && parts_.showToast)
            parts_.showToast(orphanToastText(appeared), ToastStyle::info, "exclamationmark.bubble");
    }
    // Comes last, so the targets are staged from the orphans just stored.
    if (parts_.stageRescueTargets) parts_.stageRescueTargets();
    return shared;
}

// MARK: - Vitals and disk

void MonitoringCoordinator::vitalsTick() {
    // Goes up on skipped ticks as well, so the spacing follows the timer and not the number of
    // samples taken.
    ++vitalsTickCount_;
    if (!vitalsSampleDue(vitalsTickCount_, uiVisible())) return;
    if (vitalsSampling_ || !parts_.vitalsSampler) return;
    // Held until the sample is published, so a slow one makes later ticks pass by and not queue
    // up.
    vitalsSampling_ = true;
    runVitals(QPointer(this));
}

QCoro::Task<> MonitoringCoordinator::runVitals(QPointer<MonitoringCoordinator> self) {
    auto sampler = self->parts_.vitalsSampler;
    auto pending = self->offMain_.run(QualityOfService::utility, [sampler] { return sampler->sample(); });
    VitalsSnapshot sample = co_await pending;
    if (!self) co_return;
    // Stored first, so the health score, the hook and the receipt below run with the state already
    // holding this sample.
    if (self->parts_.vitals) self->parts_.vitals->setNow(sample);
    self->noteHealth(sample);
    if (self->parts_.afterVitalsSample) self->parts_.afterVitalsSample(sample);
    self->settleRestartReceipt(sample.bootTime);
    self->vitalsSampling_ = false;
    emit self->vitalsPublished();
}

// One score goes both to the history and to the health note, so the two cannot disagree about a
// sample.
void MonitoringCoordinator::noteHealth(const VitalsSnapshot& sample) {
    if (!parts_.vitals) return;
    const int score = HealthScore::valueOf(sample);
    parts_.vitals->recordHistory(sample, score);
    parts_.vitals->noteHealth(score);
}

// Tried after each vitals sample until a memory reading exists, then settled once for the life of
// this object. The flag is set before the saved readings are loaded, so finding none, or getting
// no receipt from them, settles it too.
void MonitoringCoordinator::settleRestartReceipt(std::optional<Date> bootTime) {
    if (restartReceiptSettled_) return;
    const Snapshot& memory = parts_.memory->snapshot();
    if (!(memory.totalGB > 0)) return;  // no memory reading yet: try after the next sample
    restartReceiptSettled_ = true;
    auto saved = parts_.loadRestartReadings ? parts_.loadRestartReadings() : std::nullopt;
    Date now = std::chrono::system_clock::now();
    auto receipt = restartReceipt(saved, bootTime, now, memory, parts_.memory->kernelPressure());
    if (receipt && parts_.storeRestartReceipt) parts_.storeRestartReceipt(std::move(*receipt), now);
}

void MonitoringCoordinator::refreshDiskReading() {
    if (parts_.vitalsSampler) runDisk(QPointer(this));
}

QCoro::Task<> MonitoringCoordinator::runDisk(QPointer<MonitoringCoordinator> self) {
    auto sampler = self->parts_.vitalsSampler;
    auto pending = self->offMain_.run(QualityOfService::utility, [sampler] { return sampler->refreshDisk(); });
    DiskReading reading = co_await pending;
    if (!self) co_return;
    // A reading without a total changes nothing, and the last disk figures stay.
    if (reading.total > 0 && self->parts_.vitals) {
        // The current vitals are fetched after the await and only their disk part is filled in, so
        // a sample published while the disk was read is not replaced by an older one.
        VitalsSnapshot now = self->parts_.vitals->now();
        reading.fill(now);
        self->parts_.vitals->setNow(std::move(now));
    }
    emit self->diskReadingApplied();
}

// MARK: - Overview readings

std::unique_ptr<icu::Calendar> MonitoringCoordinator::makeCalendar() const {
    // A new calendar for each call: an icu::Calendar changes as it is used, and each may go to a
    // different background task. It is null when ICU cannot make one, and the callers below check
    // for that.
    if (parts_.calendar) return parts_.calendar();
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(status));
    if (U_FAILURE(status)) return nullptr;
    return calendar;
}

std::shared_ptr<PreferenceDomain> MonitoringCoordinator::defaults() const {
    return parts_.defaults ? parts_.defaults : AppDefaults::storePointer();
}

// Each reading is a task of its own and publishes when it is done, so their order is not fixed.
void MonitoringCoordinator::overviewTick() {
    if (!parts_.overview) return;
    runOverviewReading(QPointer(this));
    runWiFi(QPointer(this));
    awake_.readIfDue();
    if (parts_.vitals) {
        // Worked out here because both states belong to the main thread. With no concern today no
        // baseline is recorded.
        auto concerns = OverviewBaselines::todaysConcerns(parts_.vitals->now(), parts_.memory->snapshot());
        if (!concerns.empty()) runBaselines(QPointer(this), std::move(concerns));
    }
}

void MonitoringCoordinator::overviewSlowTick() {
    // Runs without an overview too: the history is kept in the defaults, and runStorageHistory()
    // looks for the overview itself before showing it.
    runStorageHistory(QPointer(this));
    if (!parts_.overview) return;
    runModelName(QPointer(this));
    bench_.start();
    // The slow tick comes round again, so the flag keeps the watcher from being started twice. Its
    // callback holds a guarded pointer and does nothing once the coordinator is gone.
    if (parts_.packageStateWatch && !packageStateWatched_) {
        packageStateWatched_ = true;
        QPointer self(this);
        parts_.packageStateWatch->start(parts_.packageStateFolders, [self](const std::set<std::string>&) {
            if (self) self->packageStateChanged();
        });
    }
    // Unlike readUpdates(), a tick that finds a read running asks for no further round, as nothing
    // is known to have changed.
    if (!updatesReading_) {
        updatesReading_ = true;
        runUpdates(QPointer(this));
    }
}

void MonitoringCoordinator::packageStateChanged() {
    if (!parts_.overview) return;
    // The shown list is marked outdated at once, while the new read waits until updatesPaced_
    // allows it.
    parts_.overview->updatesOutdated();
    updatesPaced_.ask();
}

// Starts a reading, or one more after it; no wait: one would outlive us.
void MonitoringCoordinator::readUpdates() {
    // Sets the flag and tests its old value in one step. False starts a read; true only leaves a
    // note that runUpdates() finds at the end of its round.
    if (std::exchange(updatesReading_, true)) updatesAgain_ = true;
    else runUpdates(QPointer(this));
}

QCoro::Task<> MonitoringCoordinator::readUpdatesAgain() {
    QPointer self(this);
    if (!parts_.overview) co_return;
    readUpdates();
    // The signal comes after the last round, so the caller resumes only after a read that began
    // after its request, even if another was already running.
    co_await qCoro(self.data(), &MonitoringCoordinator::updatesReadingEnded);
}

QCoro::Task<> MonitoringCoordinator::runStorageHistory(QPointer<MonitoringCoordinator> self) {
    auto freeBytes = self->parts_.startupFreeBytes;
    auto defaults = self->defaults();
    // Shared so that the lambda can capture it by copy, which a unique_ptr does not allow.
    std::shared_ptr<icu::Calendar> calendar = self->makeCalendar();
    auto pending = self->offMain_.run(QualityOfService::utility, [freeBytes, defaults, calendar] {
        std::optional<std::int64_t> free;
        if (freeBytes) {
            // A source that is set has the last word, even when it knows no figure; the home
            // volume is read only without one.
            free = freeBytes();
        } else if (auto capacity = readVolumeCapacity(homeFolder())) {
            free = static_cast<std::int64_t>(capacity->availableBytes);
        }
        // With no calendar there are no days to file the sample under, so the stored history is
        // loaded and nothing is added.
        if (!calendar) return StorageHistory::load(*defaults);
        return StorageHistory::record(free, std::chrono::system_clock::now(), *defaults, *calendar);
    });
    std::vector<StorageSample> history = co_await pending;
    if (!self) co_return;
    if (self->parts_.overview) self->parts_.overview->setStorageHistory(std::move(history));
    emit self->storageHistoryRecorded();
}

// Picks the sources on the main thread, asks them in one background task and applies the answers
// together, so the overview does not mix two rounds.
QCoro::Task<> MonitoringCoordinator::runOverviewReading(QPointer<MonitoringCoordinator> self) {
    auto holdersSource = self->parts_.sleepHolders;
    auto backupSource = self->parts_.backup;
    // The drive's SMART capability is asked only until a first answer is kept.
    std::function<bool()> smart;
    if (!self->parts_.overview->hasNVMeSMART())
        smart = self->parts_.probeNVMeSMART ? self->parts_.probeNVMeSMART : [] { return MachineProfile::probeNVMeSMART(); };
    auto capacitySource = self->parts_.startupCapacityBytes;
    // Carries the answers back to the main thread. An empty field means not asked or not answered.
    struct Reading {
        std::optional<std::vector<SleepAssertions::Holder>> holders;
        std::optional<BackupAnswer> backup;
        std::optional<bool> smart;
        std::optional<std::int64_t> capacity;
    };
    auto pending = self->offMain_.run(QualityOfService::utility, [=] {
        Reading reading;
        // Unanswered is unknown, not "nobody holds it awake": the readers then say nothing.
        if (holdersSource) reading.holders = holdersSource();
        // Without a source there is no backup tool to ask: no backup card.
        if (backupSource) reading.backup = backupSource();
        if (smart) reading.smart = smart();
        if (capacitySource) {
            reading.capacity = capacitySource();
        } else if (auto volume = readVolumeCapacity(homeFolder()); volume && volume->totalBytes > 0) {
            reading.capacity = static_cast<std::int64_t>(volume->totalBytes);
        }
        return reading;
    });
    Reading reading = co_await pending;
    if (!self || !self->parts_.overview) co_return;
    OverviewReadingsSink& overview = *self->parts_.overview;
    overview.setSleepHolders(std::move(reading.holders));
    overview.setBackupTool(reading.backup ? reading.backup->tool : std::nullopt);
    overview.setBackup(reading.backup ? std::optional(reading.backup->status) : std::nullopt);
    // These two keep the earlier value when no answer came, while the holders and the backup above
    // are cleared by a missing one.
    if (reading.smart) overview.setHasNVMeSMART(reading.smart);
    if (reading.capacity) overview.setStorageCapacityBytes(reading.capacity);
    overview.setReadAt(std::chrono::system_clock::now());
    emit self->overviewRead();
}

// No details, or a signal strength that fits no band, both end as an empty reading, which is still
// handed to recordWiFi().
QCoro::Task<> MonitoringCoordinator::runWiFi(QPointer<MonitoringCoordinator> self) {
    auto wifi = self->parts_.wifi;
    auto pending = self->offMain_.run(QualityOfService::utility, [wifi]() -> std::optional<WiFiReading> {
        auto details = wifi ? wifi() : readWiFiDetails();
        if (!details) return std::nullopt;
        auto band = signalBand(details->link.rssi);
        if (!band) return std::nullopt;
        return WiFiReading{*band, details->link.rssi, details->frequency, details->rateMbps};
    });
    std::optional<WiFiReading> reading = co_await pending;
    if (!self || !self->parts_.overview) co_return;
    self->parts_.overview->recordWiFi(std::move(reading));
    emit self->wifiRead();
}

QCoro::Task<> MonitoringCoordinator::runBaselines(QPointer<MonitoringCoordinator> self,
                                                  std::map<std::string, double> concerns) {
    auto defaults = self->defaults();
    std::shared_ptr<icu::Calendar> calendar = self->makeCalendar();
    // Ends without recording and without baselinesRecorded, since the days could not be told
    // apart.
    if (!calendar) co_return;
    auto pending = self->offMain_.run(QualityOfService::utility, [defaults, calendar, concerns = std::move(concerns)] {
        return OverviewBaselines::record(concerns, std::chrono::system_clock::now(), *defaults, *calendar);
    });
    OverviewBaselines::Table table = co_await pending;
    if (!self || !self->parts_.overview) co_return;
    self->parts_.overview->setBaselines(std::move(table));
    emit self->baselinesRecorded();
}

QCoro::Task<> MonitoringCoordinator::runUpdates(QPointer<MonitoringCoordinator> self) {
    // Without a source nothing is read: the list stays unknown.
    auto source = self->parts_.updates;
    // A change that came while this read ran is read again once it ends.
    do {
        // Cleared before the read starts, so a change during it asks for another round. Clearing
        // it afterwards would lose that change.
        self->updatesAgain_ = false;
        // Handed back in ended(), which gives the pacer both ends of the read, without the time
        // spent on sizes.
        const double began = self->updatesPaced_.began();
        // The list is published before the sizes are asked for.
        auto listing = self->offMain_.run(QualityOfService::utility, [source] {
            return source ? source->read() : std::optional<SoftwareUpdateReading>();
        });
        std::optional<SoftwareUpdateReading> reading = co_await listing;
        if (!self) co_return;
        self->updatesPaced_.ended(began);
        if (self->parts_.overview) self->parts_.overview->publishUpdates(reading, std::chrono::system_clock::now());
        emit self->updatesRead();
        // Sizes are skipped when the list is empty, or when another round is due and will replace
        // it. The source cannot be null here, as only a source yields a reading.
        if (reading && !reading->updates.empty() && !self->updatesAgain_) {
            auto sizing = self->offMain_.run(QualityOfService::utility,
                                             [source, listed = *reading] { return source->withSizes(listed); });
            std::optional<SoftwareUpdateReading> sized = co_await sizing;
            if (!self) co_return;
            if (self->parts_.overview) self->parts_.overview->publishUpdates(sized, std::chrono::system_clock::now());
            emit self->updatesSized();
        }
    } while (self->updatesAgain_);
    // Cleared before the signal, so a read asked for in response starts afresh and does not leave
    // its note with a loop that has ended.
    self->updatesReading_ = false;
    emit self->updatesReadingEnded();
}

QCoro::Task<> MonitoringCoordinator::runModelName(QPointer<MonitoringCoordinator> self) {
    auto product = self->parts_.productName;
    auto pending = self->offMain_.run(QualityOfService::utility, [product] { return product ? product() : machineModelText(); });
    std::optional<std::string> name = co_await pending;
    if (!self || !self->parts_.overview) co_return;
    // A product name that could not be read is passed on as nullopt, so fromProductName() decides
    // what that gives.
    self->parts_.overview->setMacModel(MacModelName::fromProductName(name));
    emit self->modelRead();
}

}  // namespace vantry

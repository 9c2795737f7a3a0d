#include "docket/services/DocketRefresh.h"

#include "apps/services/AppsState.h"
#include "apps/services/UpdatesWaiting.h"
#include "base/services/StateFields.h"
#include "clean/services/CleanServicing.h"
#include "model/services/MemoryState.h"
#include "model/services/PowerState.h"
#include "model/services/QuickToolsState.h"
#include "model/services/SettingsState.h"
#include "overview/services/OverviewState.h"
#include "processes/services/ProcessState.h"
#include "system/services/VitalsState.h"

#include <algorithm>
#include <cmath>

namespace vantry {

namespace {

double secondsBetween(Date from, Date to) { return std::chrono::duration<double>(to - from).count(); }

Date after(Date at, double seconds) {
    return at + std::chrono::duration_cast<Date::duration>(std::chrono::duration<double>(seconds));
}

}  // namespace

DocketRefresh::DocketRefresh(DocketState& state, DocketSources sources, QObject* parent)
    : QObject(parent), state_(state), sources_(std::move(sources)) {
    if (!sources_.clock) sources_.clock = [] { return std::chrono::system_clock::now(); };
    if (!sources_.isAlive) sources_.isAlive = [](const ProcessToken& token) { return isProcessAlive(token); };
    if (!sources_.diagnose)
        sources_.diagnose = [](const Snapshot& memory, const std::optional<ProcessSnapshot>& processes,
                               const ProcessHistory* history, const std::vector<OrphanedProcess>& orphans, Date now) {
            return diagnose(memory, processes, history, orphans, now);
        };
    joined_.setSingleShot(true);
    joined_.setInterval(0);
    connect(&joined_, &QTimer::timeout, this, &DocketRefresh::refreshNow);
    wake_.setSingleShot(true);
    connect(&wake_, &QTimer::timeout, this, &DocketRefresh::refreshNow);
    connectSources();
}

Date DocketRefresh::now() const { return sources_.clock(); }

void DocketRefresh::connectSources() {
    auto request = [this] { requestRefresh(); };
    auto stale = [this] {
        diagnosisStale_ = true;
        requestRefresh();
    };
    if (auto* vitals = sources_.vitals) {
        // Of the vitals the digest reads the disk alone, and only through
        // its disk tasks: a new CPU figure, or free space that moved without
        // changing what those tasks say, changes nothing in it.
        connect(vitals, &VitalsState::nowChanged, this, [this, vitals] {
            const std::pair disk{vitals->now().diskFreeGB, vitals->now().diskTotalGB};
            if (diskRead_) {
                if (disk == *diskRead_) return;
                std::optional<std::int64_t> temporary;
                if (sources_.clean)
                    temporary = DocketReadings::temporaryBytes(sources_.clean->snapshot(), sources_.clean->plungeLedger());
                const bool same = DocketReadings::diskReading(disk.first, disk.second, temporary) ==
                                  DocketReadings::diskReading(diskRead_->first, diskRead_->second, temporary);
                diskRead_ = disk;
                if (same) return;
            }
            diskRead_ = disk;
            requestRefresh();
        });
    }
    if (auto* tools = sources_.quickTools) connect(tools, &QuickToolsState::changed, this, request);
    if (auto* memory = sources_.memory) {
        // A memory reading reaches the digest only through what the
        // diagnosis reads of it (the swap figure among that): a tick that
        // moves nothing of it changes nothing here.
        connect(memory, &MemoryState::snapshotChanged, this, [this, stale] {
            if (diagnosedReads_ && *diagnosedReads_ == memoryReads()) return;
            stale();
        });
    }
    if (auto* process = sources_.process) {
        connect(process, &ProcessState::snapshotChanged, this, stale);
        connect(process, &ProcessState::orphansChanged, this, stale);
    }
    if (auto* overview = sources_.overview) {
        // Of the overview's own readings the digest reads the backup and
        // whether there is a reading at all; each overview refresh moves the
        // time of its reading and the sleep holders without changing either.
        connect(overview, &OverviewState::overviewChanged, this, [this, overview] {
            OverviewRead read{overview->backup(), overview->readAt().has_value()};
            if (assignIfChanged(overviewRead_, std::optional(std::move(read)))) requestRefresh();
        });
        connect(overview, &OverviewState::updatesChanged, this, request);
    }
    if (auto* apps = sources_.apps) {
        connect(apps, &AppsState::startupItemsChanged, this, request);
        connect(apps, &AppsState::startupReadingChanged, this, request);
        connect(apps, &AppsState::installedChanged, this, request);
    }
    if (auto* power = sources_.power) connect(power, &PowerState::helperChanged, this, request);
    if (auto* settings = sources_.settings) connect(settings, &SettingsState::changed, this, request);
    if (auto* clean = sources_.cleanSignals) {
        for (const char* signal : {SIGNAL(snapshotChanged()), SIGNAL(scanningChanged()), SIGNAL(cleaningChanged()),
                                   SIGNAL(receiptChanged()), SIGNAL(plungeLedgerChanged())}) {
            if (clean->metaObject()->indexOfSignal(QMetaObject::normalizedSignature(signal + 1)) >= 0)
                connect(clean, signal, this, SLOT(requestRefresh()));
        }
    }
    connect(&state_, &DocketState::skippedChanged, this, request);
    connect(&state_, &DocketState::mutedChanged, this, request);
    connect(&state_, &DocketState::endingsChanged, this, request);
    connect(&state_, &DocketState::receiptChanged, this, request);
    connect(&state_, &DocketState::frozenChanged, this, request);
}

void DocketRefresh::requestRefresh() {
    // What a refresh writes itself is already in the digest it stores.
    if (refreshing_) return;
    if (!joined_.isActive()) joined_.start();
}

std::optional<DiagnosisMemoryReads> DocketRefresh::memoryReads() const {
    if (!sources_.memory || !sources_.process) return std::nullopt;
    return diagnosisMemoryReads(sources_.memory->snapshot(), sources_.process->snapshot(),
                                sources_.process->history().get(), now());
}

void DocketRefresh::diagnoseIfStale() {
    if (!diagnosisStale_) return;
    diagnosisStale_ = false;
    ++diagnosisCount_;
    findings_.clear();
    tokens_.clear();
    diagnosedReads_ = memoryReads();
    if (!diagnosedReads_) return;
    const auto& snapshot = sources_.process->snapshot();
    findings_ = sources_.diagnose(sources_.memory->snapshot(), snapshot, sources_.process->history().get(),
                                  sources_.process->orphans(), now())
                    .findings;
    if (snapshot)
        for (const auto& process : snapshot->processes()) tokens_.try_emplace(process.pid, process.token());
}

const std::vector<DiagnosisFinding>& DocketRefresh::findings() {
    diagnoseIfStale();
    return findings_;
}

std::optional<ProcessToken> DocketRefresh::tokenOf(std::int32_t pid) {
    diagnoseIfStale();
    auto found = tokens_.find(pid);
    if (found == tokens_.end() || !found->second.identified()) return std::nullopt;
    return found->second;
}

DocketInputs DocketRefresh::inputs() {
    DocketInputs in;
    if (sources_.vitals) {
        in.diskFreeGB = sources_.vitals->now().diskFreeGB;
        in.diskTotalGB = sources_.vitals->now().diskTotalGB;
    }
    if (sources_.quickTools) in.micMuted = sources_.quickTools->micMuted();
    in.findings = findings();
    if (sources_.process) {
        in.footprintGB = DocketReadings::footprintMap(sources_.process->snapshot());
        in.processesAnswered = sources_.process->snapshot().has_value();
    }
    if (sources_.memory) in.swapUsedGB = sources_.memory->snapshot().swapUsedGB;
    if (sources_.overview) {
        in.backup = sources_.overview->backup();
        in.pendingUpdates = sources_.overview->pendingUpdates();
        in.updatesReadAt = sources_.overview->updatesReadAt();
        in.updatesAnswered = !sources_.overview->updatesWaiting().reading().isCollecting();
    }
    if (sources_.canOpenSettingsPane) {
        in.canOpenBackupSettings = sources_.canOpenSettingsPane(SettingsPane::timeMachine);
    }
    if (sources_.updaterName) in.updaterName = sources_.updaterName();
    if (sources_.clean) {
        in.temporaryBytes = DocketReadings::temporaryBytes(sources_.clean->snapshot(), sources_.clean->plungeLedger());
        in.hasCleanScan = sources_.clean->snapshot().has_value();
    }
    // The departed apps and their footprints are read once the app ledger
    // keeps them; until then the leftovers task has nothing to say.
    if (sources_.power) in.helperReachable = sources_.power->helperReachable();
    if (sources_.settings) in.removalPermanent = sources_.settings->values().appRemovalPermanent;
    in.readsOtherAppData = sources_.readsOtherAppData ? sources_.readsOtherAppData() : true;
    if (sources_.apps) {
        in.startupItems = sources_.apps->startupItems();
        in.startupScanned = sources_.apps->startupScanned();
        in.startupReadable = sources_.apps->startupReadable();
        in.installed = sources_.apps->installed();
    }
    if (sources_.apps && sources_.overview)
        in.hasOverviewReadings = OverviewState::hasOverviewReadings(*sources_.apps, *sources_.overview);
    return in;
}

void DocketRefresh::settleEndings(Date now) {
    const auto endings = state_.endings();
    for (const auto& [id, ending] : endings) {
        const bool running = std::any_of(ending.processes.begin(), ending.processes.end(), sources_.isAlive);
        if (!running) {
            state_.dropEnding(id);
            state_.recordReceipt(id, now);
        } else if (secondsBetween(ending.startedAt, now) >= kEndingGiveUpSeconds) {
            // It did not end: the process service has said so; no receipt.
            state_.dropEnding(id);
        }
    }
}

void DocketRefresh::refreshNow() {
    if (refreshing_) return;
    refreshing_ = true;
    joined_.stop();
    ++refreshCount_;
    const Date now = this->now();
    const DocketInputs in = inputs();
    tasks_ = DocketReadings::buildTasks(in, now, &updatesTask_);
    std::vector<DocketTask> standing;
    for (const auto& task : tasks_)
        if (!isUrgent(task.kind)) standing.push_back(task);
    state_.observe(DocketReadings::urgentIDs(tasks_), standing, now);
    settleEndings(now);
    Docket docket = DocketReadings::assemble(tasks_, in, state_.marks());
    for (auto& task : docket.tasks) {
        auto ending = state_.endings().find(task.id);
        if (ending != state_.endings().end())
            task.running = (ending->second.closing ? "Closing " : "Quitting ") + ending->second.name + "\u2026";
    }
    state_.setDocket(std::move(docket));
    scheduleWake(now);
    refreshing_ = false;
}

void DocketRefresh::scheduleWake(Date now) {
    std::optional<Date> next = state_.dwell().nextSettling(DocketReadings::urgentIDs(tasks_));
    auto consider = [&next](Date at) {
        if (!next || at < *next) next = at;
    };
    if (state_.receiptFor() && state_.actedAt()) consider(after(*state_.actedAt(), DocketState::kReceiptSeconds));
    if (!state_.endings().empty()) consider(after(now, kEndingPollSeconds));
    nextWake_ = next;
    if (!next) {
        wake_.stop();
        return;
    }
    const double wait = std::max(secondsBetween(now, *next), 0.0);
    wake_.start(static_cast<int>(std::ceil(wait * 1000)));
}

}  // namespace vantry

#include "clean/CleanScanner.h"

#include "base/PathText.h"
#include "clean/CleanDisposalOrder.h"
#include "clean/CleanFindingDedup.h"
#include "clean/CleanHomePlaces.h"
#include "clean/CleanLog.h"
#include "clean/CleanRemovalBatching.h"
#include "removal/DisposalFunnel.h"
#include "clean/CleanScanProgressStep.h"
#include "files/ScanBeacon.h"
#include "files/UserFilesInside.h"
#include "model/AppBundlePaths.h"
#include "platform/Log.h"
#include "platform/PlaceFitness.h"
#include "platform/Places.h"
#include "platform/ProcessTable.h"
#include "platform/PropertyList.h"
#include "platform/SystemRoot.h"
#include "platform/UptimeClock.h"
#include "processes/OpenApplications.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <limits>
#include <mutex>
#include <thread>

namespace vantry {

namespace {

constexpr auto kHeartbeat = std::chrono::milliseconds(180);

// The children's results, as the look's loop receives them.
class FleetEvents {
public:
    void push(CleanScanner::DetectorOutcome outcome) {
        {
            std::lock_guard lock(mutex_);
            outcomes_.push_back(std::move(outcome));
        }
        ready_.notify_one();
    }

    // The next finished detector, or nothing when the deadline passed first.
    std::optional<CleanScanner::DetectorOutcome> next(std::chrono::steady_clock::time_point deadline) {
        std::unique_lock lock(mutex_);
        ready_.wait_until(lock, deadline, [&] { return !outcomes_.empty(); });
        if (outcomes_.empty()) return std::nullopt;
        auto outcome = std::move(outcomes_.front());
        outcomes_.pop_front();
        return outcome;
    }

private:
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<CleanScanner::DetectorOutcome> outcomes_;
};

// Another user's item in the user's home (a tool run as them, a shared
// checkout) is theirs, though the user may write the folder that holds it.
bool belongsToAnotherUserInTheHome(const std::string& path, const Places& places) {
    const std::string& home = places.home();
    if (home.empty() || path.size() <= home.size() + 1 || !path.starts_with(home + "/")) return false;
    struct stat facts {};
    return ::lstat(path.c_str(), &facts) == 0 && facts.st_uid != places.uid();
}

// Nothing is offered that could not go: a finding the removal funnel would
// refuse (or, for what the privileged helper removes, one its last line
// refuses) is dropped here, once for every detector, and logged. So is what
// is never a cache, wherever a detector found it (a work tree, a user
// folder); only the Trash's items are the user's own discards.
void dropWhatCannotGo(std::vector<CleanFinding>& findings, CleanTarget target, const DisposalFunnel::Context& funnel) {
    if (disposal(target) == CleanDisposal::reportOnly) return;
    const bool byHelper = CleanRemovalBatching::helperTarget(target).has_value();
    std::erase_if(findings, [&](const CleanFinding& finding) {
        const bool refused = byHelper ? DisposalFunnel::alwaysProtected(finding.path, funnel).has_value()
                                      : DisposalFunnel::refusalFor(finding.path, funnel,
                                                                   CleanDisposalOrder::findingProvenance(target))
                                                .has_value();
        if (refused) {
            cleanLog().notice("detector {} offered {}, which the removal funnel refuses; dropped", rawValue(target),
                             priv(finding.path));
            return true;
        }
        if (target == CleanTarget::trash || !funnel.places) return false;
        if (auto kept = neverACache(*funnel.places, finding.path)) {
            cleanLog().notice("detector {} offered {}, which {}; dropped", rawValue(target), priv(finding.path),
                              pub(std::string(neverACachePhrase(*kept))));
            return true;
        }
        if (belongsToAnotherUserInTheHome(finding.path, *funnel.places)) {
            cleanLog().notice("detector {} offered {}, which belongs to another user; dropped", rawValue(target),
                              priv(finding.path));
            return true;
        }
        return false;
    });
}

CleanScanner::DetectorOutcome runDetector(const std::shared_ptr<ScanBeacon>& beacon, std::size_t index,
                                          const CleanDetecting& detector, const CleanScanContext& context,
                                          const DisposalFunnel::Context& funnel,
                                          const std::function<double()>& uptime, std::stop_token stop) {
    ScanBeacon::HandScope hand(ScanBeacon::Hand{beacon, static_cast<int>(index)});
    const CleanTarget target = detector.target();
    const double start = uptime();
    CleanDetection result = std::unexpected(CleanDetectorError{CleanDetectorError::Kind::failed, {}});
    try {
        result = detector.detect(context, stop);
    } catch (const std::exception& error) {
        // A detector that breaks ends its own target only.
        result = std::unexpected(CleanDetectorError{CleanDetectorError::Kind::failed, error.what()});
    }
    CleanScanner::DetectorOutcome outcome{index, target, {}, 0, std::nullopt};
    if (result) {
        outcome.findings = std::move(*result);
        dropWhatCannotGo(outcome.findings, target, funnel);
    } else if (result.error().isCancellation()) {
        cleanLog().notice("scan cancelled during {}", rawValue(target));
        outcome.failure = CleanScanner::DetectorOutcome::Failure::cancelled;
    } else {
        const auto& error = result.error();
        if (error.detail.empty()) {
            cleanLog().error("detector {} failed: {}", rawValue(target), error.userMessage());
        } else {
            cleanLog().error("detector {} failed: {} ({})", rawValue(target), error.userMessage(), priv(error.detail));
        }
        outcome.failure = CleanScanner::DetectorOutcome::Failure::errored;
    }
    outcome.seconds = uptime() - start;
    cleanLog().info("detector {} took {:.2f}s", rawValue(target), outcome.seconds);
    return outcome;
}

// The snap a program runs from ("/snap/<name>/<revision>/..."): its
// programs rarely bear its name, and its folders are named after it.
std::optional<std::string> snapName(const std::string& executable) {
    constexpr std::string_view kSnaps = "/snap/";
    const std::string path = SystemRoot::systemPath(executable);
    if (!path.starts_with(kSnaps)) return std::nullopt;
    const auto end = path.find('/', kSnaps.size());
    if (end == std::string::npos || end == kSnaps.size()) return std::nullopt;
    return path.substr(kSnaps.size(), end - kSnaps.size());
}

std::vector<CleanTarget> inFleetOrder(std::vector<CleanTarget> targets, const std::map<CleanTarget, std::size_t>& indexByTarget) {
    auto rank = [&](CleanTarget target) {
        auto found = indexByTarget.find(target);
        return found == indexByTarget.end() ? std::numeric_limits<std::size_t>::max() : found->second;
    };
    std::stable_sort(targets.begin(), targets.end(), [&](CleanTarget a, CleanTarget b) { return rank(a) < rank(b); });
    return targets;
}

}  // namespace

std::string CleanDetectorError::userMessage() const {
    switch (kind) {
        case Kind::cancelled: return "The scan was stopped.";
        case Kind::listingFailed: return "A folder could not be read.";
        case Kind::failed: return "This part of the scan could not finish.";
    }
    return {};
}

CleanScanner::Environment CleanScanner::Environment::system() {
    return {
        [] { return static_cast<double>(uptimeNanos()) / 1e9; },
        [] { return std::chrono::system_clock::now(); },
        [] { return static_cast<int>(std::max(1L, ::sysconf(_SC_NPROCESSORS_ONLN))); },
    };
}

void CleanScanner::KeptFindings::insert(DetectorOutcome&& outcome, const CleanKeepList& keepList) {
    if (outcome.failure) return;
    std::vector<CleanFinding> remaining = std::move(outcome.findings);
    // Neither what is kept nor a folder holding it: offering the folder would
    // offer what the user kept with it.
    std::erase_if(remaining, [&](const CleanFinding& finding) { return keepList.guards(finding.path); });
    if (remaining.empty()) return;
    auto position = std::find_if(chunks_.begin(), chunks_.end(),
                                 [&](const Chunk& chunk) { return chunk.fleetIndex > outcome.index; });
    chunks_.insert(position, Chunk{outcome.index, std::move(remaining)});
    headline_.reset();
}

std::vector<const CleanFinding*> CleanScanner::KeptFindings::held() const {
    std::vector<const CleanFinding*> all;
    for (const auto& chunk : chunks_) {
        for (const auto& finding : chunk.findings) all.push_back(&finding);
    }
    return all;
}

std::int64_t CleanScanner::KeptFindings::headlineBytes() {
    if (!headline_) {
        const auto all = held();
        BytesOnce once;
        std::int64_t sum = 0;
        for (std::size_t position : CleanFindingDedup::survivors(all)) {
            const std::int64_t adds = CleanFindingDedup::bytesOnce(*all[position], once);
            if (all[position]->target != CleanTarget::purgeableSpace) sum += adds;
        }
        headline_ = sum;
    }
    return *headline_;
}

std::vector<CleanFinding> CleanScanner::KeptFindings::takeResolvedFindings() {
    const auto kept = CleanFindingDedup::survivors(held());
    std::vector<CleanFinding> resolved;
    resolved.reserve(kept.size());
    auto next = kept.begin();
    std::size_t position = 0;
    for (auto& chunk : chunks_) {
        for (auto& finding : chunk.findings) {
            if (next != kept.end() && *next == position) {
                resolved.push_back(std::move(finding));
                ++next;
            }
            ++position;
        }
    }
    chunks_.clear();
    headline_.reset();
    return resolved;
}

CleanScanner::CleanScanner(Durations durations, Record record, Environment environment)
    : durations_(std::move(durations)), record_(std::move(record)), environment_(std::move(environment)) {}

int CleanScanner::width(int processorCount) {
    if (processorCount < 4) return 2;
    return std::min(processorCount / 2, 6);
}

bool CleanScanner::isLocked(CleanTarget target, const CleanScanContext& context) {
    return (needsFullDiskAccess(target) && !context.hasFullDiskAccess) ||
           (needsPrivilegedHelper(target) && !context.hasPrivilegedHelper);
}

CleanScanSnapshot CleanScanner::scan(const CleanDetectorFleet& detectors, const CleanScanContext& context,
                                     const Progress& progress, std::stop_token stop) const {
    const Date startedAt = environment_.now();

    std::map<CleanTarget, std::size_t> indexByTarget;
    for (std::size_t index = 0; index < detectors.size(); ++index) indexByTarget[detectors[index]->target()] = index;

    std::vector<CleanTarget> locked;
    std::vector<std::pair<std::size_t, const CleanDetecting*>> runnable;
    for (std::size_t index = 0; index < detectors.size(); ++index) {
        const CleanTarget target = detectors[index]->target();
        if (isLocked(target, context)) {
            locked.push_back(target);
        } else {
            runnable.emplace_back(index, detectors[index].get());
        }
    }

    // What the funnel refuses, judged against the scan's own place table,
    // made once for the whole look.
    const CleanHomePlaces homePlaces(context);
    const DisposalFunnel::Context funnel = &homePlaces.places() == &Places::current()
                                               ? DisposalFunnel::processContext()
                                               : DisposalFunnel::Context::forPlaces(homePlaces.places());

    CleanScanProgressStep progressStep;
    CleanScanProgressStep::Look look;
    look.beacon = std::make_shared<ScanBeacon>();
    look.recorded = durations_ ? durations_() : ScanDurationEstimate{};
    for (std::size_t index = 0; index < detectors.size(); ++index) {
        look.targetByIndex[static_cast<int>(index)] = detectors[index]->target();
    }
    for (const auto& [index, detector] : runnable) look.runnableTargets.push_back(detector->target());
    look.fleetSize = static_cast<int>(detectors.size());
    look.completed = static_cast<int>(locked.size());
    look.startUptime = environment_.uptime();
    look.home = context.homeDirectory;
    const int lanes = width(environment_.processorCount());
    look.upfrontEstimate = look.recorded.total(look.runnableTargets, lanes);

    std::vector<DetectorOutcome> outcomes;
    std::map<CleanTarget, double> measured;
    KeptFindings kept;
    FleetEvents events;
    std::vector<std::jthread> children;
    int running = 0;

    auto publish = [&](CleanScanProgressStep::Event event, CleanTarget target, bool force) {
        auto report = progressStep.step(look, environment_.uptime(), event, target, force,
                                        [&] { return kept.headlineBytes(); });
        if (report && progress) progress(*report);
    };

    auto startNext = [&] {
        if (look.nextPosition >= runnable.size()) return;
        auto [index, detector] = runnable[look.nextPosition];
        ++look.nextPosition;
        ++running;
        look.beacon->open(static_cast<int>(index), environment_.uptime());
        publish(CleanScanProgressStep::Event::started, detector->target(), false);
        children.emplace_back([&, index, detector] {
            events.push(runDetector(look.beacon, index, *detector, context, funnel, environment_.uptime, stop));
        });
    };

    for (int lane = 0; lane < lanes; ++lane) startNext();
    auto nextBeat = std::chrono::steady_clock::now() + kHeartbeat;
    while (running > 0) {
        auto outcome = events.next(nextBeat);
        if (!outcome) {
            if (stop.stop_requested()) {
                // A stopped look beats no more; it only waits for its detectors.
                nextBeat = std::chrono::steady_clock::now() + std::chrono::hours(1);
                continue;
            }
            publish(CleanScanProgressStep::Event::heartbeat, detectors.front()->target(), false);
            nextBeat = std::chrono::steady_clock::now() + kHeartbeat;
            continue;
        }
        --running;
        ++look.completed;
        if (!outcome->failure) measured[outcome->target] = outcome->seconds;
        look.beacon->withState([&](ScanBeacon::State& state) { state.close(static_cast<int>(outcome->index)); });
        const CleanTarget finished = outcome->target;
        // The findings go to `kept`; the outcome is remembered without them.
        outcomes.push_back({outcome->index, outcome->target, {}, outcome->seconds, outcome->failure});
        kept.insert(std::move(*outcome), context.keepList);
        const bool last = running == 0 && look.nextPosition >= runnable.size();
        publish(CleanScanProgressStep::Event::finished, finished, last);
        startNext();
    }
    children.clear();  // every child has handed in its outcome; this joins them

    const bool stopped = stop.stop_requested() || outcomes.size() < runnable.size() ||
                         std::any_of(outcomes.begin(), outcomes.end(), [](const DetectorOutcome& outcome) {
                             return outcome.failure == DetectorOutcome::Failure::cancelled;
                         });

    CleanScanSnapshot snapshot;
    snapshot.startedAt = startedAt;
    snapshot.lockedTargets = locked;
    if (stopped) {
        cleanLog().notice("clean scan stopped — a stopped look shows nothing");
        for (const auto& [index, detector] : runnable) snapshot.incompleteTargets.push_back(detector->target());
        snapshot.finishedAt = environment_.now();
        return snapshot;
    }

    if (record_) record_(measured);
    std::vector<CleanTarget> failed;
    for (const auto& outcome : outcomes) {
        if (outcome.failure) failed.push_back(outcome.target);
    }
    snapshot.incompleteTargets = inFleetOrder(std::move(failed), indexByTarget);
    snapshot.findings = kept.takeResolvedFindings();
    CleanFindingDedup::countingSharedDataOnce(snapshot.findings);
    // A folder that holds files the user wrote says so, and waits for the
    // user's tick and the Trash, as the Leftovers inspector judges it.
    for (auto& finding : snapshot.findings) {
        if (finding.identity && finding.identity->isDirectory && disposal(finding.target) != CleanDisposal::reportOnly) {
            finding.userFiles = static_cast<std::int64_t>(UserFilesInside::of(finding.path).size());
        }
    }
    snapshot.setAsideBases = homePlaces.places().setAsideBases();
    for (const auto& [index, detector] : runnable) {
        const CleanTarget target = detector->target();
        bool succeeded = std::any_of(outcomes.begin(), outcomes.end(), [&](const DetectorOutcome& outcome) {
            return outcome.target == target && !outcome.failure;
        });
        if (succeeded && !detector->coversFully(context)) {
            snapshot.partialCoverage.push_back({target, CleanCoverageGap::needsFullDiskAccess});
        }
    }
    snapshot.finishedAt = environment_.now();
    const double seconds = std::chrono::duration<double>(snapshot.finishedAt - startedAt).count();
    cleanLog().info("scan finished in {:.2f}s: {} findings, {} locked, {} incomplete, {} seen in part", seconds,
                    snapshot.findings.size(), snapshot.lockedTargets.size(), snapshot.incompleteTargets.size(),
                    snapshot.partialCoverage.size());
    return snapshot;
}

std::optional<std::set<std::string>> CleanScanner::runningBundleIDs() {
    return runningBundleIDs(ProcessTable::system(), ::getuid());
}

std::optional<std::set<std::string>> CleanScanner::runningBundleIDs(const ProcessTable& table, uid_t self) {
    std::set<std::string> identifiers;
    std::set<std::string> bundlesSeen;
    for (pid_t pid : table.listAllPids()) {
        if (auto record = table.readProcess(pid); record && !record->comm.empty()) identifiers.insert(record->comm);
        std::string executable = table.readExecutablePath(pid);
        if (!executable.empty()) identifiers.insert(lastPathComponent(executable));
        if (auto snap = snapName(executable)) identifiers.insert(std::move(*snap));
        auto owner = table.readRealUid(pid);
        if (!owner || *owner != self) continue;
        if (auto bundle = owningAppBundlePath(executable, {}); bundle && bundlesSeen.insert(*bundle).second) {
            if (auto info = readPropertyListFile(*bundle + "/Contents/Info.plist")) {
                if (const auto* id = info->find("CFBundleIdentifier"); id && id->asString()) {
                    identifiers.insert(*id->asString());
                }
            }
        }
        for (auto& id : OpenApplications::desktopIdCandidates(table.readControlGroup(pid))) {
            identifiers.insert(std::move(id));
        }
    }
    if (identifiers.empty()) return std::nullopt;
    return identifiers;
}

}  // namespace vantry

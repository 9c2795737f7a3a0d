/*
 * Keeps the installed-apps list current through a scan in phases, and holds the helpers that take
 * apps off that list, quit them and measure the drive. A scan lists the apps, then adds bundle
 * sizes, associated sizes, developer names and cask tokens, publishing the list as results come
 * in, so rows show early and fill up later. The slow work runs off the main thread, and after each
 * wait the scan compares its generation with the service's. Taking apps off the list raises that
 * generation, which ends a scan that still carries them.
 */
#include "apps/InstalledAppsScan.h"
#include "apps/services/AppsService.h"
#include "apps/services/AppsState.h"
#include "base/services/BackgroundLane.h"
#include "platform/PathResolution.h"
#include "model/StoredValues.h"
#include "platform/MainBundle.h"
#include "platform/PathStandardization.h"
#include "platform/SystemRoot.h"
#include "platform/VolumeCapacity.h"
#include "ui/MotionAnimating.h"

#include <chrono>
#include <thread>

namespace vantry {

namespace {

constexpr double kStaleSeconds = 120;

}  // namespace

// MARK: - The installed-apps scan

void AppsService::refresh() {
    AppsState* apps = parts_.apps;
    if (apps->scanning()) return;
    // The scanning flag lets one scan run at a time; this number tells that scan apart from one
    // cut short earlier and still waiting on its worker.
    const int generation = ++scanGeneration_;
    apps->setScanning(true);
    readStartupItemsThroughGate();
    startScanTask(generation);
}

// Startup items are read beside the scan, not as part of it: the scan doesn't wait for them.
// Behind the gate the work may run later, hence the guarded pointer.
void AppsService::readStartupItemsThroughGate() {
    QPointer self(this);
    auto work = [self]() -> QCoro::Task<> {
        if (self) self->readStartupItems();
        co_return;
    };
    if (parts_.runProbe) {
        parts_.runProbe("apps.startup-items", work);
    } else {
        readStartupItems();
    }
}

bool AppsService::scanningInstalledApps() const { return parts_.apps->scanning(); }

void AppsService::startScanTask(int generation) { runScan(QPointer(this), generation); }

QCoro::Task<> AppsService::runScan(QPointer<AppsService> self, int generation) {
    if (!self) co_return;
    // Has to be asked after every wait and before self is used again: the service may be gone, or
    // the scan outdated. A scan that stops here leaves the scanning flag alone, because whoever
    // raised the generation has already dealt with it.
    auto current = [&] { return self && self->scanGeneration_ == generation; };
    auto publish = [&](std::vector<InstalledApp> apps) { self->parts_.apps->setInstalled(self->decorated(std::move(apps))); };

    // The worker gets its own copy of the function and doesn't touch the service from the other
    // thread; the later phases do the same.
    auto listing = self->offMain_.run(QualityOfService::userInitiated, [list = self->parts_.scanInstalledApps] { return list(); });
    std::vector<InstalledApp> listed = co_await listing;
    if (!current()) co_return;
    publish(listed);

    auto sizing = self->offMain_.run(QualityOfService::userInitiated,
                             [measure = self->parts_.phases.bundleSizes, listed] { return measure(listed); });
    std::vector<InstalledApp> sized = co_await sizing;
    if (!current()) co_return;
    publish(sized);

    auto associating = self->offMain_.run(QualityOfService::utility,
                                  [measure = self->parts_.phases.associatedSizes, sized] { return measure(sized); });
    std::vector<InstalledApp> apps = co_await associating;
    if (!current()) co_return;
    publish(apps);

    if (!co_await readNewDevelopers(self, apps, current)) co_return;
    // Publishes the same list again, as decoration happens at publishing and the developer names
    // may have grown since.
    if (!self->developerByPath_.empty() && current()) publish(apps);

    // Homebrew casks.
    auto loading = self->offMain_.run(QualityOfService::utility, [load = self->parts_.phases.caskManifests] { return load(); });
    std::vector<CaskManifest> manifests = co_await loading;
    if (!current()) co_return;
    if (!manifests.empty()) {
        self->caskManifests_ = manifests;
        auto tokening = self->offMain_.run(QualityOfService::utility,
                                   [tokens = self->parts_.phases.caskTokens, manifests] { return tokens(manifests); });
        std::map<std::string, std::string> tokens = co_await tokening;
        if (!current()) co_return;
        if (!tokens.empty()) {
            self->caskTokenByPath_ = std::move(tokens);
            publish(apps);
        }
    }
    if (!current()) co_return;
    // The names the installed apps are known by, for the orphaned-data finder.
    self->parts_.apps->setInstalledIdentities(AppsScanner::installedIdentities(self->parts_.apps->installed()));
    self->ledgerUpkeepAfterScan(apps, generation, std::chrono::system_clock::now());
    // Set before the scanning flag drops, so that whoever reacts to the flag already finds a
    // completed scan.
    self->lastScanCompleted_ = std::chrono::system_clock::now();
    self->parts_.apps->setScanning(false);
}

// Names are kept from scan to scan, so just the apps without one are read: with 40 apps and 38
// known paths, 2 are asked for. Returns false when the scan went out of date during the reading,
// and the caller then has to stop without touching the service.
QCoro::Task<bool> AppsService::readNewDevelopers(QPointer<AppsService> self, std::vector<InstalledApp> apps,
                                                 std::function<bool()> current) {
    std::vector<InstalledApp> missing;
    for (auto& app : apps) {
        if (!self->developerByPath_.contains(app.bundlePath)) missing.push_back(std::move(app));
    }
    if (missing.empty()) co_return true;
    auto reading = self->offMain_.run(QualityOfService::utility,
                                      [read = self->parts_.phases.developers, missing] { return read(missing); });
    std::map<std::string, std::string> developers = co_await reading;
    if (!current()) co_return false;
    for (auto& [path, name] : developers) self->developerByPath_.insert_or_assign(path, std::move(name));
    co_return true;
}

void AppsService::refreshIfStale() { refreshIfStale(std::chrono::system_clock::now()); }

void AppsService::refreshIfStale(Date now) {
    if (parts_.apps->scanning()) return;
    // The completion time is also empty after a removal cut a scan short, so the next call here
    // scans again whatever the age of the list.
    if (parts_.apps->installed().empty() || !lastScanCompleted_) return refresh();
    // A scan that ended 119 seconds ago still counts as fresh; at 120 a new one starts.
    if (std::chrono::duration<double>(now - *lastScanCompleted_).count() >= kStaleSeconds) refresh();
}

std::vector<InstalledApp> AppsService::decorated(std::vector<InstalledApp> apps) const {
    if (developerByPath_.empty() && caskTokenByPath_.empty()) return apps;
    for (auto& app : apps) {
        if (auto found = developerByPath_.find(app.bundlePath); found != developerByPath_.end()) {
            app.developer = found->second;
        }
        // With no tokens loaded, the app keeps the token it came with. Once there are some, an app
        // without a match has its token cleared.
        if (caskTokenByPath_.empty()) continue;
        // Tokens are looked up by the real location, so an app listed through the home shorthand
        // or a symbolic link still finds its own.
        const std::string resolved = resolveSymbolicLinks(standardizePath(expandTilde(app.bundlePath)));
        auto token = caskTokenByPath_.find(resolved);
        app.caskToken = token == caskTokenByPath_.end() ? std::nullopt : std::optional<std::string>(token->second);
    }
    return apps;
}

void AppsService::forget(const std::set<std::string>& ids) {
    if (ids.empty()) return;
    AppsState* apps = parts_.apps;
    if (apps->scanning()) {
        // The running scan may have listed these apps before they went and would publish them
        // again. Raising the generation stops it at its next check; since it then won't clear the
        // scanning flag itself, that is done here.
        ++scanGeneration_;
        lastScanCompleted_.reset();
        apps->setScanning(false);
    }
    // A reading of arrivals begun before this point carries the old number, so its result is read
    // again instead of being added to the list.
    ++listEpoch_;
    // Holds the ids and the state by reference, so it has to run before this function returns.
    auto remove = [&] {
        std::vector<InstalledApp> kept = apps->installed();
        std::erase_if(kept, [&](const InstalledApp& app) { return ids.contains(app.id); });
        apps->setInstalled(std::move(kept));
    };
    if (parts_.motion) {
        parts_.motion->animate(MotionKind::relaxed, remove);
    } else {
        remove();
    }
}

// MARK: - Quitting an app

bool AppsService::quitAndWait(const std::function<std::vector<ProcessToken>(const std::string&)>& runningCopies,
                              const std::function<void(const std::vector<std::int32_t>&)>& closeWindows,
                              const std::string& bundlePath, double timeoutSeconds, std::chrono::milliseconds poll) {
    if (!runningCopies) return true;
    std::vector<ProcessToken> copies = runningCopies(bundlePath);
    if (copies.empty()) return true;
    // The windows first, as the user would close them; then, half-way, a
    // polite signal to each copy still there (by pid and start time).
    std::vector<std::int32_t> pids;
    for (const auto& copy : copies) pids.push_back(copy.pid);
    if (closeWindows) closeWindows(pids);
    // Blocks the calling thread until the copies are gone or the time is up. With a timeout of 5
    // seconds, the windows are asked to close at once, the signal goes out at the first poll from
    // 2.5 seconds on, and the loop ends at 5.
    const auto start = std::chrono::steady_clock::now();
    const auto deadline = start + std::chrono::duration<double>(timeoutSeconds);
    const auto signalAt = start + std::chrono::duration<double>(timeoutSeconds / 2);
    bool signalled = false;
    while (std::chrono::steady_clock::now() < deadline) {
        copies = runningCopies(bundlePath);
        if (copies.empty()) return true;
        if (!signalled && std::chrono::steady_clock::now() >= signalAt) {
            for (const auto& copy : copies) (void)sendSignal(copy, ProcessSignal::terminate);
            // One signal per copy is enough; without this mark each later poll would send another.
            signalled = true;
        }
        std::this_thread::sleep_for(poll);
    }
    // One last look, for a copy that left during the final sleep.
    return runningCopies(bundlePath).empty();
}

std::pair<std::int64_t, std::int64_t> AppsService::measureDriveSpace() {
    auto capacity = readVolumeCapacity(SystemRoot::resolve("/"));
    // A total of zero stands for a drive that couldn't be read, so check it before dividing by it.
    if (!capacity) return {0, 0};
    return {static_cast<std::int64_t>(capacity->totalBytes), static_cast<std::int64_t>(capacity->availableBytes)};
}

bool AppsService::isOwnApp(const InstalledApp& app) const { return !app.isNotSelf(); }

}  // namespace vantry

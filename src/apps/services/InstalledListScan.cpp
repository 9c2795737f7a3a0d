/*
 * Builds the installed-apps list in coroutines that do their slow reading through offMain_ and
 * publish a fuller list into AppsState after each phase. refresh starts a full scan,
 * refreshIfStale chooses between that and a light re-read of last-use dates, and a finished scan
 * hands its apps to the ledger upkeep. scanGeneration_ ties these together: a step that resumes
 * after a wait stops if the number is no longer the one it started with. listEpoch_ covers apps
 * taken off the list, which can happen with no scan running.
 */
#include "apps/InstalledAppIdentity.h"
#include "apps/InstalledAppsScan.h"
#include "apps/services/InstalledListScan.h"
#include "apps/services/AppsServiceLogs.h"
#include "apps/services/AppsState.h"
#include "apps/services/LedgerArtworkStoring.h"
#include "base/services/BackgroundLane.h"
#include "base/services/OwnedPause.h"
#include "base/services/OwnedWork.h"
#include "platform/PathResolution.h"
#include "model/StoredValues.h"
#include "platform/MainBundle.h"
#include "platform/PathStandardization.h"
#include "platform/SystemRoot.h"
#include "ui/MotionAnimating.h"

#include <chrono>

namespace vantry {

using AppsServiceLogs::idsOf;

// parts_ and offMain_ bind to the objects the reach refers to, not to the reach itself, so they
// stay valid after it is moved into reach_. Those objects have to outlive the scan.
InstalledListScan::InstalledListScan(InstalledListScanReach reach)
    : parts_(reach.parts), offMain_(reach.offMain), reach_(std::move(reach)) {}

namespace {

constexpr double kStaleSeconds = 120;

}  // namespace

// MARK: - The installed-apps scan

void InstalledListScan::refresh() {
    AppsState* apps = parts_.apps;
    // A call during a running scan is dropped, not queued.
    if (apps->scanning()) return;
    const int generation = ++scanGeneration_;
    apps->setScanning(true);
    reach_.readStartupItems();
    // The task is not awaited: a QCoro task starts at once and runs on after its handle is
    // dropped. The generation number, not the handle, is what stops it.
    runScan(QPointer(this), generation);
}


// Static, with a QPointer instead of this, because the object may be destroyed while the coroutine
// is suspended. Early exits leave the scanning flag alone: when forget has raised the generation,
// it has already lowered the flag itself.
QCoro::Task<> InstalledListScan::runScan(QPointer<InstalledListScan> self, int generation) {
    if (!self) co_return;
    auto current = [&] { return self && self->scanGeneration_ == generation; };
    // Uses self unchecked, so it may be called only right after current() held, with no wait in
    // between. The phases keep the plain list and decorate a copy at each publish, so names and
    // tokens cached by earlier scans show from the first listing on.
    auto publish = [&](std::vector<InstalledApp> apps) { self->parts_.apps->setInstalled(self->decorated(std::move(apps))); };

    // The function is copied into the task, here and in the later phases, so the background work
    // never touches self.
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

    // False means the scan was overtaken during the read. The list is then published again, since
    // decorated can now fill in the names just cached.
    if (!co_await readNewDevelopers(self, apps, current)) co_return;
    if (!self->developerByPath_.empty() && current()) publish(apps);

    // Homebrew casks.
    auto loading = self->offMain_.run(QualityOfService::utility, [load = self->parts_.phases.caskManifests] { return load(); });
    std::vector<CaskManifest> manifests = co_await loading;
    if (!current()) co_return;
    // An empty load, or an empty token map below, leaves the earlier scan's tokens in place
    // instead of wiping them.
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
    // Started but not awaited, so the scan can count as finished while the ledger is still being
    // written. The upkeep carries this scan's generation, and the next refresh therefore stops it.
    self->ledgerUpkeepAfterScan(apps, generation, std::chrono::system_clock::now());
    // Set before the flag falls, so whatever reacts to the flag already finds the new completion
    // time.
    self->lastScanCompleted_ = std::chrono::system_clock::now();
    self->parts_.apps->setScanning(false);
}

// The caller has to make sure self is alive at the call, and `current` has to cover its being
// destroyed later, because self is used right after that check. A path for which the reader
// returns no entry stays out of the cache and is asked for again next time.
QCoro::Task<bool> InstalledListScan::readNewDevelopers(QPointer<InstalledListScan> self, std::vector<InstalledApp> apps,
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

void InstalledListScan::refreshIfStale(Date now) {
    if (parts_.apps->scanning()) return;
    // forget clears the completion time when it cuts a scan short, so the next call here scans in
    // full.
    if (parts_.apps->installed().empty() || !lastScanCompleted_) return refresh();
    // The limit is inclusive: 119 seconds after the last scan only the last-use dates are read
    // again, at 120 the whole list is.
    if (std::chrono::duration<double>(now - *lastScanCompleted_).count() >= kStaleSeconds) return refresh();
    // A fresh listing still shows each app's last use as its sources say now.
    readLastUseAgain(QPointer(this), scanGeneration_, listEpoch_);
}

QCoro::Task<> InstalledListScan::readLastUseAgain(QPointer<InstalledListScan> self, int generation, int epoch) {
    if (!self || !self->parts_.lastUseReadAgain) co_return;
    const std::vector<InstalledApp> listed = self->parts_.apps->installed();
    auto reading = self->offMain_.run(QualityOfService::userInitiated,
                                      [read = self->parts_.lastUseReadAgain, listed] { return read(listed); });
    std::vector<InstalledApp> dated = co_await reading;
    // A scan or a removal since has the newer list.
    if (!self || self->scanGeneration_ != generation || self->listEpoch_ != epoch || self->parts_.apps->scanning())
        co_return;
    // The list is taken afresh after the wait and only the two last-use fields are copied in, so
    // other changes made meanwhile survive.
    std::vector<InstalledApp> shown = self->parts_.apps->installed();
    // Entries are matched by position, so the two lists need the same length and the same path at
    // each index. A mismatch part way through publishes nothing, since shown is only a copy.
    if (shown.size() != dated.size()) co_return;
    bool changed = false;
    for (std::size_t index = 0; index < shown.size(); ++index) {
        if (shown[index].bundlePath != dated[index].bundlePath) co_return;
        changed = changed || shown[index].lastUsed != dated[index].lastUsed ||
                  shown[index].lastUseMeasured != dated[index].lastUseMeasured;
        shown[index].lastUsed = dated[index].lastUsed;
        shown[index].lastUseMeasured = dated[index].lastUseMeasured;
    }
    if (changed) self->parts_.apps->setInstalled(std::move(shown));
}

std::vector<InstalledApp> InstalledListScan::decorated(std::vector<InstalledApp> apps) const {
    if (developerByPath_.empty() && caskTokenByPath_.empty()) return apps;
    for (auto& app : apps) {
        if (auto found = developerByPath_.find(app.bundlePath); found != developerByPath_.end()) {
            app.developer = found->second;
        }
        if (caskTokenByPath_.empty()) continue;
        // Tokens are looked up by the expanded, standardized and symlink-resolved path, while
        // developers are looked up by the bundle path as it stands.
        const std::string resolved = resolveSymbolicLinks(standardizePath(expandTilde(app.bundlePath)));
        auto token = caskTokenByPath_.find(resolved);
        // Once any tokens are known, an app without one has its token cleared, so a stale value
        // does not linger.
        app.caskToken = token == caskTokenByPath_.end() ? std::nullopt : std::optional<std::string>(token->second);
    }
    return apps;
}

void InstalledListScan::forget(const std::set<std::string>& ids) {
    if (ids.empty()) return;
    AppsState* apps = parts_.apps;
    if (apps->scanning()) {
        // The running scan, say generation 5, finds 6 when it resumes and stops before it can
        // publish the removed apps again. It then never reaches its own setScanning(false), so the
        // flag is lowered here.
        ++scanGeneration_;
        lastScanCompleted_.reset();
        apps->setScanning(false);
    }
    // Raised with or without a scan running, so a last-use read already under way is dropped too.
    ++listEpoch_;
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

// MARK: - Upkeep after a scan

void InstalledListScan::ledgerUpkeepAfterScan(std::vector<InstalledApp> apps, int generation, Date date) {
    runLedgerUpkeep(QPointer(this), std::move(apps), generation, date);
}

QCoro::Task<> InstalledListScan::runLedgerUpkeep(QPointer<InstalledListScan> self, std::vector<InstalledApp> apps, int generation,
                                           Date date) {
    if (!self) co_return;
    auto current = [&] { return self && self->scanGeneration_ == generation; };
    std::vector<InstalledApp> nonSystem;
    for (const auto& app : apps)
        if (!app.isSystem) nonSystem.push_back(app);
    std::map<std::string, AppLedgerRecord> known;
    // If two records share a path, the first one is kept.
    for (auto& record : self->parts_.ledger->records()) known.try_emplace(record.bundlePath, std::move(record));
    // A record is complete when its version matches and it has both an icon and a size. The worker
    // below repeats this test to decide which records to keep, so the two have to change together.
    auto complete = [&](const InstalledApp& app) {
        auto found = known.find(app.bundlePath);
        return found != known.end() && found->second.displayVersion == app.version && found->second.iconPNG &&
               found->second.appBytes;
    };
    // Icons are drawn on the main thread, one app a turn; the run ends
    // however the loop does.
    std::map<std::string, std::string> icons;
    const std::shared_ptr<LedgerArtworkStoring> artwork = self->parts_.artwork;
    bool drewIcons = false;
    // Acts at most once per run of drawing, and not at all if nothing was drawn. The shared
    // pointer held by the coroutine keeps the store alive even if self is gone.
    auto finishIcons = [&] {
        if (drewIcons) artwork->finishedMakingIcons();
        drewIcons = false;
    };
    for (const auto& app : nonSystem) {
        if (complete(app) || !artwork) continue;
        // A pause of zero gives the event loop a turn between icons; self may be gone afterwards,
        // hence the check.
        co_await pauseFor(self, std::chrono::milliseconds(0));
        if (!current()) {
            finishIcons();
            co_return;
        }
        if (auto png = artwork->makeIconPNG(app.bundlePath)) icons.emplace(app.bundlePath, std::move(*png));
        // Set even when no picture came back, because the attempt alone may leave something for
        // the store to let go.
        drewIcons = true;
    }
    finishIcons();
    if (!current()) co_return;
    std::vector<AppLedgerRecord> records;
    // Four apps at a time: ten apps make chunks of 4, 4 and 2. The generation is checked after
    // each, so an overtaken upkeep builds at most one more chunk.
    for (std::size_t start = 0; start < nonSystem.size(); start += 4) {
        std::vector<InstalledApp> chunk(nonSystem.begin() + static_cast<std::ptrdiff_t>(start),
                                        nonSystem.begin() + static_cast<std::ptrdiff_t>(std::min(start + 4, nonSystem.size())));
        auto building = self->offMain_.run(QualityOfService::utility, [chunk, known, icons, date] {
            std::vector<AppLedgerRecord> built;
            for (const auto& app : chunk) {
                auto found = known.find(app.bundlePath);
                const AppLedgerRecord* old = found == known.end() ? nullptr : &found->second;
                if (old && old->displayVersion == app.version && old->iconPNG && old->appBytes) {
                    AppLedgerRecord kept = *old;
                    kept.lastSeen = date;
                    built.push_back(std::move(kept));
                    continue;
                }
                AppLedgerRecord record;
                record.identity = makeFootprintIdentity(app);
                record.bundlePath = app.bundlePath;
                record.displayVersion = app.version;
                record.appBytes = app.appBytes;
                if (auto icon = icons.find(app.bundlePath); icon != icons.end()) {
                    // A newly drawn icon wins; if drawing failed, the old record's icon is carried
                    // over and not lost.
                    record.iconPNG = icon->second;
                } else if (old) {
                    record.iconPNG = old->iconPNG;
                }
                // The first-seen date of a known app never moves. A new one takes its install
                // date, or the scan's date if it has none.
                record.firstSeen = old ? old->firstSeen : app.installDate.value_or(date);
                record.lastSeen = date;
                built.push_back(std::move(record));
            }
            return built;
        });
        auto built = co_await building;
        if (!current()) co_return;
        records.insert(records.end(), built.begin(), built.end());
    }
    // The presence check gets all the apps, system ones included, although only the others are
    // written. Writing and checking share one task, so a newer scan cannot come between them.
    auto writing = self->offMain_.run(QualityOfService::utility, [ledger = self->parts_.ledger, records, apps] {
        auto all = ledger->upsert(records);
        return LedgerPasses::Survey{all, LedgerPasses::presentApps(all, apps)};
    });
    LedgerPasses::Survey survey = co_await writing;
    if (!current()) co_return;
    auto reading = self->offMain_.run(QualityOfService::utility, [running = self->parts_.runningApps] { return running(); });
    const auto running = idsOf(co_await reading);
    if (!current()) co_return;
    self->reach_.publishLedgerIndexes(survey.records);
    // The presence pointer refers to a local of this coroutine, so the receiver may use it only
    // during the call.
    self->reach_.publishDepartures(departedRecords(survey.records, survey.onDisk, MainBundle::bundleIdentifier(), running),
                                   /*quietly=*/true, &survey.onDisk);
}

}  // namespace vantry

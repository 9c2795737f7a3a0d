/*
 * Builds the apps service and passes each call on to the collaborator that does the work. The
 * constructor fills in each tool the caller left empty with the machine's own, then creates the
 * collaborators and ties them together with callbacks that lead back through this object. They
 * share the same parts, the same owner of background work and the state in AppsState. The rest is
 * the work kept here: listing the machine's apps, quitting an app before its removal, measuring
 * the drive and putting a waiting step's words on an app's row.
 */
#include "apps/services/AppsService.h"

#include "apps/services/AppArrivals.h"
#include "apps/services/AppDisappearanceWatcher.h"
#include "apps/services/AppStartupItems.h"
#include "apps/services/AppUninstalls.h"
#include "apps/services/LeftoversAnswerBook.h"
#include "apps/services/LeftoversFollowUp.h"
#include "apps/services/PrivilegedRemovals.h"
#include "apps/services/ProfileRemoval.h"
#include "apps/services/DepartureWatch.h"
#include "apps/services/InstalledListScan.h"

#include "processes/AppActivationLog.h"
#include "apps/InstalledAppsScan.h"
#include "apps/LaunchItems.h"
#include "apps/SessionStartupItems.h"
#include "apps/services/AppFeedSession.h"
#include "apps/services/AppsState.h"
#include "apps/services/FootprintSurveys.h"
#include "base/services/BackgroundLane.h"
#include "helper/services/FanDaemon.h"
#include "model/AppDefaults.h"
#include "model/services/PowerState.h"
#include "platform/AutostartEntries.h"
#include "platform/DetachedLaunch.h"
#include "platform/ProcessTable.h"
#include "platform/SettingsPane.h"
#include "platform/SystemRoot.h"
#include "platform/VolumeCapacity.h"
#include "platform/qt/WorkspaceURL.h"
#include "apps/AppSizes.h"
#include "model/StoredValues.h"
#include "removal/DisposalFunnel.h"
#include "processes/DesktopAppInventory.h"
#include "processes/OpenApplications.h"
#include "platform/WindowServer.h"
#include "ui/MotionAnimating.h"
#include "base/services/OwnedPause.h"

#include <QCoro/QCoroTimer>

#include <unistd.h>

#include <chrono>
#include <set>
#include <thread>

namespace vantry {

namespace {
// Declared ahead because the constructor uses it, while its definition stands further down beside
// the listing code.
AppsScanner::InstalledAppsSources machineLastUseSources();
}  // namespace

// The order matters throughout. Defaults are set only where the caller passed nothing, so tests
// can replace single tools, and a default that captures another part must come after that part has
// been filled. AppUpdating is made before the defaults are set, which works because it keeps a
// reference to parts_ and reads the tools when it needs them.
AppsService::AppsService(AppsServiceParts parts, QObject* parent) : QObject(parent), parts_(std::move(parts)) {
    // Owned through the Qt parent, so it is deleted with this object and the captured this stays
    // good for as long as the callback can run.
    stepWaits_ = new StepWaits([this](const std::string& key, const std::optional<std::string>& waiting) {
        showStepWait(key, waiting);
    }, parts_.timings.waitSaidAfter, this);
    startup_ = std::make_unique<AppStartupItems>(parts_, offMain_);
    updates_ = std::make_unique<AppUpdating>(parts_, offMain_, *stepWaits_);
    privileged_ = std::make_unique<PrivilegedRemovals>(parts_);
    // One reach serves both the profile removal and the uninstalls, so both change the list and
    // the departures through the same callbacks.
    const RemovalReach removal{
        .parts = parts_,
        .offMain = offMain_,
        .stepWaits = *stepWaits_,
        .privileged = *privileged_,
        .forget = [this](const std::set<std::string>& ids) { forget(ids); },
        .forgetDepartures = [this](const std::vector<std::string>& paths) { forgetDepartures(paths); },
        .replace =
            [this](const InstalledApp& app) {
                // Works on a copy of the list and publishes it only on a match. An app that has
                // left the list in the meantime is therefore not put back, and no needless change
                // goes out.
                auto apps = parts_.apps->installed();
                bool found = false;
                for (auto& each : apps) {
                    if (each.id != app.id) continue;
                    each = app;
                    found = true;
                }
                if (found) parts_.apps->setInstalled(std::move(apps));
            },
    };
    profileRemoval_ = std::make_unique<ProfileRemoval>(removal);
    uninstalls_ = std::make_unique<AppUninstalls>(removal, [this](const InstalledApp& app) { surveyFootprint(app); });
    // Filled before the rest, because several defaults below copy this pointer when they are
    // created and would otherwise hold an empty one.
    if (!parts_.commands) parts_.commands = systemCommandRunner();
    if (!parts_.defaults) parts_.defaults = AppDefaults::storePointer();
    // The places and the desktop folders must be set by here: the lines below and both
    // installed-apps functions dereference them without asking.
    if (!parts_.places) parts_.places = AppPlaceRoots::current();
    if (!parts_.desktopFolders) parts_.desktopFolders = DesktopApplications::Folders::current();
    if (!parts_.openURL) parts_.openURL = &openWorkspaceURL;
    if (!parts_.desktopUpdater) {
        // Looked for once: installing one takes the desktop's own session anyway.
        parts_.desktopUpdater = [folders = *parts_.desktopFolders,
                                 found = std::make_shared<std::optional<std::optional<DesktopUpdater>>>()] {
            // The outer optional says whether the search has been made, the inner one what it
            // found. A search that found nothing is thus remembered too and not repeated; the
            // shared pointer lets copies of this function use the same answer.
            if (!*found) *found = DesktopUpdater::find(folders);
            return **found;
        };
    }
    if (!parts_.launchUpdater) {
        parts_.launchUpdater = [](const DesktopUpdater& updater) {
            return launchDetached(updater.program, updater.arguments, std::nullopt).has_value();
        };
    }

    auto& sources = parts_.updateSources;
    if (!sources.packageManagers) {
        const auto desktopApps = [] {
            const DesktopApplications applications(DesktopApplications::Folders::current().withPackageExports());
            return DesktopAppInventory::read(applications, DesktopAppSources::current());
        };
        // Reads the desktop's applications inside the call, not when the service is built, so each
        // check sees apps installed since.
        sources.packageManagers = [commands = parts_.commands, desktopApps] {
            return AppUpdateFeeds::packageManagerUpdates(*commands, desktopApps);
        };
        // The machine's flatpak is read: its installations are followed too.
        if (!sources.flatpakInstallation) {
            // Only set together with the machine's own package managers. A caller who passes its
            // own reader gets no flatpak follow unless it passes that function as well.
            sources.flatpakInstallation = [commands = parts_.commands, desktopApps](bool user,
                                                                                   const std::vector<AppUpdate>& listed) {
                return AppUpdateFeeds::followedFlatpakUpdates(*commands, user, listed, desktopApps);
            };
        }
    }
    // A watcher is made only when there is a function to read an installation again; without one,
    // its reports would lead to nothing.
    if (sources.flatpakInstallation && !parts_.flatpakWatcher) {
        // What the watch gathers after a first change comes within the follow's quiet time: one read.
        auto watcher = std::make_shared<AppDisappearanceWatcher>(parts_.timings.flatpakQuiet / 2);
        watcher->followTouches();
        parts_.flatpakWatcher = std::move(watcher);
    }
    if (!sources.debianTools) {
        sources.debianTools = [commands = parts_.commands] { return AppUpdateFeeds::debianUpdaters(*commands); };
    }
    // The combined survey is used only if the caller replaced neither the listing nor the running
    // apps, since it would bypass both. This has to be asked before the next statement, which
    // fills scanInstalledApps and would make the condition false.
    if (!parts_.surveyApps && !parts_.scanInstalledApps && !parts_.runningApps) {
        parts_.surveyApps = installedAppsSurvey(parts_);
    }
    if (!parts_.scanInstalledApps) parts_.scanInstalledApps = installedAppsListing(parts_);
    if (!parts_.lastUseReadAgain) {
        parts_.lastUseReadAgain = [](std::vector<InstalledApp> apps) {
            return AppsScanner::lastUseReadAgain(std::move(apps), machineLastUseSources());
        };
    }
    auto& phases = parts_.phases;
    if (!phases.bundleSizes) {
        // The package size reader is made once, here, and kept in the function, so later scans use
        // the same one.
        phases.bundleSizes = [removalSize = AppsScanner::packageRemovalSize(parts_.commands)](std::vector<InstalledApp> apps) {
            return AppsScanner::fillAppSizes(std::move(apps), removalSize);
        };
    }
    if (!phases.associatedSizes) phases.associatedSizes = &AppsScanner::fillAssociatedSizes;
    if (!phases.developers) {
        phases.developers = [](const std::vector<InstalledApp>& apps) { return AppsScanner::developersByPath(apps); };
    }
    if (!phases.caskManifests) {
        phases.caskManifests = [commands = parts_.commands] { return CaskManifest::loadInstalled(*commands); };
    }
    if (!phases.caskTokens) {
        // The home folder is copied into the function, which then needs nothing from parts_ when
        // it runs.
        phases.caskTokens = [home = parts_.places->home](const std::vector<CaskManifest>& manifests) {
            return CaskManifest::tokensByAppPath(manifests, home);
        };
    }
    if (!parts_.ledger) parts_.ledger = std::make_shared<AppLedgerStore>();
    if (!parts_.dockTiles) parts_.dockTiles = std::make_shared<NoDockTiles>();
    // The running copies and the way to close windows come before the removal tools, whose quit
    // step copies both.
    if (!parts_.runningCopies) parts_.runningCopies = OpenApplications::liveRunningCopies();
    if (!parts_.closeWindows) {
        parts_.closeWindows = [](const std::vector<std::int32_t>& pids) { (void)closeWindowsOwnedBy(pids); };
    }
    if (!parts_.driveSpace) parts_.driveSpace = &AppsService::measureDriveSpace;
    if (!parts_.removal) {
        // The quit step keeps copies of the tools and the poll interval, while the path and the
        // timeout come with each call. It blocks the thread it runs on until the app is gone or
        // the time is up.
        parts_.removal = AppRemovalTools::standard(
            parts_.commands, [copies = parts_.runningCopies, close = parts_.closeWindows,
                              poll = parts_.timings.quitPoll](const std::string& path, double timeout) {
                return quitAndWait(copies, close, path, timeout, poll);
            });
    }
    if (!parts_.helperScreen) {
        parts_.helperScreen = [](const std::vector<std::string>& paths, PrivilegedRemoval::Target target) {
            // Two screenings in a row: the helper's own rules first, then the protected places of
            // the disposal funnel for whatever passed.
            auto verdict = PrivilegedRemoval::screen(paths, target, std::nullopt);
            std::vector<std::string> allowed;
            for (auto& path : verdict.allowed) {
                if (DisposalFunnel::alwaysProtected(path, DisposalFunnel::processContext())) {
                    // A protected path moves to the refused list rather than vanishing, so the
                    // caller can still account for it.
                    verdict.refused.push_back(std::move(path));
                } else {
                    allowed.push_back(std::move(path));
                }
            }
            // The old list holds moved-from strings for the paths handled above, so it is replaced
            // as a whole.
            verdict.allowed = std::move(allowed);
            return verdict;
        };
    }
    if (!parts_.helperEnabled) {
        // The daemon is held through a QPointer: if none was passed, or it has been destroyed, the
        // helper counts as not enabled.
        parts_.helperEnabled = [daemon = QPointer<FanDaemon>(parts_.fanDaemon)] {
            return daemon && daemon->status() == HelperRegistrationStatus::enabled;
        };
    }
    if (!parts_.removeAsPrivileged) {
        parts_.removeAsPrivileged = [daemon = QPointer<FanDaemon>(parts_.fanDaemon), seconds = parts_.timings.helperSeconds](
                                        std::vector<std::string> paths, PrivilegedRemoval::Target target,
                                        bool permanent) -> QCoro::Task<std::optional<std::vector<PrivilegedRemovalResult>>> {
            // No daemon gives nullopt, which the caller can tell apart from a helper that answered
            // with an empty list of results.
            if (!daemon) co_return std::nullopt;
            auto removing = daemon->removeAsPrivileged(std::move(paths), target, permanent, seconds);
            co_return co_await removing;
        };
    }
    // Several callbacks from here on use members created only further down, such as followUp_,
    // scan_ and departures_. They look the member up when called, so they are fine to hand out now
    // but must not be run before the constructor has made it.
    surveys_ = std::make_unique<FootprintSurveys>(FootprintSurveysReach{
        .owner = this,
        .apps = parts_.apps,
        .power = parts_.power,
        .motion = parts_.motion,
        .removal = parts_.removal,
        .offMain = offMain_,
        .onDisk = onDisk_,
        .accessAsked = accessAsked_,
        .departedSurveyed = [this] { followUpDepartures(); },
        .forgetInLedger = [this](std::set<std::string> paths) { forgetInLedger(QPointer(this), std::move(paths)); },
    });
    book_ = std::make_unique<LeftoversAnswerBook>(parts_);
    // Refers to the book made just above, so the book must exist first. Its question whether an
    // app is still waiting to go is answered by departures_, which is created last.
    followUp_ = std::make_unique<LeftoversFollowUp>(LeftoversFollowUpReach{
        .parts = parts_,
        .book = *book_,
        .onDisk = onDisk_,
        .accessAsked = accessAsked_,
        .waitingToGo = [this](const std::string& key) { return departures_->pending().contains(key); },
        .listShortened = [this] { scan_->listShortened(); },
        .surveyMissingFootprints = [this](const std::vector<InstalledApp>& apps) { surveyMissingFootprints(apps); },
        .forgetInLedger = [this](std::set<std::string> paths) { forgetInLedger(QPointer(this), std::move(paths)); },
        .uninstallBatch = [this](std::vector<InstalledApp> apps, std::map<std::string, std::vector<std::string>> items,
                                 bool permanent, std::set<std::string> departedIDs, std::function<void()> completion) {
            uninstallBatch(std::move(apps), std::move(items), permanent, std::move(departedIDs), std::move(completion));
        },
    });
    scan_ = std::make_unique<InstalledListScan>(InstalledListScanReach{
        .parts = parts_,
        .offMain = offMain_,
        .readStartupItems = [this] { readStartupItemsThroughGate(); },
        .publishLedgerIndexes = [this](const std::vector<AppLedgerRecord>& records) { publishLedgerIndexes(records); },
        .publishDepartures = [this](std::vector<AppLedgerRecord> departed, bool quietly,
                                    const std::vector<BundleOnDisk>* presence) {
            publishDepartures(std::move(departed), quietly, presence);
        },
    });
    // Takes a reference to the scan, so the scan must be made first; the departure watch below
    // needs both for the same reason.
    arrivals_ = std::make_unique<AppArrivals>(AppArrivalsReach{
        .parts = parts_,
        .offMain = offMain_,
        .scan = *scan_,
        .waitingToGo = [this](const std::string& path) { return departures_->pending().contains(path); },
        .readStartupItems = [this] { readStartupItemsThroughGate(); },
    });
    departures_ = std::make_unique<DepartureWatch>(DepartureWatchReach{
        .parts = parts_,
        .offMain = offMain_,
        .scan = *scan_,
        .arrivals = *arrivals_,
        .publishLedgerIndexes = [this](const std::vector<AppLedgerRecord>& records) { publishLedgerIndexes(records); },
        .publishDepartures = [this](std::vector<AppLedgerRecord> departed, bool quietly,
                                    const std::vector<BundleOnDisk>* presence) {
            publishDepartures(std::move(departed), quietly, presence);
        },
        .followUp = [this] { followUpDepartures(); },
        .surveyMissingFootprints = [this](const std::vector<InstalledApp>& apps) { surveyMissingFootprints(apps); },
        .forgetInLedger = [this](std::set<std::string> paths) { forgetInLedger(QPointer(this), std::move(paths)); },
        .surveyed = [this] { emit departuresSurveyed(); },
    });
    // Loading and set-up wait until the last collaborator exists, because from here on a callback
    // may reach any of them. The saved answers are loaded before the watch and the follow-up are
    // set up.
    book_->load();
    departures_->setUpSources();
    arrivals_->setUp();
    followUp_->setUp();
    departures_->setUpTimers();
    followUp_->setUpAskWait();
    // An update source the caller passed stays as it is. These two are read when a check runs, so
    // they can be filled after AppUpdating was made.
    if (!sources.bundles) sources.bundles = [] { return AppUpdateFeeds::installedBundles(AppUpdateFeeds::bundleFolders()); };
    if (!sources.fetch) {
        sources.fetch = [](const AppFeedRequest& request) { return AppFeedSession::shared().fetch(request); };
    }
}

// Defined here, where the collaborators' full types are known, since the unique_ptr members need
// them for deletion.
AppsService::~AppsService() = default;

// MARK: - The installed list and the departure watch

// The launch step's scan is the installed-apps scan itself.
void AppsService::scanInstalledApps() { refresh(); }
bool AppsService::scanningInstalledApps() const { return parts_.apps->scanning(); }
void AppsService::refresh() { scan_->refresh(); }
// Passes the present time to the overload below, which takes the time as an argument so that a
// caller can decide what counts as now.
void AppsService::refreshIfStale() { refreshIfStale(std::chrono::system_clock::now()); }
void AppsService::refreshIfStale(Date now) { scan_->refreshIfStale(now); }
void AppsService::forget(const std::set<std::string>& ids) { scan_->forget(ids); }

// Starts two separate watches, the one for departing apps and the one for startup items.
// stopWatching ends both, so the two methods have to be changed together.
void AppsService::startWatching() {
    departures_->start();
    followStartupItems();
}
void AppsService::followStartupItems() { startup_->follow(); }
void AppsService::stopWatching() {
    departures_->stop();
    startup_->stopFollowing();
}
bool AppsService::isWatching() const { return departures_->isWatching(); }
void AppsService::departuresChanged(const std::set<std::string>& paths) { departures_->departuresChanged(paths); }
void AppsService::recheckPendingDepartures() { departures_->recheckPending(); }
bool AppsService::weighingDepartures() const { return departures_->weighing(); }
bool AppsService::arrivalsOwed() const { return arrivals_->owed(); }
bool AppsService::measuringArrivals() const { return arrivals_->measuring(); }
const std::map<std::string, DepartureWeighing::Pending>& AppsService::pendingDepartures() const {
    return departures_->pending();
}
std::optional<std::chrono::milliseconds> AppsService::departureRecheckDelay() const {
    return departures_->recheckDelay();
}
std::size_t AppsService::watchedExits() const { return departures_->watchedExits(); }
bool AppsService::launchReconcileRunning() const { return departures_->reconcileRunning(); }

// MARK: - Updates

void AppsService::checkForUpdates() { updates_->check(); }
void AppsService::updateApp(const AppUpdate& update) { updates_->update(update); }
void AppsService::updateAll() { updates_->updateAll(); }
void AppsService::ignoreUpdate(const AppUpdate& update) { updates_->ignore(update); }
std::optional<std::string> AppsService::systemUpdaterName() const { return updates_->systemUpdaterName(); }
void AppsService::openSystemUpdater() { updates_->openSystemUpdater(); }
ShellResult AppsService::runUpgrade(CommandRunner& commands, const AppUpdate& update, double timeoutSeconds) {
    return AppUpdating::runUpgrade(commands, update, timeoutSeconds);
}

// MARK: - Footprints and what departed apps left

void AppsService::surveyFootprint(const InstalledApp& app) { surveys_->survey(app); }
void AppsService::surveyMissingFootprints(const std::vector<InstalledApp>& apps) { surveys_->surveyMissing(apps); }
std::optional<FootprintIdentity> AppsService::rememberedIdentity(const std::string& key) const {
    return surveys_->rememberedIdentity(key);
}

QCoro::Task<> AppsService::forgetInLedger(QPointer<AppsService> self, std::set<std::string> paths) {
    // The task runs up to its first suspension within the call, so callers can drop it and the
    // forgetting still goes on.
    if (!self) co_return;
    // The job holds the ledger and the paths itself and does not touch this object from the
    // background thread. How many records were forgotten is not passed on.
    auto forgetting = self->offMain_.run(QualityOfService::utility,
                                 [ledger = self->parts_.ledger, paths] { return ledger->forget(paths).size(); });
    co_await forgetting;
}

// The scan and the departure watch both come through here to the follow-up. They hold only a
// callback, so neither needs to know that class.
void AppsService::publishLedgerIndexes(const std::vector<AppLedgerRecord>& records) {
    followUp_->publishLedgerIndexes(records);
}
void AppsService::publishDepartures(std::vector<AppLedgerRecord> departed, bool quietly,
                                    const std::vector<BundleOnDisk>* presence) {
    followUp_->publishDepartures(std::move(departed), quietly, presence);
}
void AppsService::dropFromLists(const std::set<std::string>& keys) { followUp_->dropFromLists(keys); }
void AppsService::resurveyNamesakes(const std::vector<AppLedgerRecord>& departed) {
    followUp_->resurveyNamesakes(departed);
}
std::optional<DepartureSilence> AppsService::followUpDepartures() { return followUp_->followUp(); }
std::optional<DepartureSilence> AppsService::offerLeftovers(const std::set<std::string>& muted,
                                                            const std::vector<std::string>& places) {
    return followUp_->offerLeftovers(muted, places);
}
bool AppsService::accessAskOnTheWay() const { return followUp_->accessAskOnTheWay(); }
void AppsService::forgetDepartures(const std::vector<std::string>& paths) { followUp_->forgetDepartures(paths); }
void AppsService::answerLeftovers(const std::vector<std::string>& keys, LeftoversAnswerKind kind) {
    followUp_->answerLeftovers(keys, kind);
}
void AppsService::openLeftoversReview(const std::vector<std::string>& ids) { followUp_->openReview(ids); }
void AppsService::moveNotchLeftovers(const NotchLeftoversCommit& commit, std::function<void(NotchLeftoversReceipt)> done) {
    followUp_->moveNotchLeftovers(commit, std::move(done));
}
NotchLeftoversReceipt AppsService::notchReceipt(const UninstallRun& run,
                                                const std::map<std::string, std::vector<std::string>>& paths) {
    return LeftoversFollowUp::notchReceipt(run, paths);
}
void AppsService::setSpokenLedger(std::set<std::string> kept) { book_->setSpoken(std::move(kept)); }
std::set<std::string> AppsService::spokenLedger() const { return book_->spoken(); }
const LeftoversAnswerLedger& AppsService::leftoversAnswers() const { return book_->ledger(); }

// MARK: - Removing and uninstalling

void AppsService::removeItems(const std::vector<std::string>& paths, const InstalledApp& app) {
    profileRemoval_->removeItems(paths, app);
}
void AppsService::uninstallBatch(std::vector<InstalledApp> apps, std::map<std::string, std::vector<std::string>> itemsByApp,
                                 bool permanent, std::set<std::string> departedIDs, std::function<void()> completion) {
    // The lists and the completion were taken by value and are moved on, so they must not be read
    // after this call.
    uninstalls_->uninstallBatch(std::move(apps), std::move(itemsByApp), permanent, std::move(departedIDs),
                                std::move(completion));
}
void AppsService::retryUninstall(std::vector<InstalledApp> apps, std::map<std::string, std::vector<std::string>> itemsByApp,
                                 bool permanent, std::set<std::string> departedIDs) {
    uninstalls_->retryUninstall(std::move(apps), std::move(itemsByApp), permanent, std::move(departedIDs));
}
QCoro::Task<PrivilegedRemovalReport> AppsService::removePrivilegedPaths(std::vector<std::string> paths,
                                                                        PrivilegedRemoval::Target target, bool permanent,
                                                                        std::map<std::string, std::int64_t> sizes) {
    // Hands back the task of the privileged removal itself, so awaiting it waits for that
    // removal's report.
    return privileged_->removePaths(std::move(paths), target, permanent, std::move(sizes));
}
void AppsService::requestUninstallStop() { uninstalls_->requestStop(); }
void AppsService::dismissUninstallRun() { uninstalls_->dismissRun(); }
void AppsService::refreshPinnedDockTiles() { uninstalls_->refreshPinnedDockTiles(); }

// MARK: - Startup items

void AppsService::readStartupItemsThroughGate() { startup_->readThroughGate(); }
void AppsService::readStartupItems() { startup_->read(); }
void AppsService::refreshStartupItems() { startup_->refresh(); }
void AppsService::setBackgroundItem(const BTMItem& item, bool enabled) { startup_->setBackgroundItem(item, enabled); }
void AppsService::setStartupItem(const StartupItem& item, bool enabled) { startup_->setStartupItem(item, enabled); }
void AppsService::removeLoginItem(const LoginItem& item) { startup_->removeLoginItem(item); }
void AppsService::openLoginItemsSettings() { startup_->openLoginItemsSettings(); }
AppsService::StartupListing AppsService::parseStartupItems(CommandRunner& commands, const AppPlaceRoots& places,
                                                           const DesktopApplications::Folders& folders) {
    return AppStartupItems::parse(commands, places, folders);
}


namespace {

// Where the machine's scan reads last use: the desktop's records now, and
// the app's own activation log.
AppsScanner::InstalledAppsSources machineLastUseSources() {
    AppsScanner::InstalledAppsSources scan;
    // The activation log is loaded anew whenever the scan asks, so an app brought to the front
    // since the last scan counts with its newer time.
    scan.activations = [] { return AppActivationLog::load(AppDefaults::store()).lastInFront; };
    return scan;
}

// The machine's installed apps; `running` is their running bundle paths when
// the caller walked the processes already.
std::vector<InstalledApp> listMachineApps(const AppPlaceRoots& places,
                                          const DesktopApplications& desktop, const DesktopAppSources& desktopSources,
                                          const ProcessTable& table, std::optional<std::set<std::string>> running) {
    AppsScanner::InstalledAppsSources scan = machineLastUseSources();
    // The scan gets only the addresses of the desktop and the process table. Both belong to the
    // caller and outlive it, as the list is complete when this function returns.
    scan.desktop = &desktop;
    scan.processes = &table;
    // With nullopt the caller has not walked the processes; a set, even an empty one, is that
    // walk's answer.
    scan.running = std::move(running);
    scan.desktopSources = desktopSources;
    scan.places = places;
    // The two system folders go through SystemRoot, while the user's folder is built from the home
    // path as it stands: /home/user becomes /home/user/Applications.
    return AppsScanner::scanInstalledApps({SystemRoot::resolve("/Applications"),
                                           SystemRoot::resolve("/Applications/Utilities"),
                                           places.home + "/Applications"},
                                          scan);
}

}  // namespace

std::function<std::vector<InstalledApp>()> AppsService::installedAppsListing(const AppsServiceParts& parts) {
    // Copies the places and folders, so the function can run on another thread and after parts is
    // gone. The desktop's entries are read on each call, so a new app shows up in the next scan.
    return [places = *parts.places, folders = *parts.desktopFolders] {
        const DesktopApplications desktop(folders.withPackageExports());
        return listMachineApps(places, desktop, DesktopAppSources::current(), ProcessTable::system(),
                               std::nullopt);
    };
}

std::function<AppsSurvey()> AppsService::installedAppsSurvey(const AppsServiceParts& parts, const ProcessTable& table) {
    // Unlike the places and folders, the process table is kept by address. Whoever passes one must
    // keep it alive for as long as the returned function may run.
    return [places = *parts.places, folders = *parts.desktopFolders, table = &table] {
        const DesktopApplications desktop(folders.withPackageExports());
        const DesktopAppSources desktopSources = DesktopAppSources::current();
        // One walk over the processes serves both halves of the survey: the bundle paths mark the
        // running apps in the list, and the identifiers become the running set. Two walks could
        // disagree about an app that quit between them.
        auto running = OpenApplications::runningApps(*table, desktop, desktopSources.searchPath);
        AppsSurvey survey;
        survey.listed = listMachineApps(places, desktop, desktopSources, *table,
                                        std::move(running.bundlePaths));
        survey.running = std::move(running.identifiers);
        return survey;
    };
}

void toastThrough(const AppsServiceParts& parts, const std::string& text, ToastStyle style,
                  std::optional<std::string> icon) {
    // Without a toast function the message is dropped silently, so callers need no check of their
    // own.
    if (parts.showToast) parts.showToast(text, style, std::move(icon));
}

void animateThrough(const AppsServiceParts& parts, const std::function<void()>& body) {
    // The change in body must happen with or without motion, so without an animator it is simply
    // made at once.
    if (parts.motion) {
        parts.motion->animate(MotionKind::standard, body);
    } else {
        body();
    }
}

// MARK: - Quitting an app

bool AppsService::quitAndWait(const std::function<std::vector<ProcessToken>(const std::string&)>& runningCopies,
                              const std::function<void(const std::vector<std::int32_t>&)>& closeWindows,
                              const std::string& bundlePath, double timeoutSeconds, std::chrono::milliseconds poll) {
    // True means that no copy is known to be running. Without a way to look for copies the answer
    // is also true, so the caller goes on.
    if (!runningCopies) return true;
    std::vector<ProcessToken> copies = runningCopies(bundlePath);
    if (copies.empty()) return true;
    // The windows first, as the user would close them; then, half-way, a
    // polite signal to each copy still there (by pid and start time).
    std::vector<std::int32_t> pids;
    for (const auto& copy : copies) pids.push_back(copy.pid);
    // Asked once for all copies together. Without this function the loop below still waits and
    // later sends the signal.
    if (closeWindows) closeWindows(pids);
    const auto start = std::chrono::steady_clock::now();
    const auto deadline = start + std::chrono::duration<double>(timeoutSeconds);
    // With a timeout of 10 seconds, the windows are asked to close at 0, the signal goes out on
    // the first look at or after 5 seconds, and the wait ends at about 10. The steady clock keeps
    // a change of the system time from stretching or cutting this.
    const auto signalAt = start + std::chrono::duration<double>(timeoutSeconds / 2);
    bool signalled = false;
    while (std::chrono::steady_clock::now() < deadline) {
        // Read again on each turn, so the signal goes to the copies running now, including one
        // started after the first look, and not to one that has quit.
        copies = runningCopies(bundlePath);
        if (copies.empty()) return true;
        if (!signalled && std::chrono::steady_clock::now() >= signalAt) {
            for (const auto& copy : copies) (void)sendSignal(copy, ProcessSignal::terminate);
            // Set after the first round, so each copy in it gets one signal and the rest of the
            // time is left for it to quit.
            signalled = true;
        }
        // Blocks the calling thread between looks, so this must not be called on the main thread.
        std::this_thread::sleep_for(poll);
    }
    // A last look, since a copy may have quit during the final sleep. With a timeout of 0 the loop
    // does not run at all: the windows are asked to close, no signal is sent and this look alone
    // decides.
    return runningCopies(bundlePath).empty();
}

std::pair<std::int64_t, std::int64_t> AppsService::measureDriveSpace() {
    auto capacity = readVolumeCapacity(SystemRoot::resolve("/"));
    // The pair is total and then available bytes. A drive that can't be read gives 0 for both, so
    // a total of 0 means unknown.
    if (!capacity) return {0, 0};
    return {static_cast<std::int64_t>(capacity->totalBytes), static_cast<std::int64_t>(capacity->availableBytes)};
}

// MARK: - Words of a step that waits

void AppsService::showStepWait(const std::string& appID, const std::optional<std::string>& waiting) {
    // The words that say the app is being worked on: its row in a batch, or
    // its busy word on its own page.
    const UninstallRun& run = parts_.apps->uninstallRun();
    // The key is whatever id the step was begun with. AppUpdating begins its steps with the
    // update's id, which is also the key of its busy word, so both kinds are found here.
    const auto stage = run.stages.find(appID);
    const bool inBatch = stage != run.stages.end();
    std::optional<std::string> words;
    // Copied rather than referred to, because say changes the very entry these words come from.
    // They stay empty for a row in the batch that is not being worked on.
    if (inBatch && stage->second.kind == UninstallStage::Kind::working) words = stage->second.text;
    if (!inBatch) {
        if (const auto busy = parts_.apps->busy().find(appID); busy != parts_.apps->busy().end()) words = busy->second;
    }
    // Writes to the place the words were read from. A row in the batch becomes a working stage
    // with the new text; otherwise the busy word is replaced.
    auto say = [&](std::string text) {
        if (inBatch) {
            parts_.apps->changeUninstallRun(
                [&](UninstallRun& changed) { changed.stages[appID] = UninstallStage::working(std::move(text)); });
        } else {
            parts_.apps->setBusy(appID, std::move(text));
        }
    };
    if (waiting) {
        // An app that is not being worked on has no words to stand in for, so the waiting text is
        // neither shown nor remembered.
        if (!words) return;
        // try_emplace keeps the first words when one step reports several waits. If Updating gives
        // way to one waiting text and then another, Updating is still what is kept; plain
        // assignment would save the first waiting text instead.
        waitedOver_.try_emplace(appID, *words);
        say(*waiting);
        return;
    }
    const auto before = waitedOver_.find(appID);
    // The step ended without ever having shown a wait, so its words were not replaced.
    if (before == waitedOver_.end()) return;
    // A row that is no longer working keeps what it says now.
    if (words) say(before->second);
    // Erased even when nothing was put back, so the next step for the same id saves its own words
    // instead of finding these.
    waitedOver_.erase(before);
}

}  // namespace vantry

// Noticing apps that leave: the launch reconcile, the folder watch and the
// weighing of departures.
#include "apps/InstalledAppIdentity.h"
#include "apps/LeftoversAnnouncers.h"
#include "apps/services/AppDisappearanceWatcher.h"
#include "apps/services/AppArrivals.h"
#include "apps/services/DepartureWatch.h"
#include "apps/services/InstalledListScan.h"
#include "base/services/OwnedWork.h"
#include "apps/services/AppsServiceLogs.h"
#include "apps/services/AppsState.h"
#include "base/TextCase.h"
#include "base/services/BackgroundLane.h"
#include "platform/Log.h"
#include "platform/MainBundle.h"
#include "platform/Places.h"
#include "platform/PropertyList.h"
#include "processes/OpenApplications.h"
#include "base/services/OwnedPause.h"

#include <QCoro/QCoroTimer>
#include <QSocketNotifier>
#include <QTimer>

#include <unistd.h>

#include <algorithm>
#include <filesystem>

namespace vantry {

using namespace AppsServiceLogs;

namespace {

// The identifier of each trashed item that can be read: a bundle's
// CFBundleIdentifier, a desktop entry's id; lowercased.
std::map<std::string, std::string> trashedBundleIDs(const std::set<std::string>& names, const std::string& trash) {
    std::map<std::string, std::string> ids;
    for (const auto& name : names) {
        const std::string lower = lowercased(name);
        if (lower.ends_with(".app")) {
            if (auto info = readPropertyListFile(trash + "/" + name + "/Contents/Info.plist")) {
                if (const auto* id = info->find("CFBundleIdentifier"); id && id->asString() && !id->asString()->empty()) {
                    ids.emplace(name, lowercased(*id->asString()));
                }
            }
        }
    }
    return ids;
}

}  // namespace

struct DepartureWatch::ExitWatch {
    int fd = -1;
    std::unique_ptr<QSocketNotifier> notifier;
    ProcessToken token;
    ~ExitWatch() {
        notifier.reset();
        if (fd >= 0) ::close(fd);
    }
};

std::string DepartureWatch::trashFiles() const {
    if (!parts_.trashFiles.empty()) return parts_.trashFiles;
    return homeTrashFolder() + "/files";
}

DepartureWeighing::Clock::time_point DepartureWatch::monotonicNow() const {
    return parts_.monotonicNow ? parts_.monotonicNow() : DepartureWeighing::Clock::now();
}

// MARK: - Start and stop

DepartureWatch::DepartureWatch(DepartureWatchReach reach)
    : parts_(reach.parts), offMain_(reach.offMain), scan_(reach.scan), arrivals_(reach.arrivals), reach_(std::move(reach)) {}

DepartureWatch::~DepartureWatch() = default;

void DepartureWatch::setUpSources() {
    if (!parts_.watcher) {
        auto watcher = std::make_shared<AppDisappearanceWatcher>();
        watcher->holdDuringPackageRuns(AppDisappearanceWatcher::systemAdminFolder());
        parts_.watcher = std::move(watcher);
    }
    if (!parts_.runningApps) parts_.runningApps = OpenApplications::liveRunningAppIdentifiers();
}

void DepartureWatch::setUpTimers() {
    // Qt's timers run on the monotonic clock, which stands still during sleep.
    recheck_ = new QTimer(this);
    recheck_->setSingleShot(true);
    recheck_->setTimerType(Qt::PreciseTimer);
    connect(recheck_, &QTimer::timeout, this, [this] { departuresChanged({}); });
    exitCheck_ = new QTimer(this);
    connect(exitCheck_, &QTimer::timeout, this, [this] { checkExits(); });
}

void DepartureWatch::start() {
    if (watching_) return;
    watching_ = true;
    ++watchGeneration_;
    scheduleLaunchReconcile();
    std::vector<std::string> folders = parts_.watchedFolders.empty() ? watchedAppDirectories() : parts_.watchedFolders;
    QPointer self(this);
    parts_.watcher->start(folders, [self](const std::set<std::string>& paths) {
        if (self) self->departuresChanged(paths);
    });
}

void DepartureWatch::stop() {
    if (!watching_) return;
    watching_ = false;
    parts_.watcher->stop();
    ++reconcileGeneration_;
    reconcileRunning_ = false;
    surveyAfterReconcile_ = false;
    // A survey still away ends stale and touches nothing.
    ++watchGeneration_;
    surveyRunning_ = false;
    surveyAgain_ = false;
    queuedTrashNames_.clear();
    arrivals_.forgetOwed();
    recheck_->stop();
    exitCheck_->stop();
    clearExitWatches();
    // Never written anywhere: the next launch's reconcile finds them missing.
    pending_.clear();
}

// MARK: - Launch reconcile

std::string_view DepartureWatch::reasonText(ReconcileOutcome outcome) {
    switch (outcome) {
    case ReconcileOutcome::reconciled: return "";
    case ReconcileOutcome::uninstallRunning: return "an uninstall the reader started is still running";
    case ReconcileOutcome::launchScanRunning: return "the launch scan of installed apps has not finished";
    }
    return "";
}

void DepartureWatch::scheduleLaunchReconcile() {
    const int generation = ++reconcileGeneration_;
    reconcileRunning_ = true;
    runLaunchReconcile(QPointer(this), generation);
}

QCoro::Task<> DepartureWatch::runLaunchReconcile(QPointer<DepartureWatch> self, int generation) {
    if (!self) co_return;
    auto current = [&] { return self && self->reconcileGeneration_ == generation; };
    if (!co_await pauseFor(self, self->parts_.timings.reconcileDelay)) co_return;
    if (!current()) co_return;
    const int tries = std::max(self->parts_.timings.reconcileTries, 1);
    for (int attempt = 1; attempt <= tries; ++attempt) {
        ReconcileOutcome outcome = co_await attemptLaunchReconcile(self, attempt < tries);
        if (!current()) co_return;
        if (outcome == ReconcileOutcome::reconciled) break;
        if (attempt == 1) ledgerLog().notice("the launch reconcile has not run yet \u2014 {}", pub(reasonText(outcome)));
        if (attempt == tries) {
            ledgerLog().error("the launch reconcile never ran after {} tries \u2014 {}; an app that went while Vantry "
                              "was closed could now be announced as if it had just gone",
                              tries, pub(reasonText(outcome)));
            break;
        }
        if (!co_await pauseFor(self, self->parts_.timings.reconcileInterval)) co_return;
        if (!current()) co_return;
    }
    self->reconcileEnded();
}

void DepartureWatch::reconcileEnded() {
    reconcileRunning_ = false;
    if (std::exchange(surveyAfterReconcile_, false) && watching_ && !surveyRunning_) {
        surveyRunning_ = true;
        runDepartureSurvey(QPointer(this), watchGeneration_);
    }
}

QCoro::Task<DepartureWatch::ReconcileOutcome> DepartureWatch::attemptLaunchReconcile(QPointer<DepartureWatch> self,
                                                                                   bool mayWait) {
    if (self->parts_.apps->uninstallRun().isRunning) co_return ReconcileOutcome::uninstallRunning;
    if (self->parts_.apps->scanning()) {
        if (mayWait) co_return ReconcileOutcome::launchScanRunning;
        ledgerLog().notice("reconciling beside a scan that has not finished \u2014 waiting any longer would let an app "
                           "that went while Vantry was closed be announced as if it had just gone");
    }
    const auto started = std::chrono::steady_clock::now();
    auto passing = self->offMain_.run(QualityOfService::utility,
                              [list = self->parts_.scanInstalledApps, ledger = self->parts_.ledger] {
                                  return LedgerPasses::launchPass(*ledger, list(), std::chrono::system_clock::now());
                              });
    LedgerPasses::Survey survey = co_await passing;
    if (!self) co_return ReconcileOutcome::reconciled;
    if (self->parts_.apps->uninstallRun().isRunning) co_return ReconcileOutcome::uninstallRunning;
    auto reading = self->offMain_.run(QualityOfService::utility, [running = self->parts_.runningApps] { return running(); });
    const auto running = idsOf(co_await reading);
    if (!self) co_return ReconcileOutcome::reconciled;
    auto departed = departedRecords(survey.records, survey.onDisk, MainBundle::bundleIdentifier(), running);
    self->reach_.publishLedgerIndexes(survey.records);
    const long gone = static_cast<long>(departed.size());
    self->reach_.publishDepartures(std::move(departed), /*quietly=*/true, &survey.onDisk);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
    ledgerLog().notice("reconciled at launch in {} ms \u2014 {} remembered, {} gone", static_cast<long>(ms.count()),
                       static_cast<long>(survey.records.size()), gone);
    co_return ReconcileOutcome::reconciled;
}

// MARK: - The live watch

void DepartureWatch::departuresChanged(const std::set<std::string>& paths) {
    if (!watching_) return;
    // dpkg unpacks a file under a name of its own beside where it goes and
    // renames it in (keeping the old one under another while it does): no
    // app is under those names, and the rename names the app in a delivery
    // of its own. A delivery of those alone changes nothing a survey weighs.
    if (!paths.empty() && std::ranges::all_of(paths, [](const std::string& path) {
            return path.ends_with(".dpkg-new") || path.ends_with(".dpkg-tmp");
        })) {
        return;
    }
    if (parts_.apps->uninstallRun().isRunning) {
        // What arrived meanwhile is read once the run has ended.
        arrivals_.owe();
        return;
    }
    for (auto& name : DepartureWeighing::trashedNames(paths, trashFiles())) queuedTrashNames_.insert(std::move(name));
    if (reconcileRunning_) {
        // Nothing is weighed before the launch reconcile has run.
        surveyAfterReconcile_ = true;
        return;
    }
    if (surveyRunning_) {
        surveyAgain_ = true;
        return;
    }
    surveyRunning_ = true;
    runDepartureSurvey(QPointer(this), watchGeneration_);
}

void DepartureWatch::recheckPending() {
    if (!pending_.empty()) departuresChanged({});
}

QCoro::Task<> DepartureWatch::runDepartureSurvey(QPointer<DepartureWatch> self, int generation) {
    while (self && self->watchGeneration_ == generation) {
        self->surveyAgain_ = false;
        const std::set<std::string> names = std::exchange(self->queuedTrashNames_, {});
        if (self->parts_.apps->uninstallRun().isRunning) break;
        const int listEpoch = self->scan_.listEpoch();
        auto surveying = self->offMain_.run(
            QualityOfService::utility,
            [both = self->parts_.surveyApps, list = self->parts_.scanInstalledApps, ledger = self->parts_.ledger,
             running = self->parts_.runningApps, names, trash = self->trashFiles()] {
                AppsSurvey apps = both ? both() : AppsSurvey{list(), {}};
                auto survey = LedgerPasses::launchPass(*ledger, apps.listed, std::chrono::system_clock::now());
                if (!both) apps.running = running();
                return std::tuple(std::move(survey), std::move(apps.running), trashedBundleIDs(names, trash),
                                  std::move(apps.listed));
            });
        auto [survey, running, trashedIDs, listed] = co_await surveying;
        // A survey begun before the watch stopped (or restarted) is stale.
        if (!self || self->watchGeneration_ != generation) co_return;
        if (self->parts_.apps->uninstallRun().isRunning) {
            self->arrivals_.take(listed, listEpoch);
            break;
        }
        self->weighDepartures(survey, running, names, trashedIDs);
        self->arrivals_.take(listed, listEpoch);
        if (!self->surveyAgain_) break;
    }
    if (self && self->watchGeneration_ == generation) {
        self->surveyRunning_ = false;
        self->reach_.surveyed();
    }
}

void DepartureWatch::weighDepartures(const LedgerPasses::Survey& survey,
                                  const std::map<std::string, std::vector<ProcessToken>>& running,
                                  const std::set<std::string>& trashed,
                                  const std::map<std::string, std::string>& trashedIDs) {
    using namespace DepartureWeighing;
    AppsState* apps = parts_.apps;
    Input input;
    input.records = survey.records;
    input.onDisk = survey.onDisk;
    input.now = monotonicNow();
    input.running = idsOf(running);
    input.trashedNames = trashed;
    input.trashedBundleIDs = trashedIDs;
    input.pending = pending_;
    input.departedKeys = keysOf(apps->departed());
    input.ownBundleID = MainBundle::bundleIdentifier();
    Verdict verdict = weigh(input);

    for (const auto& record : verdict.back) {
        watchLog().notice("{} is back where it was", pub(record.identity.displayName));
        // What was hunted while it was away found its files gone: hunted
        // again when next asked, and a hunt still running is dropped.
        apps->removeFootprintScanning(record.bundlePath);
        apps->removeFootprint(record.bundlePath);
    }
    std::set<std::string> movedKeys;
    for (const auto& [record, newPath] : verdict.moved) {
        watchLog().notice("{} moved to {}; forgetting its old path", pub(record.identity.displayName), pub(newPath));
        movedKeys.insert(record.bundlePath);
    }
    if (!movedKeys.empty()) reach_.forgetInLedger(movedKeys);
    for (const auto& [name, reason] : verdict.startedWaiting) {
        watchLog().notice("{} is gone \u2014 waiting for {}", pub(name), pub(DepartureWeighing::reasonText(reason)));
    }
    pending_ = std::move(verdict.pending);
    std::vector<InstalledApp> waiting;
    for (const auto& record : verdict.waiting) waiting.push_back(record.installedApp());
    reach_.surveyMissingFootprints(waiting);
    scheduleDepartureRecheck(input.now, input.running);
    watchExits(running);

    std::vector<std::string> current;
    for (const auto& record : apps->departed()) current.push_back(record.bundlePath);
    std::vector<std::string> goneKeys;
    for (const auto& record : verdict.gone) goneKeys.push_back(record.bundlePath);
    if (goneKeys == current) return;
    const std::set<std::string> before(current.begin(), current.end());
    for (const auto& record : verdict.gone) {
        if (!before.contains(record.bundlePath)) {
            watchLog().notice("{} is gone for good \u2014 looking for what it left", pub(record.identity.displayName));
        }
    }
    reach_.publishDepartures(std::move(verdict.gone), /*quietly=*/false, &survey.onDisk);
    reach_.followUp();
}

void DepartureWatch::scheduleDepartureRecheck(DepartureWeighing::Clock::time_point now,
                                           const std::set<std::string>& running) {
    recheck_->stop();
    auto delay = DepartureWeighing::recheckDelay(pending_, now, running);
    if (!delay) return;
    recheck_->start(std::chrono::ceil<std::chrono::milliseconds>(*delay));
}

std::optional<std::chrono::milliseconds> DepartureWatch::recheckDelay() const {
    if (!recheck_->isActive()) return std::nullopt;
    return std::chrono::milliseconds(recheck_->interval());
}

void DepartureWatch::watchExits(const std::map<std::string, std::vector<ProcessToken>>& running) {
    clearExitWatches();
    std::set<ProcessToken>& tokens = exitTokens_;
    for (const auto& [key, pending] : pending_) {
        if (!pending.record.identity.bundleID) continue;
        auto copies = running.find(lowercased(*pending.record.identity.bundleID));
        if (copies == running.end()) continue;
        tokens.insert(copies->second.begin(), copies->second.end());
    }
    QPointer self(this);
    for (const auto& token : tokens) {
        auto fd = openExitDescriptor(token);
        if (!fd) continue;
        auto watch = std::make_shared<ExitWatch>();
        watch->fd = *fd;
        watch->token = token;
        watch->notifier = std::make_unique<QSocketNotifier>(*fd, QSocketNotifier::Read);
        QObject::connect(watch->notifier.get(), &QSocketNotifier::activated, this, [self] {
            // Not from inside the notifier that is about to be dropped.
            QTimer::singleShot(0, self, [self] {
                if (!self) return;
                self->clearExitWatches();
                self->recheckPending();
            });
        });
        exitWatches_.push_back(std::move(watch));
    }
    // A copy whose end cannot be watched, or one started since, is caught by
    // the check of the process table while a departure waits on it.
    if (tokens.empty()) {
        exitCheck_->stop();
    } else if (!exitCheck_->isActive()) {
        exitCheck_->start(parts_.timings.exitCheck);
    }
}

void DepartureWatch::clearExitWatches() {
    for (auto& watch : exitWatches_) watch->notifier->setEnabled(false);
    exitWatches_.clear();
    exitTokens_.clear();
}

void DepartureWatch::checkExits() {
    const bool ended = std::ranges::any_of(exitTokens_, [](const ProcessToken& token) { return !isProcessAlive(token); });
    if (!ended) return;
    exitCheck_->stop();
    clearExitWatches();
    recheckPending();
}

}  // namespace vantry

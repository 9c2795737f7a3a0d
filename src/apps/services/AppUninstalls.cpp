// Uninstalling a batch of apps: the workers for each app, the run over the
// batch with its stop and retry, and what is said when it ends.
#include "apps/AppSizes.h"
#include "apps/UninstallReview.h"
#include "apps/UninstallReviewWording.h"
#include "apps/services/AppUninstalls.h"
#include "apps/services/PrivilegedRemovals.h"
#include "base/services/OwnedWork.h"
#include "platform/qt/StepWaits.h"
#include "apps/services/AppsServiceLogs.h"
#include "apps/services/AppsState.h"
#include "base/CountWording.h"
#include "base/PathText.h"
#include "base/services/BackgroundLane.h"
#include "model/services/PowerState.h"
#include "platform/Log.h"
#include "ui/ValueFormatting.h"


#include <algorithm>

namespace vantry {

using AppsServiceLogs::kRemoving;

AppUninstalls::AppUninstalls(RemovalReach reach, std::function<void(const InstalledApp& app)> surveyFootprint)
    : parts_(reach.parts),
      offMain_(reach.offMain),
      stepWaits_(reach.stepWaits),
      privileged_(reach.privileged),
      reach_(std::move(reach)),
      surveyFootprint_(std::move(surveyFootprint)) {}

// MARK: - The workers of a batch

QCoro::Task<AppDisposalOutcome> AppUninstalls::disposeOfApp(InstalledApp app, std::vector<std::string> related,
                                                          bool permanent) {
    QPointer self(this);
    AppRemovalTools tools = AppRemoval::seeingTheLook(*parts_.removal, parts_.apps->footprints(), app.id);
    // Each step the worker starts is told here, on the main thread.
    tools.stepStarted = stepWaits_.hookFor(app.id);
    auto disposing = self->offMain_.run(QualityOfService::userInitiated, [app, related, permanent, tools] {
        return AppRemoval::disposeAppFiles(app, related, permanent, tools);
    });
    AppDisposalOutcome outcome = co_await disposing;
    if (!self) co_return outcome;
    (void)permanent;
    const double gigabytes = static_cast<double>(outcome.freedBytes) / kBytesPerGB;
    const bool trashed = outcome.departed.trashedItems > 0;
    if (parts_.audit) parts_.audit->record("uninstall", app.name, gigabytes, trashed, outcome.auditDetail());
    // The Trash prompt grows only by what is in the Trash.
    if (outcome.departed.trashedBytes >= 1 && parts_.growTrashPrompt)
        parts_.growTrashPrompt(static_cast<double>(outcome.departed.trashedBytes) / kBytesPerGB);
    co_return outcome;
}

QCoro::Task<AppDisposalOutcome> AppUninstalls::disposeOfLeftovers(InstalledApp app, std::vector<std::string> paths,
                                                                bool permanent) {
    QPointer self(this);
    auto disposing = self->offMain_.run(QualityOfService::userInitiated,
                                        [paths, permanent,
                                         tools = AppRemoval::seeingTheLook(*parts_.removal, parts_.apps->footprints(), app.id)] {
        return AppRemoval::disposeLeftoverFiles(paths, permanent, tools);
    });
    AppDisposalOutcome outcome = co_await disposing;
    if (!self) co_return outcome;
    (void)permanent;
    const double gigabytes = static_cast<double>(outcome.freedBytes) / kBytesPerGB;
    if (parts_.audit) parts_.audit->record("leftovers", app.name, gigabytes, outcome.departed.trashedItems > 0, outcome.auditDetail());
    if (outcome.departed.trashedBytes >= 1 && parts_.growTrashPrompt)
        parts_.growTrashPrompt(static_cast<double>(outcome.departed.trashedBytes) / kBytesPerGB);
    co_return outcome;
}

// MARK: - Batch uninstall

std::map<std::string, std::int64_t> AppUninstalls::plannedBytesByApp(
    const std::map<std::string, std::vector<std::string>>& itemsByApp, const std::vector<InstalledApp>& apps) const {
    std::map<std::string, std::int64_t> planned;
    for (const auto& app : apps) {
        std::int64_t bytes = app.appBytes;
        auto chosen = itemsByApp.find(app.id);
        auto footprint = parts_.apps->footprints().find(app.id);
        if (chosen != itemsByApp.end() && footprint != parts_.apps->footprints().end()) {
            for (const auto& item : footprint->second.paths) {
                if (std::find(chosen->second.begin(), chosen->second.end(), item.path) != chosen->second.end()) {
                    bytes += item.sizeBytes;
                }
            }
        }
        planned[app.id] = bytes;
    }
    return planned;
}

void AppUninstalls::uninstallBatch(std::vector<InstalledApp> apps, std::map<std::string, std::vector<std::string>> itemsByApp,
                                 bool permanent, std::set<std::string> departedIDs, std::function<void()> completion) {
    std::erase_if(apps, [](const InstalledApp& app) { return !app.isNotSelf(); });
    if (apps.empty() || parts_.apps->uninstallRun().isRunning) {
        if (completion) completion();
        return;
    }
    const auto planned = plannedBytesByApp(itemsByApp, apps);
    std::int64_t plannedBytes = 0;
    for (const auto& [id, bytes] : planned) plannedBytes += bytes;
    const auto [total, free] = parts_.driveSpace();
    parts_.apps->changeUninstallRun([&](UninstallRun& run) {
        run.begin(apps, plannedBytes, total, free, permanent ? DisposalPreference::permanent : DisposalPreference::trash);
        run.plannedByApp = planned;
    });
    for (const auto& app : apps) parts_.apps->setBusy(app.id, kRemoving);
    if (parts_.beginDestructiveBatch) parts_.beginDestructiveBatch();
    runBatch(QPointer(this), std::move(apps), std::move(itemsByApp), permanent, std::move(departedIDs),
             std::move(completion));
}

QCoro::Task<> AppUninstalls::runBatch(QPointer<AppUninstalls> self, std::vector<InstalledApp> apps,
                                    std::map<std::string, std::vector<std::string>> itemsByApp, bool permanent,
                                    std::set<std::string> departedIDs, std::function<void()> completion) {
    for (const auto& app : apps) {
        if (!self || self->parts_.apps->uninstallRun().stopRequested) break;
        auto step = uninstallStep(self, app, itemsByApp, permanent, departedIDs);
        co_await step;
    }
    auto finishing = finishBatch(self, std::move(apps), std::move(departedIDs), std::move(completion));
    co_await finishing;
}

QCoro::Task<> AppUninstalls::finishBatch(QPointer<AppUninstalls> self, std::vector<InstalledApp> apps,
                                       std::set<std::string> departedIDs, std::function<void()> completion) {
    if (!self) co_return;
    auto docking = removeDockTiles(self, apps);
    co_await docking;
    if (!self) co_return;
    const auto [total, free] = self->parts_.driveSpace();
    self->parts_.apps->changeUninstallRun([&](UninstallRun& run) { run.finish(free); });
    if (self->parts_.refreshDiskSpace) self->parts_.refreshDiskSpace();
    for (const auto& app : apps) self->parts_.apps->clearBusy(app.id);
    if (self->parts_.endDestructiveBatch) self->parts_.endDestructiveBatch();
    const bool leftoversOnly = std::all_of(apps.begin(), apps.end(), [&](const InstalledApp& app) {
        return departedIDs.contains(app.id);
    });
    self->announceOutcome(leftoversOnly);
    if (completion) completion();
}

QCoro::Task<> AppUninstalls::uninstallStep(QPointer<AppUninstalls> self, InstalledApp app,
                                         std::map<std::string, std::vector<std::string>> itemsByApp, bool permanent,
                                         std::set<std::string> departedIDs) {
    if (!self) co_return;
    AppsState* state = self->parts_.apps;
    const std::vector<std::string> chosen = chosenLeftoverPaths(app, itemsByApp);
    const bool departed = departedIDs.contains(app.id);
    state->changeUninstallRun([&](UninstallRun& run) {
        run.stages[app.id] = UninstallStage::working(AppRemoval::workingText(app, static_cast<int>(chosen.size()), departed));
    });

    // What needs root goes to the helper only; the rest through the funnel.
    std::vector<std::string> privileged;
    if (auto footprint = state->footprints().find(app.id); footprint != state->footprints().end()) {
        for (const auto& item : footprint->second.paths) {
            if (item.requiresPrivilege && std::find(chosen.begin(), chosen.end(), item.path) != chosen.end()) {
                privileged.push_back(item.path);
            }
        }
    }
    std::vector<std::string> ordinary;
    for (const auto& path : chosen) {
        if (std::find(privileged.begin(), privileged.end(), path) == privileged.end()) ordinary.push_back(path);
    }

    AppDisposalOutcome outcome;
    if (departed) {
        auto disposing = self->disposeOfLeftovers(app, ordinary, permanent);
        outcome = co_await disposing;
    } else {
        auto disposing = self->disposeOfApp(app, ordinary, permanent);
        outcome = co_await disposing;
    }
    if (!self) co_return;
    // A permission refusal gets one try through the helper. There is no App
    // Management permission here, so the run's mark of it stays false and
    // nothing is recorded against it.
    if (outcome.needsAppManagement) {
        auto retrying = self->privileged_.retryBlockedBundle(outcome, app, permanent);
        outcome = co_await retrying;
        if (!self) co_return;
    }
    state->changeUninstallRun([&](UninstallRun& run) {
        run.freedBytes += outcome.freedBytes;
        run.goneFiles += outcome.removedFiles;
        run.refusedFiles += static_cast<int>(outcome.refused.size());
        if (!outcome.removedBundle) return;
        if (departed) {
            run.departed += outcome.departed;
        } else {
            run.recordApp(outcome.departed, outcome.leftThroughOwner, outcome.bundleInTrash);
        }
    });

    // Root-owned pieces of an app whose bundle stayed are left with it.
    if (outcome.removedBundle && !privileged.empty()) {
        auto asking = self->privileged_.removePaths(privileged, PrivilegedRemoval::Target::supportFile, permanent,
                                                  self->privileged_.footprintSizes(privileged));
        PrivilegedRemovalReport report = co_await asking;
        if (!self) co_return;
        state->changeUninstallRun([&](UninstallRun& run) {
            run.freedBytes += report.freedBytes;
            run.goneFiles += static_cast<int>(report.removed.size());
            // The helper deletes for good; it never moves to a Trash.
            run.departed.addGone(report.freedBytes, static_cast<int>(report.removed.size()));
            if (report.freedBytes > 0) run.usedTheHelper = true;
        });
    }
    self->stepWaits_.end(app.id);
    state->changeUninstallRun([&](UninstallRun& run) {
        if (outcome.removedBundle) {
            run.stages[app.id] = UninstallStage::done(AppRemoval::doneText(app, outcome, departed));
        } else if (outcome.partlyRemoved) {
            run.stages[app.id] = UninstallStage::partly(outcome.problem.value_or(""));
        } else if (outcome.stoppedBy) {
            run.stages[app.id] = UninstallStage::failed(*outcome.stoppedBy);
        } else {
            run.stages[app.id] = UninstallStage::failed(outcome.problem.value_or("Couldn't be removed"));
        }
    });
    // Its entry gone with what its package system took: it is no longer an
    // app to open, whatever dpkg still records.
    if (outcome.entryGone) self->reach_.forget({app.id});
    // Still listed with some of it gone: its size is read anew.
    if (outcome.partlyRemoved && !outcome.entryGone) {
        auto measuring = self->offMain_.run(QualityOfService::userInitiated,
                                            [app] { return AppsScanner::fillAppSizes({app}, {}); });
        std::vector<InstalledApp> measured = co_await measuring;
        if (!self) co_return;
        if (!measured.empty() && self->reach_.replace) self->reach_.replace(measured.front());
    }
    if (!outcome.removedBundle) co_return;
    state->removeFootprint(app.id);
    if (departed) {
        self->surveyFootprint_(app);
    } else {
        self->reach_.forgetDepartures({app.bundlePath});
        self->reach_.forget({app.id});
    }
}

QCoro::Task<> AppUninstalls::removeDockTiles(QPointer<AppUninstalls> self, std::vector<InstalledApp> apps) {
    if (!self) co_return;
    const UninstallRun& run = self->parts_.apps->uninstallRun();
    // Only the apps that are really gone leave the dock.
    std::vector<InstalledApp> done;
    for (const auto& app : apps) {
        auto stage = run.stages.find(app.id);
        if (stage != run.stages.end() && stage->second.kind == UninstallStage::Kind::done) done.push_back(app);
    }
    const auto targets = pinnedDockTargets(done, self->parts_.apps->pinnedDockTiles());
    if (targets.empty()) co_return;
    auto removing = self->offMain_.run(QualityOfService::userInitiated,
                               [store = self->parts_.dockTiles, targets] { return store->removeTiles(targets); });
    DockTileRemoval removal = co_await removing;
    if (!self) co_return;
    self->parts_.apps->changeUninstallRun([&](UninstallRun& changed) { changed.dock = removal; });
    if (removal.written >= 1 && removal.restarted) self->refreshPinnedDockTiles();
}

void AppUninstalls::announceOutcome(bool leftoversOnly) {
    const UninstallRun& run = parts_.apps->uninstallRun();
    if (run.order.empty()) return;
    // What went is said as it was read back.
    const std::string size = DepartureWording::sentence(run.departed);
    const int failed = run.failedCount();
    const int removed = run.finishedCount() - failed;
    const int total = static_cast<int>(run.order.size());
    if (leftoversOnly) {
        if (failed == 0) return toastThrough(parts_, size, ToastStyle::success, "trash");
        return toastThrough(parts_, "Some files couldn't be moved — see the list for why.", ToastStyle::error, "trash");
    }
    if (failed == 0) {
        return toastThrough(parts_, formatCountMessage("{count, plural, one {Removed # app} other {Removed # apps}}", removed) + " · " +
                         size,
                     ToastStyle::success, "trash");
    }
    // Every cause the outcomes word is said as itself; the rest still need attention.
    std::string causes;
    bool named = false;
    bool partly = false;
    for (const auto& group : run.failureGroups()) {
        partly = partly || group.partlyRemoved;
        const auto n = static_cast<std::int64_t>(group.names.size());
        named = named || group.cause.has_value();
        causes += (causes.empty() ? "" : "; ") +
                  (group.cause || group.partlyRemoved ? UninstallWording::failureTally(group)
                               : formatCountMessage("{count, plural, one {# still needs attention} other {# still need "
                                                    "attention}}",
                                                    n));
    }
    if (removed == 0 && partly) return toastThrough(parts_, capitalizingFirstLetter(causes, "en") + ".", ToastStyle::error);
    if (removed == 0) {
        return toastThrough(parts_, named ? "Nothing was removed — " + causes + "." : "Nothing was removed — see the list for why.",
                     ToastStyle::error);
    }
    toastThrough(parts_, "Removed " + std::to_string(removed) + " of " + std::to_string(total) + " · " + size + ". " + causes + ".",
          ToastStyle::error);
}

void AppUninstalls::retryUninstall(std::vector<InstalledApp> apps, std::map<std::string, std::vector<std::string>> itemsByApp,
                                 bool permanent, std::set<std::string> departedIDs) {
    auto first = std::find_if(apps.begin(), apps.end(), [](const InstalledApp& app) { return app.isNotSelf(); });
    if (first == apps.end()) return;
    const InstalledApp app = *first;
    const UninstallRun& run = parts_.apps->uninstallRun();
    if (run.isRunning || std::find(run.order.begin(), run.order.end(), app.id) == run.order.end()) return;
    parts_.apps->changeUninstallRun([&](UninstallRun& changed) {
        changed.stages[app.id] = UninstallStage::waiting();
        changed.measuredFreeBytes.reset();
        changed.isRunning = true;
        changed.stopRequested = false;
    });
    parts_.apps->setBusy(app.id, kRemoving);
    if (parts_.beginDestructiveBatch) parts_.beginDestructiveBatch();
    runRetry(QPointer(this), app, std::move(itemsByApp), permanent, std::move(departedIDs));
}

QCoro::Task<> AppUninstalls::runRetry(QPointer<AppUninstalls> self, InstalledApp app,
                                    std::map<std::string, std::vector<std::string>> itemsByApp, bool permanent,
                                    std::set<std::string> departedIDs) {
    auto step = uninstallStep(self, app, itemsByApp, permanent, departedIDs);
    co_await step;
    std::vector<InstalledApp> one{app};
    auto finishing = finishBatch(self, std::move(one), std::move(departedIDs), {});
    co_await finishing;
}

void AppUninstalls::requestStop() {
    if (!parts_.apps->uninstallRun().isRunning) return;
    parts_.apps->changeUninstallRun([](UninstallRun& run) { run.stopRequested = true; });
}

void AppUninstalls::dismissRun() {
    if (parts_.apps->uninstallRun().isRunning) return;
    parts_.apps->setUninstallRun(UninstallRun{});
}

void AppUninstalls::refreshPinnedDockTiles() {
    auto task = [](QPointer<AppUninstalls> self, std::shared_ptr<DockTileStoring> store) -> QCoro::Task<> {
        auto reading = self->offMain_.run(QualityOfService::utility, [store] { return store->pinnedTiles(); });
        std::vector<DockTileRef> tiles = co_await reading;
        if (self) self->parts_.apps->setPinnedDockTiles(std::move(tiles));
    };
    task(QPointer(this), parts_.dockTiles);
}

}  // namespace vantry

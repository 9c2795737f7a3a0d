#include "helper/services/MaintenanceService.h"

#include "base/services/BackgroundLane.h"
#include "base/services/LocalizedText.h"
#include "helper/MaintenanceTaskID.h"
#include "helper/MaintenanceToolSpec.h"
#include "helper/PrivilegedMaintenance.h"
#include "helper/services/FanDaemon.h"
#include "helper/services/MaintenanceState.h"
#include "platform/AreaLogs.h"
#include "platform/CommandRunner.h"
#include "platform/Log.h"

#include <map>
#include <set>

namespace vantry {

namespace {

std::string joined(const std::vector<std::string>& parts, const std::string& separator) {
    std::string text;
    for (const auto& part : parts) {
        if (!text.empty()) text += separator;
        text += part;
    }
    return text;
}

}  // namespace

MaintenanceService::MaintenanceService(MaintenanceServiceParts parts, QObject* parent)
    : QObject(parent), parts_(std::move(parts)) {
    if (!parts_.commands) parts_.commands = systemCommandRunner();
}

void MaintenanceService::toast(const std::string& text, ToastStyle style, std::optional<std::string> icon) const {
    if (parts_.showToast) parts_.showToast(text, style, std::move(icon));
}

void MaintenanceService::setStatus(const std::string& id, MaintenanceStatus status,
                                   std::optional<std::string> message) {
    parts_.state->setStatus(id, status, message ? &*message : nullptr);
}

// MARK: - Refresh

void MaintenanceService::refresh() {
    if (parts_.state->scanning()) return;
    parts_.state->setScanning(true);
    if (parts_.rescanApps) parts_.rescanApps();
    runRefresh(QPointer(this));
}

QCoro::Task<> MaintenanceService::runRefresh(QPointer<MaintenanceService> self) {
    auto commands = self->parts_.commands;
    auto pending = self->offMain_.run(QualityOfService::utility, [commands] { return MaintenanceToolSpec::catalogue(*commands); });
    auto rows = co_await pending;
    if (!self) co_return;

    std::vector<std::string> unanswered;
    for (const auto& row : rows) {
        if (row.tool == MaintenanceToolAnswer::unanswered) unanswered.push_back(row.id);
    }
    if (!unanswered.empty()) {
        systemLog().error("tune-up tool probe did not answer for {}: the tasks stay on offer rather than reading as a "
                          "computer with nothing to fix",
                          pub(joined(unanswered, ", ")));
    }

    // Choices, statuses and messages carry over by id from the list as it
    // stands now, so a run that ended while the probes ran keeps its results.
    std::map<std::string, MaintenanceTask> known;
    for (const auto& task : self->parts_.state->tasks()) known.emplace(task.id, task);
    std::vector<MaintenanceTask> tasks;
    for (const auto& row : rows) {
        if (row.tool == MaintenanceToolAnswer::notInstalled) continue;
        MaintenanceTask task{row.id, row.title, row.detail, row.icon, row.requiresAdmin, row.reversible,
                             row.defaultOn, MaintenanceStatus::idle, ""};
        if (auto found = known.find(row.id); found != known.end()) {
            task.enabled = found->second.enabled;
            task.status = found->second.status;
            task.message = found->second.message;
        }
        tasks.push_back(std::move(task));
    }
    self->parts_.state->setTasks(std::move(tasks));
    self->parts_.state->setScanning(false);
}

// MARK: - Run

void MaintenanceService::run(std::optional<std::vector<std::string>> only) {
    auto* state = parts_.state;
    if (state->running()) return;
    std::vector<MaintenanceTask> selection;
    for (const auto& task : state->tasks()) {
        bool chosen = only ? std::find(only->begin(), only->end(), task.id) != only->end() : task.enabled;
        if (chosen) selection.push_back(task);
    }
    if (selection.empty()) {
        toast(localizedText("Nothing to run — enable at least one task."), ToastStyle::info, "wrench.and.screwdriver");
        return;
    }
    const bool dryRun = state->dryRun();
    std::vector<MaintenanceTask> local;
    std::vector<MaintenanceTask> admin;
    for (const auto& task : selection) (task.requiresAdmin ? admin : local).push_back(task);
    const bool daemonEnabled = parts_.daemon->status() == HelperRegistrationStatus::enabled;
    state->setRunning(true);
    if (!dryRun) {
        for (const auto& task : selection) setStatus(task.id, MaintenanceStatus::running, std::string());
    }
    runTasks(QPointer(this), dryRun, std::move(local), std::move(admin), selection.size(), daemonEnabled);
}

QCoro::Task<> MaintenanceService::runTasks(QPointer<MaintenanceService> self, bool dryRun,
                                           std::vector<MaintenanceTask> local, std::vector<MaintenanceTask> admin,
                                           std::size_t selected, bool daemonEnabled) {
    if (!self) co_return;
    if (dryRun) {
        for (const auto& list : {&local, &admin}) {
            for (const auto& task : *list) {
                self->setStatus(task.id, MaintenanceStatus::previewed, maintenanceCommand(task.id));
            }
        }
        self->parts_.state->setRunning(false);
        std::string text = localizedText("Dry run — %lld previewed, nothing executed", {std::to_string(selected)});
        if (!admin.empty()) {
            text += localizedCount("{count, plural, one { · # admin task would run in 1 prompt} "
                                   "other { · # admin tasks would run in 1 prompt}}",
                                   static_cast<std::int64_t>(admin.size()));
        }
        self->toast(text + ".", ToastStyle::info, "eye");
        co_return;
    }

    const auto timings = self->parts_.timings;
    auto commands = self->parts_.commands;
    FanDaemon* daemon = self->parts_.daemon;
    int done = 0;
    int failed = 0;

    for (const auto& task : local) {
        std::string command = maintenanceCommand(task.id);
        auto pending = self->offMain_.run(QualityOfService::userInitiated, [commands, command, seconds = timings.localSeconds] {
            return commands->run("/bin/sh", {"-c", command}, seconds);
        });
        auto result = co_await pending;
        if (!self) co_return;
        if (result.exit == 0) {
            self->setStatus(task.id, MaintenanceStatus::done, maintenanceDoneMessage(task.id));
            ++done;
        } else {
            self->setStatus(task.id, MaintenanceStatus::failed, maintenanceFailureMessage(task.id, result.exit, result.err));
            ++failed;
        }
    }

    std::map<std::string, TaskOutcome> outcomes;
    if (!admin.empty()) {
        const auto& allowList = maintenanceAllowList();
        bool viaDaemon = daemonEnabled && std::all_of(admin.begin(), admin.end(), [&](const MaintenanceTask& task) {
                             return allowList.contains(task.id);
                         });
        if (viaDaemon) {
            std::vector<std::string> ids;
            for (const auto& task : admin) ids.push_back(task.id);
            auto pending = daemon->runMaintenanceAsync(ids, timings.daemonSeconds);
            auto results = co_await pending;
            if (!self) co_return;
            bool droppedUnknown = false;
            std::map<std::string, MaintenanceResult> byID;
            for (const auto& result : results) {
                if (PrivilegedMaintenance::isUnknownTask(result)) {
                    droppedUnknown = true;
                    continue;
                }
                byID.emplace(result.id, result);
            }
            if (droppedUnknown && self->parts_.reconcileDaemon) self->parts_.reconcileDaemon();
            bool complete = std::all_of(admin.begin(), admin.end(),
                                        [&](const MaintenanceTask& task) { return byID.contains(task.id); });
            if (complete) {
                for (const auto& task : admin) {
                    const auto& result = byID.at(task.id);
                    outcomes[task.id] = result.ok ? TaskOutcome{true, maintenanceDoneMessage(task.id)}
                                                  : TaskOutcome{false, maintenanceFailureMessage(task.id, result.exit,
                                                                                                 result.output)};
                }
            } else {
                viaDaemon = false;
            }
        }
        if (!viaDaemon) {
            std::vector<std::string> joinedCommands;
            for (const auto& task : admin) {
                if (auto found = allowList.find(task.id); found != allowList.end()) {
                    joinedCommands.push_back(found->second);
                }
            }
            std::string command = joined(joinedCommands, " ; ");
            auto pending = self->offMain_.run(QualityOfService::userInitiated, [commands, command, seconds = timings.promptSeconds] {
                return PrivilegedMaintenance::runAdminPrompt(*commands, command, seconds);
            });
            auto result = co_await pending;
            if (!self) co_return;
            auto outcome = PrivilegedMaintenance::promptOutcome(result);
            for (const auto& task : admin) {
                switch (outcome) {
                    case PrivilegedMaintenance::Outcome::done:
                        outcomes[task.id] = {true, maintenanceDoneMessage(task.id)};
                        break;
                    case PrivilegedMaintenance::Outcome::failed:
                        outcomes[task.id] = {false, maintenanceFailureMessage(task.id, result.exit, result.err)};
                        break;
                    case PrivilegedMaintenance::Outcome::cancelled:
                        outcomes[task.id] = {false, PrivilegedMaintenance::kCancelledAtPrompt};
                        break;
                }
            }
        }
    }

    for (const auto& task : admin) {
        auto found = outcomes.find(task.id);
        if (found != outcomes.end() && found->second.first) {
            self->setStatus(task.id, MaintenanceStatus::done, found->second.second);
            ++done;
        } else {
            self->setStatus(task.id, MaintenanceStatus::failed,
                            found != outcomes.end() ? found->second.second : std::string("Failed"));
            ++failed;
        }
    }
    self->parts_.state->setRunning(false);
    if (failed == 0) {
        self->toast(localizedCount("{count, plural, one {Tune-up complete — # task done} other {Tune-up complete — # tasks done}}",
                                   static_cast<std::int64_t>(done)), ToastStyle::success,
                    "wrench.and.screwdriver");
    } else {
        self->toast(localizedText("Tune-up — %lld done · %lld failed", {std::to_string(done), std::to_string(failed)}),
                    ToastStyle::error, "wrench.and.screwdriver");
    }
}

}  // namespace vantry

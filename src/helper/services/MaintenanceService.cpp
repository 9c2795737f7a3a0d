#include "helper/services/MaintenanceService.h"

#include "base/services/BackgroundLane.h"
#include "base/services/LocalizedText.h"
#include "helper/MaintenanceTaskID.h"
#include "helper/MaintenanceToolSpec.h"
#include "helper/PrivilegedMaintenance.h"
#include "helper/services/FanDaemon.h"
#include "helper/services/MaintenanceState.h"
#include "platform/CommandRunner.h"
#include "platform/Log.h"
#include "platform/ToolEnding.h"
#include "privileged/DaemonIdentity.h"

#include <unistd.h>

#include <algorithm>

#include <map>
#include <set>

namespace vantry {


MaintenanceService::MaintenanceService(MaintenanceServiceParts parts, QObject* parent)
    : QObject(parent), parts_(std::move(parts)) {
    if (!parts_.commands) parts_.commands = systemCommandRunner();
    if (parts_.helperEntry.empty()) parts_.helperEntry = std::string(DaemonIdentity::kInstalledDaemonExecutable);
    waits_ = new StepWaits(
        [this](const std::string& id, const std::optional<std::string>& waiting) {
            const auto& tasks = parts_.state->tasks();
            const bool running = std::any_of(tasks.begin(), tasks.end(), [&](const MaintenanceTask& task) {
                return task.id == id && task.status == MaintenanceStatus::running;
            });
            if (running) setStatus(id, MaintenanceStatus::running, waiting.value_or(std::string()));
        },
        parts_.timings.waitSaidAfter, this);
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
    auto tools = self->parts_.tools;
    auto pending = self->offMain_.run(QualityOfService::utility, [tools] {
        return MaintenanceToolSpec::catalogue(tools ? *tools : MaintenanceTools::current());
    });
    auto rows = co_await pending;
    if (!self) co_return;

    // Choices, statuses and messages carry over by id from the list as it
    // stands now, so a run that ended while the probes ran keeps its results.
    std::map<std::string, MaintenanceTask> known;
    for (const auto& task : self->parts_.state->tasks()) known.emplace(task.id, task);
    std::vector<MaintenanceTask> tasks;
    self->plans_.clear();
    for (const auto& row : rows) {
        if (row.tool == MaintenanceToolAnswer::notInstalled) continue;
        MaintenanceTask task = row.task;
        if (auto found = known.find(task.id); found != known.end()) {
            task.enabled = found->second.enabled;
            task.status = found->second.status;
            task.message = found->second.message;
        }
        tasks.push_back(std::move(task));
        self->plans_.emplace(row.task.id, row);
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
                auto plan = self->plans_.find(task.id);
                self->setStatus(task.id, MaintenanceStatus::previewed,
                                plan == self->plans_.end() ? std::string("true") : plan->second.commandText());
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

    // A task's own steps, as the user, one after another; the first that
    // does not end done ends the task, said as it ended.
    auto runSteps = [&](const MaintenanceTask& task) -> QCoro::Task<std::optional<std::string>> {
        auto plan = self->plans_.find(task.id);
        auto steps = plan == self->plans_.end() ? std::vector<MaintenanceStep>{} : plan->second.steps;
        auto pending = self->offMain_.run(QualityOfService::userInitiated, [commands, steps, seconds = timings.localSeconds,
                                                                            begun = self->waits_->hookFor(task.id)] {
            for (const auto& step : steps) {
                ToolStep told;
                const std::string& program = step.command.front();
                told.tool = program.substr(program.rfind('/') + 1);
                told.doing = step.doing;
                told.changes = true;
                told.limitSeconds = seconds;
                begun(told);
                auto ran = runStep(*commands, told, program, {step.command.begin() + 1, step.command.end()});
                if (ran.outcome.isFailure()) return std::optional<std::string>(maintenanceOutcomeMessage(ran.outcome));
            }
            return std::optional<std::string>();
        });
        auto failure = co_await pending;
        if (self) self->waits_->end(task.id);
        co_return failure;
    };

    for (const auto& task : local) {
        auto failure = co_await runSteps(task);
        if (!self) co_return;
        if (!failure) {
            self->setStatus(task.id, MaintenanceStatus::done, maintenanceDoneMessage(task.id));
            ++done;
        } else {
            self->setStatus(task.id, MaintenanceStatus::failed, *failure);
            ++failed;
        }
    }

    std::map<std::string, TaskOutcome> outcomes;
    std::vector<std::string> rootIDs;
    for (const auto& task : admin) {
        auto failure = co_await runSteps(task);
        if (!self) co_return;
        if (failure) {
            outcomes[task.id] = {false, *failure};
        } else {
            rootIDs.push_back(task.id);
        }
    }
    if (!rootIDs.empty()) {
        const auto& helperTasks = maintenanceHelperTasks();
        bool viaDaemon = daemonEnabled && std::all_of(rootIDs.begin(), rootIDs.end(), [&](const std::string& id) {
                             return helperTasks.contains(id);
                         });
        auto take = [&](const std::map<std::string, MaintenanceResult>& byID) {
            for (const auto& id : rootIDs) {
                auto found = byID.find(id);
                if (found == byID.end()) continue;
                const Outcome ended = maintenanceHelperOutcome(found->second);
                outcomes[id] = ended.isFailure() ? TaskOutcome{false, maintenanceOutcomeMessage(ended)}
                                                 : TaskOutcome{true, maintenanceDoneMessage(id)};
            }
        };
        if (viaDaemon) {
            for (const auto& id : rootIDs) self->waits_->begin(id, maintenanceHelperStep(id));
            auto pending = daemon->runMaintenanceAsync(rootIDs, timings.daemonSeconds);
            auto results = co_await pending;
            if (!self) co_return;
            for (const auto& id : rootIDs) self->waits_->end(id);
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
            bool complete = std::all_of(rootIDs.begin(), rootIDs.end(), [&](const std::string& id) { return byID.contains(id); });
            if (complete) {
                take(byID);
            } else {
                viaDaemon = false;
            }
        }
        if (!viaDaemon) {
            const std::string entry = self->parts_.helperEntry;
            for (const auto& id : rootIDs) self->waits_->begin(id, PrivilegedMaintenance::promptStep());
            auto pending = self->offMain_.run(QualityOfService::userInitiated, [commands, entry, rootIDs] {
                using Answer = std::expected<std::vector<MaintenanceResult>, vantry::Outcome>;
                if (::access(entry.c_str(), X_OK) != 0) return Answer(std::unexpected(Outcome::missing("Vantry's helper")));
                // One prompt for every task; the prompt waits on the person, so no time limit.
                const CommandLine command = PrivilegedMaintenance::promptCommand(entry, rootIDs);
                auto result = commands->run(command.front(), {command.begin() + 1, command.end()}, std::nullopt);
                return PrivilegedMaintenance::promptResults(result);
            });
            auto answered = co_await pending;
            if (!self) co_return;
            for (const auto& id : rootIDs) self->waits_->end(id);
            if (answered) {
                std::map<std::string, MaintenanceResult> byID;
                for (const auto& result : *answered) byID.emplace(result.id, result);
                take(byID);
            } else {
                for (const auto& id : rootIDs) outcomes[id] = {false, maintenanceOutcomeMessage(answered.error())};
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

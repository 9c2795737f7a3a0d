#include "processes/services/ProcessService.h"

#include "base/SystemErrorText.h"

#include "base/CountWording.h"
#include "base/services/BackgroundLane.h"
#include "base/services/LocalizedText.h"
#include "model/AuditLog.h"
#include "processes/SuspensionManager.h"
#include "model/services/MemoryState.h"
#include "processes/services/ProcessState.h"
#include "system/services/VitalsState.h"
#include "platform/AreaLogs.h"
#include "platform/CommandRunner.h"
#include "platform/DetachedLaunch.h"
#include "platform/Log.h"
#include "platform/MemoryCounters.h"
#include "platform/WindowServer.h"
#include "processes/RelaunchedProcesses.h"
#include "processes/SafeTermination.h"
#include "processes/services/CaptureSpeedReading.h"
#include "processes/services/PauseOverlayPresenting.h"
#include "system/BatteryInfo.h"
#include "ui/ActReceipt.h"
#include "ui/ValueFormatting.h"
#include "base/services/OwnedPause.h"

#include <QCoro/QCoroTimer>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

namespace vantry {

namespace {


std::string processes(std::size_t value) {
    return formatCountMessage("{count, plural, one {# process} other {# processes}}", static_cast<std::int64_t>(value));
}

template <class List>
std::int64_t howMany(const List& list) { return static_cast<std::int64_t>(list.size()); }
std::int64_t howMany(std::size_t value) { return static_cast<std::int64_t>(value); }

// Free memory gained across an action: the delta, and what the audit takes.
struct Freed {
    double delta = 0;
    double gb() const { return delta > 0 ? delta : 0; }
    bool worthShowing() const { return delta >= 0.1; }
};

struct MeasuredTermination {
    TerminationResult result;
    Freed freed;
    std::vector<std::pair<std::int32_t, RelaunchRecipe>> recipes;
};

std::string signalFailureText(SignalRefusal refusal) {
    switch (refusal) {
        case SignalRefusal::gone: return systemErrorText(ESRCH);
        case SignalRefusal::notPermitted: return systemErrorText(EPERM);
        default: return std::string(userMessage(refusal));
    }
}

bool contains(const std::vector<std::int32_t>& pids, std::int32_t pid) {
    return std::find(pids.begin(), pids.end(), pid) != pids.end();
}

// How to start the process again, read only while the pid still names the
// process the caller saw (checked before and after), so a newcomer's command
// line never becomes the quit hog's.
std::optional<RelaunchRecipe> recipeOf(const ProcessToken& token) {
    if (!isProcessAlive(token)) return std::nullopt;
    auto recipe = readRelaunchRecipe(token.pid);
    if (!recipe || !isProcessAlive(token)) return std::nullopt;
    return recipe;
}

std::vector<std::int32_t> pidsOf(const std::vector<ProcessToken>& tokens) {
    std::vector<std::int32_t> pids;
    pids.reserve(tokens.size());
    for (const auto& token : tokens) pids.push_back(token.pid);
    return pids;
}

}  // namespace

ProcessService::ProcessService(ProcessServiceParts parts, QObject* parent)
    : QObject(parent),
      parts_(std::move(parts)),
      apps_({
          .owner = this,
          .parts = parts_,
          .offMain = offMain_,
          .held = [this](const std::vector<ProcessToken>& tokens) { return held(tokens); },
          .toastGone = [this](const std::optional<std::string>& name) { toastGone(name); },
          .toast = [this](const std::string& text, ToastStyle style,
                          std::optional<std::string> icon) { toast(text, style, std::move(icon)); },
          .audit = [this](const std::string& action, const std::string& label, double sizeGB,
                          bool restorable) { audit(action, label, sizeGB, restorable); },
      }) {
    Q_ASSERT(parts_.process && parts_.suspension);
    if (!parts_.commands) parts_.commands = systemCommandRunner();
    if (!parts_.freeMemoryGB) parts_.freeMemoryGB = [] { return readMemoryCounters().free; };
    if (!parts_.batteryPowerW) {
        parts_.batteryPowerW = []() -> std::optional<double> {
            auto battery = BatteryInfo::read();
            return battery ? battery->powerW : std::nullopt;
        };
    }
}

ProcessService::~ProcessService() = default;

// Shared steps.

ProcessService::BatteryBaseline ProcessService::batteryBaseline() const {
    BatteryBaseline baseline;
    baseline.powerW = parts_.batteryPowerW();
    if (parts_.vitals && parts_.vitals->now().battery) {
        if (auto minutes = parts_.vitals->now().battery->timeRemainingMin) baseline.minutesLeft = *minutes;
    }
    return baseline;
}

// The acts on whole apps.

void ProcessService::quitApp(std::string name, bool viaSignals, std::optional<std::string> bundlePath,
                             std::vector<ProcessToken> processes) {
    apps_.quitApp(std::move(name), viaSignals, std::move(bundlePath), std::move(processes));
}

void ProcessService::closeProject(std::string name, std::vector<ProcessToken> processes,
                                  std::optional<std::string> editor) {
    apps_.closeProject(std::move(name), std::move(processes), std::move(editor));
}

void ProcessService::quitWithReceipt(std::string name, std::optional<std::string> bundlePath,
                                     std::vector<ProcessToken> processes, std::optional<std::string> watchedPath) {
    apps_.quitWithReceipt(std::move(name), std::move(bundlePath), std::move(processes), std::move(watchedPath));
}

void ProcessService::toast(const std::string& text, ToastStyle style, std::optional<std::string> icon) const {
    if (parts_.showToast) parts_.showToast(text, style, std::move(icon));
}

void ProcessService::audit(const std::string& action, const std::string& label, double sizeGB,
                           bool restorable) const {
    if (parts_.audit) parts_.audit->record(action, label, sizeGB, restorable);
}

std::vector<ProcessToken> ProcessService::held(const std::vector<ProcessToken>& tokens) const {
    const auto& snapshot = parts_.process->snapshot();
    std::vector<ProcessToken> kept;
    for (const auto& token : tokens) {
        // A token without its start time is no proof at all: every action
        // refuses it on its own, with its own failure words.
        if (!token.identified() || (snapshot && snapshot->holds(token))) kept.push_back(token);
    }
    return kept;
}

void ProcessService::toastGone(const std::optional<std::string>& name) const {
    toast(name ? localizedText("%@ is no longer running", {*name}) : localizedText("Those processes are no longer running"),
          ToastStyle::info);
}

void ProcessService::syncPausedOverlay() {
    if (parts_.pausedOverlay) parts_.pausedOverlay->showPaused(parts_.process->suspendedPids());
}

// The pids among these that the memory reading named as hogs.
std::vector<std::int32_t> ProcessService::hogPids(const std::vector<std::int32_t>& pids) const {
    std::vector<std::int32_t> found;
    if (!parts_.memory) return found;
    auto isHog = [&](std::int32_t pid) {
        const auto& suggestion = parts_.memory->quitSuggestion();
        if (suggestion && suggestion->pid == pid) return true;
        const auto& hogs = parts_.memory->snapshot().hogs;
        return std::any_of(hogs.begin(), hogs.end(), [&](const Hog& hog) { return hog.pid == pid; });
    };
    for (auto pid : pids) {
        if (isHog(pid) && !contains(found, pid)) found.push_back(pid);
    }
    return found;
}

void ProcessService::noteQuitHog(const std::vector<std::int32_t>& ended,
                                 const std::vector<std::pair<std::int32_t, RelaunchRecipe>>& recipes) {
    if (!parts_.memory) return;
    for (const auto& [pid, recipe] : recipes) {
        if (!contains(ended, pid)) continue;
        std::optional<Hog> hog;
        const auto& suggestion = parts_.memory->quitSuggestion();
        if (suggestion && suggestion->pid == pid) hog = suggestion;
        for (const auto& candidate : parts_.memory->snapshot().hogs) {
            if (!hog && candidate.pid == pid) hog = candidate;
        }
        if (hog) {
            parts_.process->setLastQuitHog(std::move(hog), recipe);
            return;
        }
    }
}

// Pause and resume.

void ProcessService::pause(std::vector<ProcessToken> processes) {
    if (processes.empty()) return;
    auto targets = held(processes);
    if (targets.empty()) return toastGone(std::nullopt);
    runPause(QPointer(this), std::move(targets), batteryBaseline());
}

QCoro::Task<> ProcessService::runPause(QPointer<ProcessService> self, std::vector<ProcessToken> targets,
                                       BatteryBaseline baseline) {
    auto registry = self->parts_.suspension;
    auto pending = self->offMain_.run(QualityOfService::userInitiated, [registry, targets] {
        std::vector<std::int32_t> done;
        for (const auto& target : targets) {
            if (target.pid < 2 || !target.identified()) continue;
            if (registry->suspend(target.pid, target.startTime)) done.push_back(target.pid);
        }
        return done;
    });
    auto stopped = co_await pending;
    if (!self) co_return;
    self->parts_.process->insertSuspended(stopped);
    self->syncPausedOverlay();
    if (stopped.empty()) {
        self->toast(localizedText("Nothing to pause"), ToastStyle::info);
        co_return;
    }
    self->audit("pause-batch", processes(stopped.size()), 0, true);
    auto text = localizedCount("{count, plural, one {Paused # process} other {Paused # processes}}", howMany(stopped));
    self->toast(text, ToastStyle::success, "pause.circle");
    runBatteryReceipt(self, text, baseline);
}

void ProcessService::pauseProcess(ProcessToken process, std::string name) {
    if (held({process}).empty()) return toastGone(name);
    runPauseProcess(QPointer(this), process, std::move(name), batteryBaseline());
}

QCoro::Task<> ProcessService::runPauseProcess(QPointer<ProcessService> self, ProcessToken target, std::string name,
                                              BatteryBaseline baseline) {
    auto registry = self->parts_.suspension;
    auto pending = self->offMain_.run(QualityOfService::userInitiated, [registry, target] {
        return target.pid >= 2 && target.identified() && registry->suspend(target.pid, target.startTime).has_value();
    });
    auto stopped = co_await pending;
    if (!self) co_return;
    if (!stopped) {
        self->toast(localizedText("Couldn't pause %@", {name}), ToastStyle::error, "exclamationmark.triangle");
        co_return;
    }
    self->parts_.process->insertSuspended({target.pid});
    self->syncPausedOverlay();
    self->audit("pause", name, 0, true);
    self->toast(localizedText("Paused %@ — frozen, not quit", {name}), ToastStyle::success, "pause.circle");
    runBatteryReceipt(self, localizedText("Paused %@", {name}), baseline);
}

void ProcessService::resume(std::vector<ProcessToken> processes) {
    if (processes.empty()) return;
    runResume(QPointer(this), std::move(processes), std::nullopt);
}

void ProcessService::resumeProcess(ProcessToken process, std::string name) {
    runResume(QPointer(this), {process}, std::move(name));
}

QCoro::Task<> ProcessService::runResume(QPointer<ProcessService> self, std::vector<ProcessToken> targets,
                                        std::optional<std::string> name) {
    auto registry = self->parts_.suspension;
    auto pending = self->offMain_.run(QualityOfService::userInitiated, [registry, targets] {
        // Only the process the caller saw is continued, whether or not the
        // registry holds it; a pid that now names another one is left alone.
        std::vector<std::int32_t> handled;
        for (const auto& target : targets) {
            if (!target.identified()) continue;
            (void)registry->resume(target.pid, target.startTime);
            handled.push_back(target.pid);
        }
        return handled;
    });
    auto handled = co_await pending;
    if (!self) co_return;
    self->parts_.process->removeSuspended(handled);
    self->syncPausedOverlay();
    if (name) {
        self->toast(localizedText("Resumed %@", {*name}), ToastStyle::info, "play.circle");
    } else {
        self->toast(localizedCount("{count, plural, one {Resumed # process} other {Resumed # processes}}", howMany(targets)), ToastStyle::info, "play.circle");
    }
}

void ProcessService::resumeAll() {
    runResumeAll(QPointer(this), parts_.process->suspendedPids().size());
}

QCoro::Task<> ProcessService::runResumeAll(QPointer<ProcessService> self, std::size_t shownPaused) {
    auto registry = self->parts_.suspension;
    auto pending = self->offMain_.run(QualityOfService::userInitiated, [registry] {
        registry->resumeAll();
        return true;
    });
    co_await pending;
    if (!self) co_return;
    self->parts_.process->setSuspendedPids({});
    self->syncPausedOverlay();
    if (shownPaused >= 1) {
        self->toast(localizedCount("{count, plural, one {Resumed # process} other {Resumed # processes}}", howMany(shownPaused)), ToastStyle::success,
                    "play.circle");
    }
}

void ProcessService::resumeApp(ProcessToken process) {
    const auto& snapshot = parts_.process->snapshot();
    const TrackedProcess* found = nullptr;
    if (snapshot) {
        for (const auto& candidate : snapshot->processes()) {
            if (candidate.token() == process) {
                found = &candidate;
                break;
            }
        }
    }
    if (!found) return resumeProcess(process, "app");
    const auto& paused = parts_.process->suspendedPids();
    std::vector<ProcessToken> processes;
    auto marker = found->executablePath.find(".app/");
    if (marker != std::string::npos) {
        // The outermost bundle in the path owns the process.
        std::string prefix = found->executablePath.substr(0, marker + 5);
        for (const auto& candidate : snapshot->processes()) {
            if (candidate.executablePath.starts_with(prefix) && paused.contains(candidate.pid)) {
                processes.push_back(candidate.token());
            }
        }
    } else {
        // Without a bundle the desktop app it was paused with owns it.
        auto app = parts_.desktopApp ? parts_.desktopApp(*found) : std::nullopt;
        if (!app) return resumeProcess(process, "app");
        for (const auto& candidate : snapshot->processes()) {
            if (!paused.contains(candidate.pid)) continue;
            auto owner = parts_.desktopApp(candidate);
            if (owner && owner->bundlePath == app->bundlePath) processes.push_back(candidate.token());
        }
    }
    if (processes.empty()) processes.push_back(process);
    resume(std::move(processes));
}

QCoro::Task<> ProcessService::runBatteryReceipt(QPointer<ProcessService> self, std::string act,
                                                BatteryBaseline baseline) {
    if (!baseline.powerW || *baseline.powerW <= 0.1) co_return;
    auto delay = self->parts_.timings.batteryReceiptDelay;
    auto readPower = self->parts_.batteryPowerW;
    if (!co_await pauseFor(self, delay)) co_return;
    auto pending = self->offMain_.run(QualityOfService::utility, [readPower] { return readPower(); });
    auto after = co_await pending;
    if (!self || !after || *after <= 0.1) co_return;

    std::optional<long long> gained;
    if (baseline.minutesLeft && *baseline.minutesLeft >= 1) {
        double before = static_cast<double>(*baseline.minutesLeft);
        gained = std::llround(*baseline.powerW * before / *after) - *baseline.minutesLeft;
    }
    auto receipt = ActReceipt::build(act, {ActReceipt::runwayLine(gained), ActReceipt::powerLine(baseline.powerW, after)});
    if (!receipt) co_return;
    self->toast(receipt->toastText(), ToastStyle::success, "leaf.fill");
}

// Ending processes.

void ProcessService::quit(std::vector<ProcessToken> processes) {
    if (processes.empty()) return;
    auto targets = held(processes);
    if (targets.empty()) return toastGone(std::nullopt);
    runQuit(QPointer(this), std::move(targets));
}

QCoro::Task<> ProcessService::runQuit(QPointer<ProcessService> self, std::vector<ProcessToken> targets) {
    auto freeMemoryGB = self->parts_.freeMemoryGB;
    auto grace = self->parts_.timings.quitGraceSeconds;
    auto hogs = self->hogPids(pidsOf(targets));
    auto pending = self->offMain_.run(QualityOfService::userInitiated, [freeMemoryGB, grace, targets, hogs] {
        MeasuredTermination out;
        for (const auto& target : targets) {
            bool known = std::any_of(out.recipes.begin(), out.recipes.end(),
                                     [&](const auto& entry) { return entry.first == target.pid; });
            if (known || !contains(hogs, target.pid)) continue;
            if (auto recipe = recipeOf(target)) out.recipes.emplace_back(target.pid, std::move(*recipe));
        }
        double before = freeMemoryGB();
        out.result = terminatePids(targets, false, grace);
        out.freed.delta = freeMemoryGB() - before;
        return out;
    });
    auto measured = co_await pending;
    if (!self) co_return;
    const auto& ended = measured.result.ended;
    if (!self->parts_.process->suspendedPids().empty()) self->parts_.process->removeSuspended(ended);
    self->syncPausedOverlay();
    if (ended.empty()) {
        // Nothing ended: never a success.
        self->toast(localizedCount("{count, plural, one {Couldn't quit # process — still running} "
                                   "other {Couldn't quit # processes — still running}}",
                                   howMany(measured.result.stillRunning)),
                    ToastStyle::error);
        co_return;
    }
    self->noteQuitHog(ended, measured.recipes);
    self->audit("quit-batch", processes(ended.size()), measured.freed.gb(), false);
    auto text = measured.freed.worthShowing()
                    ? localizedCount("{count, plural, one {Quit # process · %@ freed} other {Quit # processes · %@ freed}}",
                                     howMany(ended), {formatSizeGB(measured.freed.delta)})
                    : localizedCount("{count, plural, one {Quit # process} other {Quit # processes}}", howMany(ended));
    self->toast(text, ToastStyle::success, "xmark.circle");
}

void ProcessService::quitProcess(ProcessToken process, std::string name) {
    if (held({process}).empty()) return toastGone(name);
    runQuitProcess(QPointer(this), process, std::move(name));
}

QCoro::Task<> ProcessService::runQuitProcess(QPointer<ProcessService> self, ProcessToken target, std::string name) {
    auto freeMemoryGB = self->parts_.freeMemoryGB;
    auto grace = self->parts_.timings.quitGraceSeconds;
    auto hogs = self->hogPids({target.pid});
    auto pending = self->offMain_.run(QualityOfService::userInitiated, [freeMemoryGB, grace, target, hogs] {
        MeasuredTermination out;
        if (!hogs.empty()) {
            if (auto recipe = recipeOf(target)) out.recipes.emplace_back(target.pid, std::move(*recipe));
        }
        double before = freeMemoryGB();
        out.result = terminatePids({target}, false, grace);
        out.freed.delta = freeMemoryGB() - before;
        return out;
    });
    auto measured = co_await pending;
    if (!self) co_return;
    if (!contains(measured.result.ended, target.pid)) {
        self->toast(localizedText("Couldn't quit %@ — still running", {name}), ToastStyle::error);
        co_return;
    }
    self->noteQuitHog(measured.result.ended, measured.recipes);
    self->audit("kill", name, measured.freed.gb(), false);
    auto text = measured.freed.worthShowing()
                    ? localizedText("Quit %@ · %@ freed", {name, formatSizeGB(measured.freed.delta)})
                    : localizedText("Quit %@", {name});
    self->toast(text, ToastStyle::success, "xmark.circle");
}

void ProcessService::signal(ProcessToken process, bool force) {
    const std::int32_t pid = process.pid;
    if (pid < 2) return;
    auto sent = isOwnPid(pid)            ? std::expected<void, SignalRefusal>(std::unexpected(SignalRefusal::ownProcess))
                : held({process}).empty() ? std::expected<void, SignalRefusal>(std::unexpected(SignalRefusal::gone))
                                          : sendSignal(process, force ? ProcessSignal::kill : ProcessSignal::terminate);
    if (!sent) {
        toast(localizedText("Couldn't signal pid %d (%@)", {std::to_string(pid), signalFailureText(sent.error())}),
              ToastStyle::error, "exclamationmark.triangle");
    } else if (force) {
        toast(localizedText("Force-quit · pid %d", {std::to_string(pid)}), ToastStyle::info, "xmark.octagon");
    } else {
        toast(localizedText("Sent pid %d the termination signal", {std::to_string(pid)}), ToastStyle::info,
              "xmark.circle");
    }
}

void ProcessService::reapOrphanGroup(ProcessToken process) {
    const std::int32_t pid = process.pid;
    std::string name = "agent process";
    const auto& orphans = parts_.process->orphans();
    auto orphan = std::find_if(orphans.begin(), orphans.end(), [&](const auto& o) { return o.pid == pid; });
    if (orphan != orphans.end()) {
        name = orphan->displayName;
    } else if (const auto& snapshot = parts_.process->snapshot()) {
        if (const auto* process = snapshot->process(pid)) name = process->spawner.name;
    }
    if (held({process}).empty()) return toastGone(name);
    runReapGroup(QPointer(this), process, std::move(name));
}

QCoro::Task<> ProcessService::runReapGroup(QPointer<ProcessService> self, ProcessToken target, std::string name) {
    auto freeMemoryGB = self->parts_.freeMemoryGB;
    auto grace = self->parts_.timings.quitGraceSeconds;
    auto pending = self->offMain_.run(QualityOfService::userInitiated, [freeMemoryGB, grace, target] {
        MeasuredTermination out;
        double before = freeMemoryGB();
        out.result = terminateProcessGroup(target, grace);
        out.freed.delta = freeMemoryGB() - before;
        return out;
    });
    auto measured = co_await pending;
    if (!self) co_return;
    if (measured.result.ended.empty()) {
        self->toast(localizedText("Couldn't reap %@ — still running", {name}), ToastStyle::error);
        co_return;
    }
    auto orphans = self->parts_.process->orphans();
    std::erase_if(orphans, [&](const auto& o) { return o.pid == target.pid; });
    self->parts_.process->setOrphans(std::move(orphans));
    self->audit("reap-orphan-group", name, measured.freed.gb(), false);
    auto text = measured.freed.worthShowing()
                    ? localizedText("Reaped %@ · %@ freed", {name, formatSizeGB(measured.freed.delta)})
                    : localizedText("Reaped %@", {name});
    self->toast(text, ToastStyle::success, "trash");
}

void ProcessService::reapOrphans(std::vector<ProcessToken> processes) {
    if (processes.empty()) return;
    auto targets = held(processes);
    if (targets.empty()) return toastGone(std::nullopt);
    runReapOrphans(QPointer(this), std::move(targets));
}

QCoro::Task<> ProcessService::runReapOrphans(QPointer<ProcessService> self, std::vector<ProcessToken> targets) {
    auto freeMemoryGB = self->parts_.freeMemoryGB;
    auto grace = self->parts_.timings.quitGraceSeconds;
    auto pending = self->offMain_.run(QualityOfService::userInitiated, [freeMemoryGB, grace, targets] {
        MeasuredTermination out;
        double before = freeMemoryGB();
        for (const auto& target : targets) {
            if (!terminateProcessGroup(target, grace).ended.empty()) out.result.ended.push_back(target.pid);
        }
        out.freed.delta = freeMemoryGB() - before;
        return out;
    });
    auto measured = co_await pending;
    if (!self) co_return;
    const auto& reaped = measured.result.ended;
    auto orphans = self->parts_.process->orphans();
    std::erase_if(orphans, [&](const auto& o) { return contains(reaped, o.pid); });
    self->parts_.process->setOrphans(std::move(orphans));
    if (reaped.empty()) {
        self->toast(localizedText("Couldn't reap orphans — still running"), ToastStyle::error);
        co_return;
    }
    self->audit("reap-orphans",
                formatCountMessage("{count, plural, one {# agent orphan} other {# agent orphans}}",
                                   static_cast<std::int64_t>(reaped.size())),
                measured.freed.gb(), false);
    auto text = measured.freed.worthShowing()
                    ? localizedCount("{count, plural, one {Reaped # orphan · %@ freed} other {Reaped # orphans · %@ freed}}",
                                     howMany(reaped), {formatSizeGB(measured.freed.delta)})
                    : localizedCount("{count, plural, one {Reaped # orphan} other {Reaped # orphans}}", howMany(reaped));
    self->toast(text, ToastStyle::success, "trash");
}

void ProcessService::relaunchLastQuitHog() {
    const auto& hog = parts_.process->lastQuitHog();
    const auto& launch = parts_.process->lastQuitLaunch();
    if (!hog || !launch) return;
    runRelaunch(QPointer(this), *launch, hog->detail.value_or(hog->name));
}

QCoro::Task<> ProcessService::runRelaunch(QPointer<ProcessService> self, RelaunchRecipe recipe,
                                          std::string auditLabel) {
    auto audit = self->parts_.audit;
    auto delay = self->parts_.timings.relaunchRefreshDelay;
    auto pending = self->offMain_.run(QualityOfService::userInitiated, [recipe] {
        // Started exactly as it was: its own program and argument vector in
        // its own working folder, never through a shell; detached, so scans
        // see it like any program the user started.
        auto launched = launchDetached(recipe.executable, recipe.arguments, recipe.workingDirectory);
        if (launched) {
            noteRelaunched(*launched);
        } else {
            processLog().notice("relaunch did not start: {}", systemErrorText(launched.error()));
        }
        return true;
    });
    // False only when the service went before the launch began.
    const bool tried = co_await pending;
    if (!tried) co_return;
    if (audit) audit->record("relaunch", auditLabel, 0, false);
    if (!co_await pauseFor(self, delay)) co_return;
    if (self->parts_.refreshAfterQuit) self->parts_.refreshAfterQuit();
}

}  // namespace vantry

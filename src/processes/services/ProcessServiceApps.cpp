#include "processes/services/ProcessService.h"

#include "base/services/BackgroundLane.h"
#include "base/services/LocalizedText.h"
#include "model/AuditLog.h"
#include "model/services/MemoryState.h"
#include "processes/services/ProcessState.h"
#include "platform/CommandRunner.h"
#include "processes/SafeTermination.h"
#include "processes/services/CaptureSpeedReading.h"
#include "ui/ActReceipt.h"
#include "base/services/OwnedPause.h"

#include <QCoro/QCoroTimer>

#include <algorithm>

// Asking apps to quit, quitting with a receipt and closing a project: the
// acts on whole apps, split from the process service's other acts.

namespace vantry {

namespace {


std::int64_t countOf(std::size_t value) { return static_cast<std::int64_t>(value); }

bool holds(const std::vector<ProcessToken>& tokens, const ProcessToken& token) {
    return std::find(tokens.begin(), tokens.end(), token) != tokens.end();
}

}  // namespace

AppQuitSeams ProcessService::quitSeams() const {
    AppQuitSeams seams;
    seams.closeWindows = parts_.closeWindows;
    seams.openWindows = parts_.openWindows;
    return std::move(seams).filled();
}

void ProcessService::quitApp(std::string name, bool viaSignals, std::optional<std::string> bundlePath,
                             std::vector<ProcessToken> processes) {
    // Only the processes the caller showed, and only while the latest scan
    // still holds them; a copy started since is left alone.
    if (processes.empty()) {
        if (bundlePath && !viaSignals) toast(localizedText("Couldn't quit %@", {name}), ToastStyle::error);
        return;
    }
    processes = held(processes);
    if (processes.empty()) return toastGone(name);
    // Asked once and still open: a second quit is the stronger one.
    const bool askedBefore =
        std::any_of(processes.begin(), processes.end(), [&](const ProcessToken& token) { return holds(stillOpen_, token); }) &&
        std::all_of(processes.begin(), processes.end(), [&](const ProcessToken& token) {
            return holds(stillOpen_, token) || !isProcessAlive(token);
        });
    if (viaSignals || !bundlePath || askedBefore) {
        std::erase_if(stillOpen_, [&](const ProcessToken& token) { return holds(processes, token); });
        runQuitAppBySignals(QPointer(this), std::move(name), std::move(processes));
        return;
    }
    runAskAppToQuit(QPointer(this), std::move(name), std::move(processes));
}

QCoro::Task<> ProcessService::runAskAppToQuit(QPointer<ProcessService> self, std::string name,
                                              std::vector<ProcessToken> targets) {
    // Each copy is asked, then the process table and the window list are
    // read back: "Quit" is said only once it happened (decision 30).
    const AppQuitSeams seams = self->quitSeams();
    const auto limit = self->parts_.timings.quitReadBack;
    struct Asked {
        AppQuitAsk ask;
        AppQuitReading reading;
    };
    auto pending = self->offMain_.run(QualityOfService::userInitiated, [seams, targets, limit] {
        Asked out;
        out.ask = askToQuit(targets, seams);
        if (!out.ask.asked.empty()) out.reading = waitForQuit(out.ask, seams, limit);
        return out;
    });
    auto first = co_await pending;
    if (!self) co_return;
    if (first.ask.asked.empty()) {
        if (first.ask.refused.empty()) self->toastGone(name);
        else self->toast(localizedText("Couldn't quit %@", {name}), ToastStyle::error);
        co_return;
    }
    if (first.reading.settled()) {
        self->toast(localizedText("Quit %@", {name}), ToastStyle::success, "xmark.circle");
        co_return;
    }
    self->toast(localizedText("Asked %@ to quit", {name}), ToastStyle::success, "xmark.circle");
    const auto more = self->parts_.timings.quitFollowUp;
    auto following = self->offMain_.run(QualityOfService::userInitiated, [seams, ask = first.ask, more] { return waitForQuit(ask, seams, more); });
    auto after = co_await following;
    if (!self) co_return;
    if (after.settled()) {
        self->toast(localizedText("Quit %@", {name}), ToastStyle::success, "xmark.circle");
        co_return;
    }
    std::erase_if(self->stillOpen_, [](const ProcessToken& token) { return !isProcessAlive(token); });
    for (const auto& token : after.stillOpen) {
        if (!holds(self->stillOpen_, token)) self->stillOpen_.push_back(token);
    }
    self->toast(localizedText("%@ is still open, perhaps asking to save. Quit it again to end it without saving.", {name}),
                ToastStyle::info, "exclamationmark.triangle");
}

QCoro::Task<> ProcessService::runQuitAppBySignals(QPointer<ProcessService> self, std::string name,
                                                  std::vector<ProcessToken> targets) {
    auto grace = self->parts_.timings.quitGraceSeconds;
    auto pending = self->offMain_.run(QualityOfService::userInitiated, [grace, targets] { return terminatePids(targets, false, grace); });
    auto result = co_await pending;
    if (!self) co_return;
    if (result.stillRunning.empty()) {
        self->audit("quit", name, 0, false);
        self->toast(localizedText("Quit %@", {name}), ToastStyle::success, "xmark.circle");
    } else if (result.ended.empty()) {
        self->toast(localizedText("Couldn't quit %@ — still running", {name}), ToastStyle::error);
    } else {
        self->audit("quit", name, 0, false);
        self->toast(localizedText("Quit %@ · %lld still running", {name, std::to_string(result.stillRunning.size())}),
                    ToastStyle::info);
    }
}

// Close project.

void ProcessService::closeProject(std::string name, std::vector<ProcessToken> processes,
                                  std::optional<std::string> editor) {
    // What the latest scan no longer holds is not the project's any more.
    runCloseProject(QPointer(this), std::move(name), held(processes), std::move(editor));
}

QCoro::Task<> ProcessService::runCloseProject(QPointer<ProcessService> self, std::string name,
                                              std::vector<ProcessToken> targets, std::optional<std::string> editor) {
    // No editor here takes a request to close a project from outside: its
    // processes end, and the user closes the project in the editor.
    auto grace = self->parts_.timings.closeProjectGraceSeconds;
    auto pending = self->offMain_.run(QualityOfService::userInitiated,
                                      [grace, targets] { return terminatePids(targets, false, grace); });
    auto termination = co_await pending;
    if (!self) co_return;
    auto closed = termination.ended.size();
    if (closed >= 1) {
        self->toast(localizedCount("{count, plural, one {Closed # process for %@} other {Closed # processes for %@}}", countOf(closed), {name}), ToastStyle::success,
                    "checkmark.seal");
    } else if (!targets.empty()) {
        self->toast(localizedText("Couldn't close the processes of %@ — still running", {name}), ToastStyle::error);
    }
    if (editor) {
        self->toast(localizedText("Now close %@ in %@: Ctrl+Shift+W", {name, *editor}), ToastStyle::info, "keyboard");
        co_return;
    }
    if (targets.empty()) self->toast(localizedText("Nothing to close for %@ — already quiet", {name}), ToastStyle::info);
}

// Quit with receipt.

void ProcessService::quitWithReceipt(std::string name, std::optional<std::string> bundlePath,
                                     std::vector<ProcessToken> processes, std::optional<std::string> watchedPath) {
    if (processes.empty()) return;
    if (held(processes).empty()) return toastGone(name);
    auto before = parts_.memory ? captureSpeedReading(*parts_.memory, *parts_.process, watchedPath) : SpeedReading{};
    quitApp(name, false, std::move(bundlePath), std::move(processes));
    runQuitReceipt(QPointer(this), std::move(name), std::move(watchedPath), before);
}

QCoro::Task<> ProcessService::runQuitReceipt(QPointer<ProcessService> self, std::string name,
                                             std::optional<std::string> watchedPath, SpeedReading before) {
    if (!co_await pauseFor(self, self->parts_.timings.quitReceiptDelay)) co_return;
    if (!self->parts_.memory) co_return;
    auto after = captureSpeedReading(*self->parts_.memory, *self->parts_.process, watchedPath);
    std::optional<ActReceipt::Line> pageins;
    if (watchedPath) pageins = ActReceipt::pageInsLine(*watchedPath, before.pageinsPerSecond, after.pageinsPerSecond);
    auto receipt = ActReceipt::build(localizedText("Quit %@", {name}),
                                     {ActReceipt::freeMemoryLine(before.freeGB, after.freeGB),
                                      ActReceipt::shortOfMemoryLine(before.pressure, after.pressure), pageins});
    if (!receipt || !self->parts_.setReceipt) co_return;
    self->parts_.setReceipt(*receipt, BentoWidget::speed, std::chrono::system_clock::now());
}


}  // namespace vantry

#include "processes/services/AppQuitter.h"

#include "base/services/OwnedWork.h"
#include "processes/services/ProcessServiceParts.h"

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

namespace vantry {

namespace {


std::int64_t countOf(std::size_t value) { return static_cast<std::int64_t>(value); }

bool holds(const std::vector<ProcessToken>& tokens, const ProcessToken& token) {
    return std::find(tokens.begin(), tokens.end(), token) != tokens.end();
}

}  // namespace

void AppQuitter::toast(const std::string& text, ToastStyle style, std::optional<std::string> icon) const {
    reach_.toast(text, style, std::move(icon));
}

AppQuitSeams AppQuitter::quitSeams() const {
    AppQuitSeams seams;
    seams.closeWindows = reach_.parts.closeWindows;
    seams.openWindows = reach_.parts.openWindows;
    return std::move(seams).filled();
}

void AppQuitter::quitApp(std::string name, bool viaSignals, std::optional<std::string> bundlePath,
                         std::vector<ProcessToken> processes) {
    // Only the processes the caller showed, and only while the latest scan
    // still holds them; a copy started since is left alone.
    if (processes.empty()) {
        if (bundlePath && !viaSignals) toast(localizedText("Couldn't quit %@", {name}), ToastStyle::error);
        return;
    }
    processes = reach_.held(processes);
    if (processes.empty()) return reach_.toastGone(name);
    // Asked once and still open: a second quit is the stronger one.
    const bool askedBefore =
        std::any_of(processes.begin(), processes.end(), [&](const ProcessToken& token) { return holds(stillOpen_, token); }) &&
        std::all_of(processes.begin(), processes.end(), [&](const ProcessToken& token) {
            return holds(stillOpen_, token) || !isProcessAlive(token);
        });
    if (viaSignals || !bundlePath || askedBefore) {
        std::erase_if(stillOpen_, [&](const ProcessToken& token) { return holds(processes, token); });
        runQuitAppBySignals(std::move(name), std::move(processes));
        return;
    }
    runAskAppToQuit(std::move(name), std::move(processes));
}

QCoro::Task<> AppQuitter::runAskAppToQuit(std::string name, std::vector<ProcessToken> targets) {
    const QPointer<QObject> owner = reach_.owner;
    // Each copy is asked, then the process table and the window list are
    // read back: "Quit" is said only once it happened (decision 30).
    const AppQuitSeams seams = quitSeams();
    const auto limit = reach_.parts.timings.quitReadBack;
    struct Asked {
        AppQuitAsk ask;
        AppQuitReading reading;
    };
    auto pending = reach_.offMain.run(QualityOfService::userInitiated, [seams, targets, limit] {
        Asked out;
        out.ask = askToQuit(targets, seams);
        if (!out.ask.asked.empty()) out.reading = waitForQuit(out.ask, seams, limit);
        return out;
    });
    auto first = co_await pending;
    if (!owner) co_return;
    if (first.ask.asked.empty()) {
        if (first.ask.refused.empty()) reach_.toastGone(name);
        else toast(localizedText("Couldn't quit %@", {name}), ToastStyle::error);
        co_return;
    }
    if (first.reading.settled()) {
        toast(localizedText("Quit %@", {name}), ToastStyle::success, "xmark.circle");
        co_return;
    }
    toast(localizedText("Asked %@ to quit", {name}), ToastStyle::success, "xmark.circle");
    const auto more = reach_.parts.timings.quitFollowUp;
    auto following = reach_.offMain.run(QualityOfService::userInitiated, [seams, ask = first.ask, more] { return waitForQuit(ask, seams, more); });
    auto after = co_await following;
    if (!owner) co_return;
    if (after.settled()) {
        toast(localizedText("Quit %@", {name}), ToastStyle::success, "xmark.circle");
        co_return;
    }
    std::erase_if(stillOpen_, [](const ProcessToken& token) { return !isProcessAlive(token); });
    for (const auto& token : after.stillOpen) {
        if (!holds(stillOpen_, token)) stillOpen_.push_back(token);
    }
    toast(localizedText("%@ is still open, perhaps asking to save. Quit it again to end it without saving.", {name}),
                ToastStyle::info, "exclamationmark.triangle");
}

QCoro::Task<> AppQuitter::runQuitAppBySignals(std::string name, std::vector<ProcessToken> targets) {
    const QPointer<QObject> owner = reach_.owner;
    auto grace = reach_.parts.timings.quitGraceSeconds;
    auto pending = reach_.offMain.run(QualityOfService::userInitiated, [grace, targets] { return terminatePids(targets, false, grace); });
    auto result = co_await pending;
    if (!owner) co_return;
    if (result.stillRunning.empty()) {
        reach_.audit("quit", name, 0, false);
        toast(localizedText("Quit %@", {name}), ToastStyle::success, "xmark.circle");
    } else if (result.ended.empty()) {
        toast(localizedText("Couldn't quit %@ — still running", {name}), ToastStyle::error);
    } else {
        reach_.audit("quit", name, 0, false);
        toast(localizedText("Quit %@ · %lld still running", {name, std::to_string(result.stillRunning.size())}),
                    ToastStyle::info);
    }
}

// Close project.

void AppQuitter::closeProject(std::string name, std::vector<ProcessToken> processes,
                              std::optional<std::string> editor) {
    // What the latest scan no longer holds is not the project's any more.
    runCloseProject(std::move(name), reach_.held(processes), std::move(editor));
}

QCoro::Task<> AppQuitter::runCloseProject(std::string name, std::vector<ProcessToken> targets,
                                          std::optional<std::string> editor) {
    const QPointer<QObject> owner = reach_.owner;
    // No editor here takes a request to close a project from outside: its
    // processes end, and the user closes the project in the editor.
    auto grace = reach_.parts.timings.closeProjectGraceSeconds;
    auto pending = reach_.offMain.run(QualityOfService::userInitiated,
                                      [grace, targets] { return terminatePids(targets, false, grace); });
    auto termination = co_await pending;
    if (!owner) co_return;
    auto closed = termination.ended.size();
    if (closed >= 1) {
        toast(localizedCount("{count, plural, one {Closed # process for %@} other {Closed # processes for %@}}", countOf(closed), {name}), ToastStyle::success,
                    "checkmark.seal");
    } else if (!targets.empty()) {
        toast(localizedText("Couldn't close the processes of %@ — still running", {name}), ToastStyle::error);
    }
    if (editor) {
        toast(localizedText("Now close %@ in %@: Ctrl+Shift+W", {name, *editor}), ToastStyle::info, "keyboard");
        co_return;
    }
    if (targets.empty()) toast(localizedText("Nothing to close for %@ — already quiet", {name}), ToastStyle::info);
}

// Quit with receipt.

void AppQuitter::quitWithReceipt(std::string name, std::optional<std::string> bundlePath,
                                 std::vector<ProcessToken> processes, std::optional<std::string> watchedPath) {
    if (processes.empty()) return;
    if (reach_.held(processes).empty()) return reach_.toastGone(name);
    auto before = reach_.parts.memory ? captureSpeedReading(*reach_.parts.memory, *reach_.parts.process, watchedPath)
                                      : SpeedReading{};
    quitApp(name, false, std::move(bundlePath), std::move(processes));
    runQuitReceipt(std::move(name), std::move(watchedPath), before);
}

QCoro::Task<> AppQuitter::runQuitReceipt(std::string name, std::optional<std::string> watchedPath,
                                          SpeedReading before) {
    const QPointer<QObject> owner = reach_.owner;
    if (!co_await pauseFor(owner, reach_.parts.timings.quitReceiptDelay)) co_return;
    if (!reach_.parts.memory) co_return;
    auto after = captureSpeedReading(*reach_.parts.memory, *reach_.parts.process, watchedPath);
    std::optional<ActReceipt::Line> pageins;
    if (watchedPath) pageins = ActReceipt::pageInsLine(*watchedPath, before.pageinsPerSecond, after.pageinsPerSecond);
    auto receipt = ActReceipt::build(localizedText("Quit %@", {name}),
                                     {ActReceipt::freeMemoryLine(before.freeGB, after.freeGB),
                                      ActReceipt::shortOfMemoryLine(before.pressure, after.pressure), pageins});
    if (!receipt || !reach_.parts.setReceipt) co_return;
    reach_.parts.setReceipt(*receipt, BentoWidget::speed, std::chrono::system_clock::now());
}


}  // namespace vantry

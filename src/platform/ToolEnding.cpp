#include "platform/ToolEnding.h"

#include "base/Text.h"

#include <signal.h>

#include <algorithm>
#include <cctype>

namespace vantry {

namespace {

std::string lowered(std::string_view text) {
    std::string low(text);
    std::transform(low.begin(), low.end(), low.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return low;
}

bool has(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

bool isWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// "lock", "locked", "locking" as a word of their own ("block" is not one).
bool namesALock(std::string_view low) {
    for (std::size_t at = low.find("lock"); at != std::string_view::npos; at = low.find("lock", at + 1)) {
        if (at > 0 && isWordChar(low[at - 1])) continue;
        std::string_view rest = low.substr(at + 4);
        std::size_t tail = 0;
        if (rest.starts_with("ed")) tail = 2;
        else if (rest.starts_with("ing")) tail = 3;
        else if (rest.starts_with("s")) tail = 1;
        if (tail < rest.size() && isWordChar(rest[tail]) && rest[tail] != '-') continue;
        return true;
    }
    return false;
}

// Both streams, lowered: apt writes its "E:" lines to the error stream, but
// a merged run or a stand-in may not.
std::string writtenLowered(const ShellResult& result) { return lowered(result.err + "\n" + result.out); }

bool saysNothingToDo(ToolFamily family, const ShellResult& result) {
    const std::string low = writtenLowered(result);
    switch (family) {
        case ToolFamily::packages:
            return result.exit == 0 && (has(low, "is not installed, so not removed") ||
                                        (has(low, "ignoring request to remove") && has(low, "which isn't installed")));
        case ToolFamily::flatpak: return result.exit != 0 && has(low, "not installed");
        case ToolFamily::snap: return has(low, "is not installed");
        default: return false;
    }
}

bool saysNotPermitted(const std::string& low) {
    return has(low, "permission denied") || has(low, "operation not permitted") || has(low, "access denied") ||
           has(low, "not authorized") || has(low, "is not writable") || has(low, "not writable") ||
           has(low, "do not have permission");
}

std::string missingName(const ToolStep& step) {
    if (!step.missingPhrase.empty()) return step.missingPhrase;
    return step.tool.empty() ? std::string("the tool") : step.tool;
}

Outcome missingTool(const ToolStep& step, std::string detail) {
    Outcome outcome = Outcome::missing(missingName(step), std::move(detail));
    outcome.tool = step.tool;
    return outcome;
}

bool changedNothingAt(const ToolStep& step) { return !step.changes; }

// pkexec's own answers, for a run that did not get past it.
std::optional<Outcome> promptAnswer(const ToolStep& step, const ShellResult& result, const std::string& detail) {
    // pkexec complains on its error stream; words on the other are not its.
    const std::string low = lowered(result.err);
    auto atPrompt = [](Outcome outcome) {
        outcome.atPrompt = true;
        outcome.changedNothing = true;
        return outcome;
    };
    if (result.exit == 126) return atPrompt(Outcome::refusedBy(Refusal::dismissed, detail));
    if (result.exit == 127) {
        // No agent to ask through: none running, none it could make on a
        // terminal, or no polkit to ask at all.
        if (has(low, "error getting authority") || has(low, "no authentication agent") ||
            has(low, "error creating textual authentication agent") || has(low, "error checking for authorization"))
            return atPrompt(Outcome::refusedBy(Refusal::noWayToAsk, detail));
        if (has(low, "cannot run program") || has(low, "no such file")) return missingTool(step, detail);
        return atPrompt(Outcome::refusedBy(Refusal::notPermitted, detail));
    }
    // Any other exit is the program's: pkexec gives only 126 and 127 of its own.
    return std::nullopt;
}

}  // namespace

bool passedThePrompt(const ShellResult& result) { return !trimmedView(result.out, " \t\r\n").empty(); }

namespace {

// dpkg's and apt's words for a lock another process holds, whichever tool
// passed them on.
bool saysPackageLock(const std::string& low) {
    return has(low, "could not get lock") || has(low, "unable to acquire the dpkg frontend lock") ||
           has(low, "unable to lock") || has(low, "locked by another process") ||
           has(low, "is another process using it");
}

// A lock file the tool could not open or make (missing, on a read-only
// disk): no one holds it.
bool saysLockUnopened(const std::string& low) {
    return has(low, "could not open lock file") || has(low, "unable to open/create") ||
           has(low, "not using locking for read only");
}

}  // namespace

bool saysBusy(ToolFamily family, const ShellResult& result) {
    if (result.exit == 0) return false;
    const std::string low = writtenLowered(result);
    // A lock it may not open at all is no one else's: it was not run as
    // root, or the file is not there to lock.
    if (has(low, "are you root") || saysNotPermitted(low) || saysLockUnopened(low)) return false;
    if (saysPackageLock(low)) return true;
    switch (family) {
        case ToolFamily::packages:
            // dpkg's exit 2 and apt's exit 100 name a lock in their own words.
            return (result.exit == 2 || result.exit == 100) && namesALock(low);
        case ToolFamily::flatpak: return namesALock(low) || has(low, "already running");
        case ToolFamily::snap:
            return has(low, "change in progress") || has(low, "changes in progress") || namesALock(low);
        default: return false;
    }
}

std::optional<int> signalOfShellExit(int exit) {
    for (int number : {SIGHUP, SIGINT, SIGQUIT, SIGKILL, SIGTERM}) {
        if (exit == 128 + number) return number;
    }
    return std::nullopt;
}

std::string printedText(const ShellResult& result) {
    constexpr std::size_t kMost = 4000;
    std::string_view text = trimmedView(result.err, " \t\r\n");
    if (text.empty()) text = trimmedView(result.out, " \t\r\n");
    return std::string(text.substr(0, kMost));
}

std::string lastToolLine(const ShellResult& result) {
    std::string_view text = trimmedView(result.err, " \t\r\n");
    if (text.empty()) text = trimmedView(result.out, " \t\r\n");
    if (auto newline = text.rfind('\n'); newline != std::string_view::npos) text = text.substr(newline + 1);
    return std::string(trimmedView(text, " \t\r"));
}

Outcome classifyEnding(const ToolStep& step, const ShellResult& result) {
    const std::string detail = printedText(result);
    const bool atPrompt = step.behindPrompt && !passedThePrompt(result);

    // Nothing was started: the prompt, or the tool itself, is not here.
    if (result.exit == -1) {
        if (step.behindPrompt) {
            ToolStep prompt;
            prompt.tool = "pkexec";
            prompt.missingPhrase = "the administrator prompt (pkexec)";
            Outcome outcome = missingTool(prompt, detail);
            outcome.atPrompt = true;
            return outcome;
        }
        return missingTool(step, detail);
    }
    const bool timedOut = result.timedOut || (result.exit == -2 && result.err.starts_with("timed out"));
    if (timedOut) {
        Outcome outcome =
            Outcome::ranOutOfTime(atPrompt ? std::string() : step.tool, atPrompt ? std::string() : step.doing,
                                  step.limitSeconds.value_or(0), atPrompt || changedNothingAt(step), detail);
        outcome.atPrompt = atPrompt;
        return outcome;
    }
    const bool signalled = result.signal != 0 || result.exit == -2 || signalOfShellExit(result.exit).has_value();
    if (signalled) {
        if (atPrompt) return Outcome::closedAtPrompt(detail);
        return Outcome::stoppedTool(step.tool, step.doing, changedNothingAt(step), detail);
    }
    if (saysBusy(step.family, result)) {
        const bool install = step.family == ToolFamily::packages || step.family == ToolFamily::flatpak ||
                             step.family == ToolFamily::snap || saysPackageLock(writtenLowered(result));
        return Outcome::busyWith(install ? "another install" : "another " + step.tool + " task", step.tool, detail);
    }
    if (atPrompt) {
        if (auto answer = promptAnswer(step, result, detail)) return *answer;
    }
    if (step.changes && saysNothingToDo(step.family, result)) {
        Outcome outcome = Outcome::nothing();
        outcome.detail = detail;
        return outcome;
    }
    if (result.exit == 0) return Outcome::succeeded();

    const std::string low = writtenLowered(result);
    if (step.family == ToolFamily::sound &&
        (has(low, "connection failure") || has(low, "connection refused") || has(low, "pa_context_connect") ||
         has(low, "connection terminated"))) {
        Outcome outcome = Outcome::missing("the sound server", detail);
        outcome.tool = step.tool;
        return outcome;
    }
    if (step.family == ToolFamily::settings && (has(low, "no such schema") || has(low, "no such key"))) {
        Outcome outcome = Outcome::missing("that setting", detail);
        outcome.tool = step.tool;
        return outcome;
    }
    if (step.family == ToolFamily::units) {
        if (has(low, "interactive authentication required")) return Outcome::refusedBy(Refusal::noWayToAsk, detail);
        // No manager answered on its bus: the session's for a user's
        // switch, the system's behind the prompt.
        if (has(low, "failed to connect to bus") || has(low, "failed to connect to user scope bus") ||
            has(low, "not been booted with systemd")) {
            Outcome outcome = Outcome::missing(
                step.behindPrompt ? "the system's service manager" : "the session's service manager", detail);
            outcome.tool = step.tool;
            return outcome;
        }
        if (has(low, "not found") || has(low, "does not exist") || has(low, "not loaded")) {
            Outcome outcome = Outcome::missing("that unit", detail);
            outcome.tool = step.tool;
            return outcome;
        }
    }
    // A shell that could not find the program it was given.
    if (!step.behindPrompt && result.exit == 127 && (has(low, "not found") || has(low, "no such file"))) {
        return missingTool(step, detail);
    }
    if (saysNotPermitted(low)) return Outcome::refusedBy(Refusal::notPermitted, detail);
    return Outcome::failedStep(step.tool, step.doing, changedNothingAt(step), detail);
}

StepRun runStep(CommandRunner& runner, const ToolStep& step, const std::string& program,
                const std::vector<std::string>& arguments, const std::string& prompt) {
    StepRun run;
    if (step.behindPrompt) {
        std::vector<std::string> behind{program};
        behind.insert(behind.end(), arguments.begin(), arguments.end());
        run.result = runner(prompt, behind, step.limitSeconds);
    } else {
        run.result = runner(program, arguments, step.limitSeconds);
    }
    run.outcome = classifyEnding(step, run.result);
    return run;
}

std::string waitingSentence(const ToolStep& step) {
    const std::string tool = step.tool.empty() ? std::string("the tool") : step.tool;
    const std::string waited = tool + (step.doing.empty() ? std::string() : " to " + step.doing);
    // Behind the prompt the person answering it comes first; which of the
    // two it is now cannot be seen from here.
    if (step.behindPrompt) return "Waiting for the administrator prompt, then for " + waited + "\u2026";
    return "Waiting for " + waited + "\u2026";
}

}  // namespace vantry

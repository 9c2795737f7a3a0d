#include "apps/StartupSwitching.h"

#include "apps/SessionStartupItems.h"
#include "platform/SystemdUnitFiles.h"
#include "privileged/PrivilegedLaunchd.h"
#include "processes/CommandPresence.h"

namespace vantry::StartupSwitching {

namespace {

constexpr double kSwitchSeconds = 120;
// What a switch behind the prompt answers when the prompt is there and
// systemctl is not.
constexpr const char* kBehindThePromptNotFound = "systemctl: not found";
constexpr std::string_view kOwnLabel = PrivilegedLaunchd::kOwnLabel;

bool isOwn(std::string_view label) {
    return label == kOwnLabel || (label.starts_with(kOwnLabel) && label[kOwnLabel.size()] == '.');
}

}  // namespace

bool accepts(const StartupItem& item) {
    if (!PrivilegedLaunchd::isValidLabel(item.label) || isOwn(item.label)) return false;
    if (SessionStartupItems::isSystemdUnit(item) && SystemdUnitFiles::isShippedBySystem(item.path)) return false;
    return true;
}

Route route(const StartupItem& item) {
    return item.kind == StartupItem::Kind::daemon && SessionStartupItems::isSystemdUnit(item) ? Route::adminPrompt
                                                                                              : Route::userShell;
}

const char* verb(bool enable) { return enable ? "enable" : "disable"; }

std::vector<std::vector<std::string>> commands(const StartupItem& item, bool enable, Route route,
                                               const std::string& systemctl, const std::string& pkexec) {
    // A launchd property list: nothing on this system switches it.
    if (!SessionStartupItems::isSystemdUnit(item)) return {};
    const bool asRoot = route == Route::adminPrompt;
    std::vector<std::string> line;
    if (asRoot) line.push_back(pkexec);
    line.push_back(systemctl);
    if (!asRoot) line.push_back("--user");
    line.insert(line.end(), {verb(enable), "--now", "--", item.label});
    return {std::move(line)};
}

ShellResult run(CommandRunner& runner, const StartupItem& item, bool enable, Route route) {
    if (!SessionStartupItems::isSystemdUnit(item)) return ShellResult{"", "No service manager here switches this item.", -1};
    const bool asRoot = route == Route::adminPrompt;
    const std::string systemctl = asRoot ? locateSystemCommand(runner, "systemctl") : locateCommand(runner, "systemctl");
    const std::string pkexec = asRoot ? locateSystemCommand(runner, "pkexec") : std::string();
    ShellResult result{"", "", -1};
    for (const auto& line : commands(item, enable, route, systemctl, pkexec)) {
        // The program, and behind the prompt the program it runs, must have
        // been found; which was not is said apart.
        if (!line.front().starts_with('/')) {
            result = ShellResult{"", "not found", -1};
            continue;
        }
        if (asRoot && !line[1].starts_with('/')) {
            result = ShellResult{"", kBehindThePromptNotFound, -1};
            continue;
        }
        result = runner(line.front(), std::vector<std::string>(line.begin() + 1, line.end()),
                        runLimit(line.front(), kSwitchSeconds));
    }
    return result;
}

ToolStep switchStep(const StartupItem& item, bool enable, Route route) {
    ToolStep step;
    const bool unit = SessionStartupItems::isSystemdUnit(item);
    // A property list has no service manager here: the ending names what is
    // missing, never another system's tool.
    step.tool = unit ? "systemctl" : "";
    if (!unit) step.missingPhrase = "a service manager that switches this item";
    step.doing = (enable ? "turn on " : "turn off ") + item.label;
    step.family = unit ? ToolFamily::units : ToolFamily::generic;
    step.changes = true;
    step.behindPrompt = route == Route::adminPrompt;
    step.limitSeconds = step.behindPrompt ? std::nullopt : std::optional<double>(kSwitchSeconds);
    return step;
}

Outcome ending(const StartupItem& item, bool enable, Route route, const ShellResult& result) {
    ToolStep step = switchStep(item, enable, route);
    // The prompt was there; systemctl, which it was to run, was not.
    if (result.exit == -1 && result.err == kBehindThePromptNotFound) step.behindPrompt = false;
    return classifyEnding(step, result);
}

Outcome endingReadBack(const StartupItem& item, bool enable, Route route, const ShellResult& result,
                       std::optional<bool> after) {
    if (after && *after == enable) return Outcome::succeeded();
    Outcome ended = ending(item, enable, route, result);
    if (after && (ended.isDone() || ended.isNothing())) {
        const ToolStep step = switchStep(item, enable, route);
        return Outcome::failedStep(step.tool, step.doing, true,
                                   std::string("read back ") + (*after ? "on" : "off") + " after the switch");
    }
    return ended;
}

std::optional<std::string> fixedStateSentence(const StartupItem& item, bool enable, Route route) {
    const std::string& state = item.state;
    if (!SessionStartupItems::isSystemdUnit(item) || !SystemdUnitFiles::isFixedState(state)) return std::nullopt;
    if (SystemdUnitFiles::startsInState(state) == enable) return std::nullopt;
    const std::string command =
        std::string(route == Route::adminPrompt ? "sudo systemctl " : "systemctl --user ");
    const std::string& unit = item.label;
    const std::string turn = enable ? "turn it on" : "turn it off";
    if (state.starts_with("masked")) {
        return unit + " is masked, so systemctl can't " + turn + "; \u201C" + command + "unmask " + unit +
               "\u201D releases it.";
    }
    if (state == "static") {
        return unit + " is static: it has no [Install] section, so it runs whenever another unit needs it and "
                      "systemctl can't " + turn + "; \u201C" + command + "mask " + unit + "\u201D stops it for good.";
    }
    if (state == "generated") {
        return unit + " is generated from the system's configuration at boot, so systemctl can't " + turn + ".";
    }
    if (state == "indirect") {
        return unit + " is indirect: another unit starts it, so systemctl can't " + turn + " on its own.";
    }
    return unit + " is linked into place from outside the unit folders, so systemctl can't " + turn + ".";
}

OutcomeAct switchAct(bool enable) {
    return enable ? OutcomeAct{"turn it on", "switched"} : OutcomeAct{"turn it off", "switched"};
}

}  // namespace vantry::StartupSwitching

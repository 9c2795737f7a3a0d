#include "apps/StartupSwitching.h"

#include "apps/SessionStartupItems.h"
#include "platform/SystemdUnitFiles.h"
#include "privileged/PrivilegedLaunchd.h"
#include "processes/CommandPresence.h"

namespace vantry::StartupSwitching {

namespace {

constexpr double kSwitchSeconds = 120;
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

Route route(const StartupItem& item, bool helperReachable) {
    if (item.kind != StartupItem::Kind::daemon) return Route::userShell;
    if (SessionStartupItems::isSystemdUnit(item)) return Route::adminPrompt;
    return helperReachable ? Route::helper : Route::adminPrompt;
}

const char* verb(bool enable) { return enable ? "enable" : "disable"; }

std::vector<std::vector<std::string>> commands(const StartupItem& item, bool enable, Route route, uid_t uid,
                                               const std::string& systemctl, const std::string& pkexec) {
    const bool asRoot = route == Route::adminPrompt;
    std::vector<std::string> prefix;
    if (asRoot) prefix.push_back(pkexec);
    auto command = [&](std::vector<std::string> arguments) {
        std::vector<std::string> line = prefix;
        line.insert(line.end(), arguments.begin(), arguments.end());
        return line;
    };

    if (SessionStartupItems::isSystemdUnit(item)) {
        std::vector<std::string> arguments{systemctl};
        if (!asRoot) arguments.push_back("--user");
        arguments.insert(arguments.end(), {verb(enable), "--now", "--", item.label});
        return {command(std::move(arguments))};
    }
    const std::string domain = asRoot ? "system" : "gui/" + std::to_string(uid);
    const std::string target = domain + "/" + item.label;
    std::vector<std::vector<std::string>> lines{command({kLaunchctl, verb(enable), target})};
    if (enable) {
        lines.push_back(command({kLaunchctl, "bootstrap", domain, item.path}));
    } else {
        lines.push_back(command({kLaunchctl, "bootout", target}));
    }
    return lines;
}

ShellResult run(CommandRunner& runner, const StartupItem& item, bool enable, Route route, uid_t uid) {
    std::string systemctl;
    std::string pkexec;
    const bool asRoot = route == Route::adminPrompt;
    if (SessionStartupItems::isSystemdUnit(item)) {
        systemctl = asRoot ? locateSystemCommand(runner, "systemctl") : locateCommand(runner, "systemctl");
    }
    if (asRoot) pkexec = locateSystemCommand(runner, "pkexec");
    ShellResult result{"", "", -1};
    for (const auto& line : commands(item, enable, route, uid, systemctl, pkexec)) {
        // The program, and behind the prompt the program it runs, must have been found.
        const bool found = line.front().starts_with('/') && (route != Route::adminPrompt || line[1].starts_with('/'));
        if (!found) {
            result = ShellResult{"", "not found", -1};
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
    step.tool = unit ? "systemctl" : "launchctl";
    step.doing = (enable ? "turn on " : "turn off ") + item.label;
    step.family = unit ? ToolFamily::units : ToolFamily::generic;
    step.changes = true;
    step.behindPrompt = route == Route::adminPrompt;
    step.limitSeconds = step.behindPrompt ? std::nullopt : std::optional<double>(kSwitchSeconds);
    return step;
}

Outcome ending(const StartupItem& item, bool enable, Route route, const ShellResult& result) {
    return classifyEnding(switchStep(item, enable, route), result);
}

OutcomeAct switchAct(bool enable) {
    return enable ? OutcomeAct{"turn it on", "switched"} : OutcomeAct{"turn it off", "switched"};
}

}  // namespace vantry::StartupSwitching

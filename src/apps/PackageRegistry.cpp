#include "apps/PackageRegistry.h"

#include "apps/DebianPackageState.h"

#include "base/Text.h"
#include "platform/AreaLogs.h"
#include "platform/Log.h"
#include "processes/CommandPresence.h"

#include <unistd.h>

#include <future>
#include <optional>

namespace vantry {

namespace {

bool isNameCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
           c == '+' || c == '_';
}

bool isPlainName(std::string_view name) {
    if (name.empty()) return false;
    for (char c : name) {
        if (!isNameCharacter(c)) return false;
    }
    return true;
}

// The tool's output, or nothing when it is absent (empty output) or failed.
struct Answer {
    bool present = false;
    bool answered = false;
    std::string out;
};

// A tool given by path is there when that file may be run; one given by
// name is looked for on the runner's search path (no process is started).
std::string locate(const std::string& tool) {
    if (!tool.starts_with('/')) return findCommand(tool);
    return ::access(tool.c_str(), X_OK) == 0 ? tool : std::string();
}

Answer ask(CommandRunner& runner, const std::string& tool, const std::vector<std::string>& arguments) {
    Answer answer;
    const std::string located = locate(tool);
    if (located.empty()) return answer;
    answer.present = true;
    ShellResult result = runner(located, arguments, PackageRegistry::kToolSeconds);
    if (result.exit != 0) {
        if (result.exit == -1 && toolIsAbsent(located, result)) {
            answer.present = false;
            return answer;
        }
        std::string_view last = trimmedView(result.err);
        if (auto newline = last.rfind('\n'); newline != std::string_view::npos) last = last.substr(newline + 1);
        leftoversLog().error("{} failed with {}: {} — the installed register is incomplete", tool, result.exit, last);
        return answer;
    }
    answer.answered = true;
    answer.out = std::move(result.out);
    return answer;
}

}  // namespace

const std::vector<std::string>& PackageRegistry::debianArguments() {
    static const std::vector<std::string> arguments{"-W", "-f", "${db:Status-Abbrev} ${Package}\\n"};
    return arguments;
}

const std::vector<std::string>& PackageRegistry::flatpakArguments() {
    static const std::vector<std::string> arguments{"list", "--app", "--columns=application"};
    return arguments;
}

const std::vector<std::string>& PackageRegistry::snapArguments() {
    static const std::vector<std::string> arguments{"list"};
    return arguments;
}

std::vector<PackageRegistry::DebianState> PackageRegistry::parseDebianStates(std::string_view output) {
    std::vector<DebianState> states;
    for (auto line : splitLines(output)) {
        if (line.size() < 5 || line[3] != ' ') continue;
        const std::string_view flags = line.substr(0, 3);
        if (std::string_view("uihrp").find(flags[0]) == std::string_view::npos) continue;
        if (!debianStateOfLetter(flags[1])) continue;
        const std::string_view name = trimmedView(line.substr(4));
        if (!isPlainName(name)) continue;
        states.push_back({std::string(name), flags[1]});
    }
    return states;
}

std::vector<std::string> PackageRegistry::parseFlatpakList(std::string_view output) {
    std::vector<std::string> ids;
    for (auto line : splitLines(output)) {
        const std::string_view id = trimmedView(line);
        if (isPlainName(id) && id.find('.') != std::string_view::npos) ids.emplace_back(id);
    }
    return ids;
}

std::vector<std::string> PackageRegistry::parseSnapList(std::string_view output) {
    std::vector<std::string> names;
    bool header = true;
    for (auto line : splitLines(output)) {
        const std::string_view trimmedLine = trimmedView(line);
        if (trimmedLine.empty()) continue;
        const std::string_view first = trimmedLine.substr(0, trimmedLine.find_first_of(" \t"));
        if (header) {
            header = false;
            if (first == "Name") continue;
        }
        if (isPlainName(first)) names.emplace_back(first);
    }
    return names;
}

PackageRegistry PackageRegistry::read(CommandRunner& runner, const Tools& tools) {
    auto debian = std::async(std::launch::async, [&] { return ask(runner, tools.dpkgQuery, debianArguments()); });
    auto flatpak = std::async(std::launch::async, [&] { return ask(runner, tools.flatpak, flatpakArguments()); });
    Answer snap = ask(runner, tools.snap, snapArguments());
    PackageRegistry registry;
    auto take = [&](const std::string& tool, const Answer& answer) {
        if (answer.present && !answer.answered) registry.failedTools.push_back(tool);
        return answer.answered;
    };
    const Answer debianAnswer = debian.get();
    if (take(tools.dpkgQuery, debianAnswer)) {
        for (auto& state : parseDebianStates(debianAnswer.out)) {
            switch (debianStateOfLetter(state.state).value_or(DebianPackageState::notInstalled)) {
                case DebianPackageState::configFiles: registry.debianConfigOnly.push_back(std::move(state.package)); break;
                // One dpkg did not finish with still owns what is left of it.
                case DebianPackageState::installed:
                case DebianPackageState::unfinished: registry.debianInstalled.push_back(std::move(state.package)); break;
                case DebianPackageState::notInstalled: break;
            }
        }
    }
    const Answer flatpakAnswer = flatpak.get();
    registry.flatpaksListed = take(tools.flatpak, flatpakAnswer);
    if (registry.flatpaksListed) registry.flatpaks = parseFlatpakList(flatpakAnswer.out);
    registry.snapsListed = take(tools.snap, snap);
    if (registry.snapsListed) registry.snaps = parseSnapList(snap.out);
    return registry;
}

}  // namespace vantry

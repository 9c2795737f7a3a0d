#include "apps/LoginItems.h"

#include "base/Text.h"
#include "base/TextCase.h"
#include "platform/AutostartEntries.h"

#include <algorithm>
#include <set>
#include <sstream>

namespace vantry::AppsScanner {

namespace {

constexpr std::string_view kSeparator = "|||";

}  // namespace

const std::string& loginItemsScript() {
    static const std::string script =
        "tell application \"System Events\"\n"
        "set t to \"\"\n"
        "repeat with li in login items\n"
        "set p to \"\"\n"
        "try\n"
        "set p to path of li\n"
        "end try\n"
        "set t to t & name of li & \"|||\" & p & linefeed\n"
        "end repeat\n"
        "end tell\n"
        "return t";
    return script;
}

AppleEventsResult runAppleScript(CommandRunner& runner, const std::string& script) {
    ShellResult result = runner("/usr/bin/osascript", {"-e", script}, 120.0);
    return {trimmed(result.out), AppleEventsOutcome::classify(result.exit, result.err)};
}

std::vector<LoginItem> parseLoginItemLines(const std::string& output) {
    std::vector<LoginItem> items;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        if (line.empty()) continue;
        const auto first = line.find(kSeparator);
        std::string name = trimmed(line.substr(0, first), " \t");
        std::string path;
        if (first != std::string::npos) {
            const auto second = line.find(kSeparator, first + kSeparator.size());
            const auto start = first + kSeparator.size();
            path = trimmed(line.substr(start, second == std::string::npos ? std::string::npos : second - start), " \t");
        }
        if (name.empty()) continue;
        LoginItem item;
        item.id = path.empty() ? name : path;
        item.name = std::move(name);
        item.path = std::move(path);
        item.enabled = true;
        items.push_back(std::move(item));
    }
    return items;
}

LoginItemScan listLoginItems(CommandRunner& runner, const DesktopApplications::Folders& folders) {
    AppleEventsResult run = runAppleScript(runner, loginItemsScript());
    std::vector<LoginItem> candidates = parseLoginItemLines(run.out);
    for (auto& entry : AutostartEntries::list(folders)) candidates.push_back(std::move(entry));

    LoginItemScan scan;
    scan.outcome = run.outcome;
    std::set<std::string> seen;
    for (auto& item : candidates) {
        if (!seen.insert(lowercased(item.name)).second) continue;
        scan.items.push_back(std::move(item));
    }
    std::stable_sort(scan.items.begin(), scan.items.end(),
                     [](const LoginItem& a, const LoginItem& b) { return lowercased(a.name) < lowercased(b.name); });
    return scan;
}

}  // namespace vantry::AppsScanner

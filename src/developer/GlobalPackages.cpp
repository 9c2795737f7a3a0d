/*
 * Asks each JavaScript package manager for its global packages and newer versions, and turns the
 * answers into one list and one map. Each manager is located first, run through `ask`, and its
 * output handed to a reader that appends to a container shared by all of them. The readers skip
 * what they cannot interpret, so one manager's bad answer leaves the others' results in place. The
 * order in which the managers are asked matters: it settles ties in the list and overrides in the
 * version map.
 */
#include "developer/GlobalPackages.h"

#include "base/TextCase.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <set>

namespace vantry::GlobalPackages {

namespace {

constexpr double kListingSeconds = 120;

void removeAll(std::string& text, std::string_view piece) {
    // Searches from the start after each erase, so a piece formed by joining the two sides is
    // removed as well. `piece` must not be empty: it would be found at 0 forever.
    for (auto at = text.find(piece); at != std::string::npos; at = text.find(piece)) text.erase(at, piece.size());
}

GlobalPackage made(const std::string& manager, std::string name, std::string version) {
    GlobalPackage package;
    package.id = manager + ":" + name;
    package.manager = manager;
    package.version = std::move(version);
    // Must run before the name is moved into the package below. When no uninstall command comes
    // back, both uninstall fields keep their defaults.
    if (auto command = ToolCommands::globalUninstall(manager, name)) {
        package.uninstall = command->text;
        package.uninstallArguments = command->arguments;
    }
    package.name = std::move(name);
    return package;
}

std::string ask(CommandRunner& runner, const std::string& program, const std::vector<std::string>& arguments) {
    // The exit status is left aside on purpose of the result: `npm outdated` exits with 1 when
    // something is outdated, and its JSON is still wanted.
    return runner.runToRead(program, arguments, kListingSeconds).out;
}

}  // namespace

void readJSON(const std::string& output, const std::string& manager, std::vector<GlobalPackage>& into) {
    static const std::set<std::string> kLeftOut{"npm", "corepack", "pnpm"};
    // The `false` turns exceptions off: text that is not JSON, including empty output, comes back
    // as a discarded value instead.
    auto parsed = nlohmann::json::parse(output, nullptr, false);
    if (parsed.is_discarded()) return;
    const nlohmann::json* top = &parsed;
    if (parsed.is_array()) {
        if (parsed.empty()) return;
        top = &parsed.front();
    }
    if (!top->is_object()) return;
    auto dependencies = top->find("dependencies");
    if (dependencies == top->end() || !dependencies->is_object()) return;
    for (auto member = dependencies->begin(); member != dependencies->end(); ++member) {
        if (kLeftOut.contains(member.key())) continue;
        std::string version;
        // A member that is no object, or has no text version, is still listed, with an empty
        // version.
        if (member->is_object()) {
            auto found = member->find("version");
            if (found != member->end() && found->is_string()) version = found->get<std::string>();
        }
        into.push_back(made(manager, member.key(), std::move(version)));
    }
}

void readYarn(const std::string& output, std::vector<GlobalPackage>& into) {
    for (const auto& line : nonEmptyLines(output)) {
        const auto open = line.find('"');
        if (open == std::string::npos) continue;
        const auto close = line.find('"', open + 1);
        if (close == std::string::npos) continue;
        const std::string text = line.substr(open + 1, close - open - 1);
        const auto at = text.rfind('@');
        if (at == std::string::npos || at == 0) continue;
        into.push_back(made("yarn", text.substr(0, at), text.substr(at + 1)));
    }
}

void readBun(const std::string& output, std::vector<GlobalPackage>& into) {
    for (const auto& raw : nonEmptyLines(output)) {
        const std::string line(trimmedHorizontally(raw));
        const auto at = line.rfind('@');
        // A line starting with "/" is a folder path rather than a package, and it may contain an
        // "@" of its own.
        if (at == std::string::npos || at == 0 || line.starts_with('/')) continue;
        std::string name = line.substr(0, at);
        removeAll(name, "\u251C\u2500\u2500 ");
        removeAll(name, "\u2514\u2500\u2500 ");
        if (name.empty()) continue;  // only the drawing stood before the "@"
        into.push_back(made("bun", std::move(name), line.substr(at + 1)));
    }
}

void sort(std::vector<GlobalPackage>& packages) {
    std::stable_sort(packages.begin(), packages.end(), [](const GlobalPackage& a, const GlobalPackage& b) {
        return lowercased(a.name) < lowercased(b.name);
    });
}

std::vector<GlobalPackage> list(CommandRunner& runner, const LocateTool& locate) {
    std::vector<GlobalPackage> packages;
    // This order, then yarn and bun, is what the stable sort at the end keeps for equal names.
    for (const char* manager : {"npm", "pnpm"}) {
        const std::string program = locate(manager);
        if (program.empty()) continue;
        readJSON(ask(runner, program, {"ls", "-g", "--depth=0", "--json"}), manager, packages);
    }
    if (const std::string yarn = locate("yarn"); !yarn.empty()) {
        readYarn(ask(runner, yarn, {"global", "list", "--depth=0"}), packages);
    }
    if (const std::string bun = locate("bun"); !bun.empty()) {
        readBun(ask(runner, bun, {"pm", "ls", "-g"}), packages);
    }
    sort(packages);
    return packages;
}

void readOutdated(const std::string& output, bool manifestFallback, std::map<std::string, std::string>& into) {
    auto parsed = nlohmann::json::parse(output, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) return;
    for (auto member = parsed.begin(); member != parsed.end(); ++member) {
        if (!member->is_object() || member->empty()) continue;
        if (auto latest = member->find("latest"); latest != member->end() && latest->is_string()) {
            // Assignment replaces an earlier answer, which lets the manager read last win. A
            // member without a usable version assigns nothing, so a version found earlier stays.
            into[member.key()] = latest->get<std::string>();
            continue;
        }
        // Reached only when "latest" is missing or not text. With the fallback on,
        // {"latestManifest": {"version": "2.1.0"}} gives "2.1.0"; with it off, the member is
        // passed over.
        if (!manifestFallback) continue;
        auto manifest = member->find("latestManifest");
        if (manifest == member->end() || !manifest->is_object() || manifest->empty()) continue;
        if (auto version = manifest->find("version"); version != manifest->end() && version->is_string())
            into[member.key()] = version->get<std::string>();
    }
}

std::map<std::string, std::string> latestVersions(CommandRunner& runner, const LocateTool& locate) {
    std::map<std::string, std::string> latest;
    if (const std::string npm = locate("npm"); !npm.empty()) {
        readOutdated(ask(runner, npm, {"outdated", "-g", "--json"}), false, latest);
    }
    if (const std::string pnpm = locate("pnpm"); !pnpm.empty()) {
        readOutdated(ask(runner, pnpm, {"outdated", "-g", "--format", "json"}), true, latest);
    }
    return latest;
}

ToolCommand upgradeCommand(const GlobalPackage& package) {
    return ToolCommands::globalUpgrade(package.manager, package.name);
}

}  // namespace vantry::GlobalPackages

#include "developer/DeveloperStorage.h"

#include "base/ByteUnits.h"
#include "base/Text.h"
#include "files/DirectorySizer.h"
#include "files/ProjectPushed.h"
#include "platform/Places.h"
#include "processes/CommandPresence.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <set>

namespace vantry {

namespace {

constexpr double kShownGB = 0.05;
constexpr std::size_t kFindLines = 60;
constexpr double kCommandSeconds = 120;

std::optional<Date> modificationDate(const std::string& path) {
    struct stat facts {};
    if (::stat(path.c_str(), &facts) != 0) return std::nullopt;
    return Date(std::chrono::duration_cast<Date::duration>(std::chrono::seconds(facts.st_mtim.tv_sec) +
                                                           std::chrono::nanoseconds(facts.st_mtim.tv_nsec)));
}

std::string program(std::string_view name) {
    std::string found = findCommand(name);
    return found.empty() ? std::string(name) : found;
}

std::string lastComponent(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string parentFolder(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return {};
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

}  // namespace

MeasureGB directorySizeGB(std::stop_token stop) {
    return [stop](const std::string& path) {
        auto reach = DirectorySizer::reach(path, ScanScope::current(), ScanBeacon::currentHand(), nullptr, stop);
        return reach ? static_cast<double>(reach->bytes) / kBytesPerGB : 0.0;
    };
}

std::vector<std::string> nodeModulesRoots(const std::string& home, const std::vector<std::string>& extra) {
    static constexpr std::array kProjectFolders{"~/Development", "~/Developer", "~/Projects", "~/projects",
                                                "~/code",        "~/Code",      "~/src",      "~/repos",
                                                "~/work",        "~/dev",       "~/git"};
    std::vector<std::string> candidates(kProjectFolders.begin(), kProjectFolders.end());
    candidates.insert(candidates.end(), extra.begin(), extra.end());
    std::vector<std::string> roots;
    for (auto& candidate : candidates) {
        if (candidate.starts_with('~')) candidate = home + candidate.substr(1);
        struct stat facts {};
        if (::stat(candidate.c_str(), &facts) != 0) continue;
        if (std::find(roots.begin(), roots.end(), candidate) == roots.end()) roots.push_back(candidate);
    }
    return roots;
}

std::vector<NodeModulesEntry> findNodeModules(CommandRunner& runner, const std::vector<std::string>& roots, int limit,
                                              const MeasureGB& measure) {
    std::vector<NodeModulesEntry> found;
    if (limit <= 0) return found;
    const std::size_t enough = 2 * static_cast<std::size_t>(limit);
    for (const auto& root : roots) {
        // A root that is not absolute could read as one of find's own options.
        if (!root.starts_with('/')) continue;
        const ShellResult listed = runner.run(
            program("find"), {root, "-maxdepth", "4", "-type", "d", "-name", "node_modules", "-prune", "-print"},
            kCommandSeconds);
        auto lines = splitNonEmpty(listed.out, '\n');
        if (lines.size() > kFindLines) lines.resize(kFindLines);
        for (std::string_view line : lines) {
            const std::string folder(line);
            const double sizeGB = measure(folder);
            if (sizeGB < kShownGB) continue;
            const std::string project = parentFolder(folder);
            NodeModulesEntry entry;
            entry.id = folder;
            entry.path = folder;
            entry.project = lastComponent(project);
            entry.sizeGB = sizeGB;
            auto date = modificationDate(project);
            if (!date) date = modificationDate(folder);
            entry.lastModified = date.value_or(std::chrono::system_clock::now());
            entry.pushed = isProjectPushed(runner, program("git"), project, folder, kCommandSeconds);
            found.push_back(std::move(entry));
            if (found.size() >= enough) break;
        }
    }
    auto larger = [](const NodeModulesEntry& a, const NodeModulesEntry& b) { return a.sizeGB > b.sizeGB; };
    const std::size_t kept = std::min(found.size(), static_cast<std::size_t>(limit));
    if (kept < found.size() / 10) {
        std::partial_sort(found.begin(), found.begin() + static_cast<std::ptrdiff_t>(kept), found.end(), larger);
    } else {
        std::stable_sort(found.begin(), found.end(), larger);
    }
    found.resize(kept);
    return found;
}

std::vector<StorageSegment> devStorageSegments(const std::vector<DevToolEntry>& tools,
                                               const std::vector<NodeModulesEntry>& modules,
                                               const std::vector<DiskCategory>& categories, double usedGB,
                                               const Places& places, const MeasureGB& measure) {
    double toolchains = 0;
    for (const auto& tool : tools) toolchains += tool.sizeGB;
    double nodeModules = 0;
    for (const auto& entry : modules) nodeModules += entry.sizeGB;
    const double simulators = measure(places.home() + "/Library/Developer/CoreSimulator");
    double docker = 0;
    for (const auto& containers : places.paths(Place::userContainers)) docker += measure(containers + "/com.docker.docker");
    docker += measure(places.home() + "/.docker");
    static const std::set<std::string, std::less<>> kCacheRules{"npm",    "pnpm",       "bun",  "cargo",
                                                                "gomod",  "gradle",     "derived",
                                                                "devsupport", "ipsw",   "logs", "appcaches"};
    double caches = 0;
    for (const auto& category : categories) {
        if (kCacheRules.contains(category.ruleId)) caches += category.sizeGB;
    }
    const std::array<StorageSegment, 5> rows{{
        {"toolchains", "Toolchains", toolchains, StorageKind::toolchains},
        {"node_modules", "node_modules", nodeModules, StorageKind::nodeModules},
        {"simulators", "Simulators", simulators, StorageKind::simulators},
        {"docker", "Docker", docker, StorageKind::docker},
        {"caches", "Caches & build", caches, StorageKind::cachesBuild},
    }};
    std::vector<StorageSegment> kept;
    double keptGB = 0;
    for (const auto& row : rows) {
        if (row.sizeGB < kShownGB) continue;
        kept.push_back(row);
        keptGB += row.sizeGB;
    }
    kept.push_back({"other", "Everything else", std::max(0.0, usedGB - keptGB), StorageKind::other});
    return kept;
}

}  // namespace vantry

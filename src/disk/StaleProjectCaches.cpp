#include "disk/StaleProjectCaches.h"

#include "base/ByteUnits.h"
#include "base/PathText.h"
#include "base/Text.h"
#include "files/DirectorySizer.h"
#include "files/ProjectPushed.h"
#include "files/ScanBeacon.h"
#include "platform/CommandRunner.h"
#include "platform/Places.h"

#include <array>
#include <set>

namespace vantry {

namespace {

constexpr double kToolSeconds = 120;
constexpr std::size_t kFoundPerFolder = 40;
constexpr std::size_t kEnoughStale = 12;
constexpr double kSmallestFindingGB = 0.1;

// The folder kinds looked for, in the order the finding names them.
constexpr std::array<std::string_view, 4> kKinds{"node_modules", "build", ".next", "dist"};

std::vector<std::string> findArguments(const std::string& folder) {
    std::vector<std::string> arguments{folder, "-maxdepth", "3", "-type", "d", "("};
    for (std::size_t index = 0; index < kKinds.size(); ++index) {
        if (index > 0) arguments.emplace_back("-o");
        arguments.emplace_back("-name");
        arguments.emplace_back(kKinds[index]);
    }
    for (const char* rest : {")", "-mtime", "+90"}) arguments.emplace_back(rest);
    return arguments;
}

std::string sentenceList(const std::vector<std::string>& names) {
    std::string text;
    for (std::size_t index = 0; index < names.size(); ++index) {
        if (index > 0) text += index + 1 == names.size() ? " & " : ", ";
        text += names[index];
    }
    return text;
}

}  // namespace

std::optional<SmartFinding> staleProjectCaches(const std::vector<std::string>& watchedFolders, bool developerEnabled,
                                               const RuleSystem& system) {
    if (!developerEnabled || watchedFolders.empty()) return std::nullopt;
    const std::string find = system.locate ? system.locate("find") : std::string();
    const std::string git = system.locate ? system.locate("git") : std::string();
    if (find.empty() || git.empty()) return std::nullopt;

    std::vector<std::string> stale;
    std::set<std::string> kinds;
    double totalGB = 0;
    for (const auto& watched : rulePaths(watchedFolders, *system.places)) {
        // Only an absolute folder reaches find, which would take "-…" as an expression.
        if (!watched.starts_with('/')) continue;
        auto found = (*system.runner)(find, findArguments(watched), kToolSeconds);
        auto lines = splitNonEmpty(found.out, '\n');
        if (lines.size() > kFoundPerFolder) lines.resize(kFoundPerFolder);
        for (auto line : lines) {
            const std::string folder(line);
            const std::string project = deletingLastPathComponent(folder);
            if (!project.starts_with('/')) continue;
            if (!isProjectPushed(*system.runner, git, project, folder, kToolSeconds)) continue;
            stale.push_back(folder);
            kinds.insert(lastPathComponent(folder));
            if (auto reach = DirectorySizer::reach(folder, system.scope, ScanBeacon::currentHand())) {
                totalGB += static_cast<double>(reach->bytes) / kBytesPerGB;
            }
            if (stale.size() >= kEnoughStale) break;
        }
    }
    if (stale.empty() || totalGB < kSmallestFindingGB) return std::nullopt;

    std::set<std::string> repositories;
    for (const auto& folder : stale) repositories.insert(lastPathComponent(deletingLastPathComponent(folder)));
    std::vector<std::string> named;
    for (auto kind : kKinds) {
        if (kinds.contains(std::string(kind))) named.emplace_back(kind);
    }
    SmartFinding finding;
    finding.id = "stale-projects";
    finding.title = "Stale project caches";
    finding.detail = sentenceList(named) + " in " + std::to_string(repositories.size()) +
                     " repos pushed & untouched 90+ days \u00B7 reinstallable";
    finding.sizeGB = totalGB;
    finding.paths = std::move(stale);
    return finding;
}

}  // namespace vantry

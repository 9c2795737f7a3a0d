#include "clean/DeveloperCacheDetectors.h"

#include "base/PathText.h"
#include "clean/CleanAgeThresholds.h"
#include "clean/CleanDetectorSupport.h"
#include "clean/CleanHomePlaces.h"
#include "clean/CleanQuietFindSignatures.h"
#include "removal/CleanFileAttributes.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace vantry {

namespace {

constexpr std::array<std::string_view, 8> kProjectRoots{"Development", "Projects", "Code",   "dev",
                                                        "www",         "Repos",    "GitHub", "Workspace"};
constexpr std::array<std::string_view, 6> kProjectMarkers{"package.json", "pyproject.toml", "Cargo.toml",
                                                          "go.mod",       "Package.swift",  ".git"};
constexpr std::array<std::string_view, 11> kArtifactFolders{"node_modules", ".venv",       "venv", "target",
                                                            "build",        "dist",        "DerivedData", "Pods",
                                                            ".next",        ".turbo",      "__pycache__"};
constexpr int kDeepestListing = 3;

template <std::size_t N>
bool isOneOf(const std::array<std::string_view, N>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

CleanDetection CatalogCacheDetector::detect(const CleanScanContext& context, std::stop_token stop) const {
    return catalogFindings(catalogTarget_, context, stop);
}

CleanDetection CatalogCacheDetector::catalogFindings(CleanTarget target, const CleanScanContext& context,
                                                     std::stop_token stop) {
    const CleanHomePlaces places(context);
    const auto evidence = target == CleanTarget::downloadedAIModels
                              ? CleanEvidence::of(CleanEvidence::Case::userChoice)
                              : CleanEvidence::of(CleanEvidence::Case::regenerableBySystem);
    std::vector<DetectorFS::Candidate> candidates;
    for (const auto& row : CleanQuietFindSignatures::signatures(target)) {
        if (stop.stop_requested()) return std::unexpected(CleanDetectorError::cancelled());
        const auto markers = places.paths(row.markerSubpath);
        if (row.cacheSubpaths.empty() || std::none_of(markers.begin(), markers.end(), [](const std::string& marker) { return isDirectory(marker); })) continue;
        for (const auto& subpath : row.cacheSubpaths) {
            for (auto& path : places.paths(subpath)) candidates.push_back({std::move(path), row.findingName, evidence});
        }
    }
    return CleanDetectorSupport::findings(target, candidates, context, false, stop);
}

std::expected<void, CleanDetectorError> ProjectBuildArtifactsDetector::collect(
    const std::string& folder, int depth, const CleanScanContext& context,
    std::vector<DetectorFS::Candidate>& candidates, std::stop_token stop) const {
    if (depth > kDeepestListing) return {};
    const auto names = DetectorFS::sortedContents(folder).value_or(std::vector<std::string>{});
    const bool isProject =
        std::any_of(names.begin(), names.end(), [](const std::string& name) { return isOneOf(kProjectMarkers, name); });
    for (const auto& name : names) {
        if (stop.stop_requested()) return std::unexpected(CleanDetectorError::cancelled());
        const std::string child = folder + "/" + name;
        if (!isDirectory(child)) continue;
        if (isOneOf(kArtifactFolders, name)) {
            if (!isProject) continue;
            auto date = DetectorFS::newestShallowModification(child);
            if (!date) continue;
            const auto age = CleanDetectorSupport::wholeDaysSince(context, *date);
            if (age < CleanAgeThresholds::projectBuildFoldersDays) continue;
            candidates.push_back({child, lastPathComponent(folder) + ": old build files", CleanEvidence::staleFor(age)});
        } else if (!name.starts_with('.')) {
            auto walked = collect(child, depth + 1, context, candidates, stop);
            if (!walked) return walked;
        }
    }
    return {};
}

CleanDetection ProjectBuildArtifactsDetector::detect(const CleanScanContext& context, std::stop_token stop) const {
    std::vector<DetectorFS::Candidate> candidates;
    for (auto name : kProjectRoots) {
        if (stop.stop_requested()) return cancelled();
        const std::string root = context.homeDirectory + "/" + std::string(name);
        if (!isDirectory(root)) continue;
        auto walked = collect(root, 1, context, candidates, stop);
        if (!walked) return std::unexpected(walked.error());
    }
    return CleanDetectorSupport::findings(target_, candidates, context, false, stop);
}

}  // namespace vantry

#pragma once

#include "clean/CleanDetecting.h"
#include "clean/DetectorFS.h"

namespace vantry {

// The caches of the developer and AI tools of the quiet-find catalog, each
// offered only while the tool's marker folder exists (and is no link): its
// own target's rows, whatever target the detector holds.
class CatalogCacheDetector : public CleanTargetDetector {
public:
    CatalogCacheDetector(CleanTarget target, CleanTarget catalogTarget)
        : CleanTargetDetector(target), catalogTarget_(catalogTarget) {}

    CleanDetection detect(const CleanScanContext& context, std::stop_token stop) const override;

    static CleanDetection catalogFindings(CleanTarget target, const CleanScanContext& context, std::stop_token stop);

private:
    CleanTarget catalogTarget_;
};

// Package-manager download caches, build caches and IDE caches.
class DevToolCachesDetector final : public CatalogCacheDetector {
public:
    explicit DevToolCachesDetector(CleanTarget target) : CatalogCacheDetector(target, CleanTarget::devToolCaches) {}
};

// Caches of AI tooling.
class AIToolCachesDetector final : public CatalogCacheDetector {
public:
    explicit AIToolCachesDetector(CleanTarget target) : CatalogCacheDetector(target, CleanTarget::aiToolCaches) {}
};

// The model folders of local model runners, offered as the user's choice.
class DownloadedAIModelsDetector final : public CatalogCacheDetector {
public:
    explicit DownloadedAIModelsDetector(CleanTarget target)
        : CatalogCacheDetector(target, CleanTarget::downloadedAIModels) {}
};

// Dependency and build output folders inside code projects under the usual
// project folders of the home, untouched for a week. A folder is a project
// when it holds a marker (package.json, .git, …); nothing deeper than a
// root's second level of folders is listed and artifact folders are never
// entered.
class ProjectBuildArtifactsDetector final : public CleanTargetDetector {
public:
    using CleanTargetDetector::CleanTargetDetector;
    CleanDetection detect(const CleanScanContext& context, std::stop_token stop) const override;

private:
    std::expected<void, CleanDetectorError> collect(const std::string& folder, int depth,
                                                    const CleanScanContext& context,
                                                    std::vector<DetectorFS::Candidate>& candidates,
                                                    std::stop_token stop) const;
};

}  // namespace vantry

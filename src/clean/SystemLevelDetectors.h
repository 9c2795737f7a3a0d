#pragma once

#include "clean/CleanDetecting.h"
#include "clean/DetectorFS.h"

#include <cstdint>
#include <expected>
#include <string>
#include <vector>

namespace vantry {

// The detectors of the places only the privileged helper may empty: system
// caches and logs a week untouched, and GPU shader caches a day untouched.
// They read with the user's rights (what cannot be read counts for
// nothing) and offer only what the helper's own screen would remove. Roots
// are real paths (system paths reached through the system root).
class SystemLevelDetector : public CleanTargetDetector {
public:
    SystemLevelDetector(CleanTarget target, std::vector<std::string> roots)
        : CleanTargetDetector(target), roots_(std::move(roots)) {}

    const std::vector<std::string>& roots() const { return roots_; }

    // Candidates kept that the path policy and the helper's screen allow,
    // that exist and are no links; sized in one batch, 0 bytes dropped.
    CleanDetection systemFindings(const std::vector<DetectorFS::Candidate>& candidates, std::stop_token stop) const;

protected:
    struct StaleEntry {
        std::string path;
        std::string name;
        std::int64_t ageDays = 0;
    };

    // The top-level entries of a root untouched for `minimumAgeDays`, links
    // left out.
    static std::expected<std::vector<StaleEntry>, CleanDetectorError> staleTopLevelEntries(
        const std::string& root, int minimumAgeDays, const CleanScanContext& context, std::stop_token stop);

    std::vector<std::string> roots_;
};

class SystemCachesDetector final : public SystemLevelDetector {
public:
    using SystemLevelDetector::SystemLevelDetector;
    CleanDetection detect(const CleanScanContext& context, std::stop_token stop) const override;
};

// The live power-telemetry database, its journal files and any folder
// holding it are never offered.
class SystemLogsDetector final : public SystemLevelDetector {
public:
    using SystemLevelDetector::SystemLevelDetector;
    CleanDetection detect(const CleanScanContext& context, std::stop_token stop) const override;
};

class GPUShaderCachesDetector final : public SystemLevelDetector {
public:
    using SystemLevelDetector::SystemLevelDetector;
    CleanDetection detect(const CleanScanContext& context, std::stop_token stop) const override;

    // <root>/<a>/<b>/C/<name> folders whose name marks a shader cache, sorted.
    static std::expected<std::vector<std::string>, CleanDetectorError> gpuShaderCacheFolders(const std::string& root,
                                                                                           std::stop_token stop);
};

}  // namespace vantry

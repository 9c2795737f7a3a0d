#pragma once

#include "clean/CleanDetecting.h"

#include <optional>
#include <string>
#include <vector>

namespace vantry {

// Offers the superseded framework versions that Chromium browsers with a
// built-in updater leave inside their app bundles: every version folder
// beside the one "Current" names, except an update staged newer than it,
// while the browser is known not to run.
class StaleBrowserUpdaterDetector final : public CleanTargetDetector {
public:
    // Without application folders: "/Applications" (through the system
    // root), then the home's "Applications".
    explicit StaleBrowserUpdaterDetector(CleanTarget target,
                                         std::optional<std::vector<std::string>> applicationsRoots = std::nullopt)
        : CleanTargetDetector(target), applicationsRoots_(std::move(applicationsRoots)) {}

    CleanDetection detect(const CleanScanContext& context, std::stop_token stop) const override;

private:
    std::optional<std::vector<std::string>> applicationsRoots_;
};

}  // namespace vantry

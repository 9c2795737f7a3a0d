#pragma once

#include "clean/CleanDetecting.h"

namespace vantry {

// Offers crash reports untouched for a week; the older pile in
// CrashReporter only with Full Disk Access.
class CrashReportsDetector final : public CleanTargetDetector {
public:
    using CleanTargetDetector::CleanTargetDetector;
    CleanDetection detect(const CleanScanContext& context, std::stop_token stop) const override;
    // Without Full Disk Access one of the two folders is not looked at.
    bool coversFully(const CleanScanContext& context) const override { return context.hasFullDiskAccess; }
};

}  // namespace vantry

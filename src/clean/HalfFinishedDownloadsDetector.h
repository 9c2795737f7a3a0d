#pragma once

#include "clean/CleanDetecting.h"

namespace vantry {

// Offers downloads that never finished (.download, .crdownload, .part)
// untouched for a week, empty ones too.
class HalfFinishedDownloadsDetector final : public CleanTargetDetector {
public:
    using CleanTargetDetector::CleanTargetDetector;
    CleanDetection detect(const CleanScanContext& context, std::stop_token stop) const override;
};

}  // namespace vantry

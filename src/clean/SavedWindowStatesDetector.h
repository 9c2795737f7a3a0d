#pragma once

#include "clean/CleanDetecting.h"

namespace vantry {

// Offers saved window states untouched for 30 days whose owner is not
// protected; running apps are not asked.
class SavedWindowStatesDetector final : public CleanTargetDetector {
public:
    using CleanTargetDetector::CleanTargetDetector;
    CleanDetection detect(const CleanScanContext& context, std::stop_token stop) const override;
};

}  // namespace vantry

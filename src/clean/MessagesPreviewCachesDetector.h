#pragma once

#include "clean/CleanDetecting.h"

namespace vantry {

// Offers Messages' sticker and preview caches while Messages is known not to
// run.
class MessagesPreviewCachesDetector final : public CleanTargetDetector {
public:
    using CleanTargetDetector::CleanTargetDetector;
    CleanDetection detect(const CleanScanContext& context, std::stop_token stop) const override;
};

}  // namespace vantry

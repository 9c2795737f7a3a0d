#pragma once

#include "clean/CleanDetecting.h"

namespace vantry {

// Offers the system's thumbnail caches (QuickLook's and the freedesktop
// ~/.cache/thumbnails) and every icon-services cache.
class ThumbnailCachesDetector final : public CleanTargetDetector {
public:
    using CleanTargetDetector::CleanTargetDetector;
    CleanDetection detect(const CleanScanContext& context, std::stop_token stop) const override;
};

}  // namespace vantry

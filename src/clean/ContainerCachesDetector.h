#pragma once

#include "clean/CleanDetecting.h"

namespace vantry {

// Offers the cache folder of each app container (sandbox and group
// containers, flatpak's ~/.var/app, snap's ~/snap) whose owner is not
// protected and is known not to run. A browser's container (Firefox's
// flatpak or snap) offers its cache folder like any other browser's, never
// what else it holds.
class ContainerCachesDetector final : public CleanTargetDetector {
public:
    using CleanTargetDetector::CleanTargetDetector;
    CleanDetection detect(const CleanScanContext& context, std::stop_token stop) const override;
};

}  // namespace vantry

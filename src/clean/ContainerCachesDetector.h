#pragma once

#include "clean/CleanDetecting.h"

namespace vantry {

// Offers the cache folder of each app container (sandbox and group
// containers, flatpak's ~/.var/app, snap's ~/snap) whose owner is not
// protected and is known not to run. A browser's container (Firefox's
// flatpak or snap) offers its cache folder like any other browser's, never
// what else it holds. A snap keeps a cache in common/ and one in each
// revision it kept (~/snap/<name>/<revision>/.cache); its `current` link
// names one of those and is never walked as another.
class ContainerCachesDetector final : public CleanTargetDetector {
public:
    using CleanTargetDetector::CleanTargetDetector;
    CleanDetection detect(const CleanScanContext& context, std::stop_token stop) const override;
};

}  // namespace vantry

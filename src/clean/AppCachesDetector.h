#pragma once

#include "clean/CleanDetecting.h"

namespace vantry {

// Offers the entries of the user's cache folders (~/Library/Caches and the
// XDG cache folder) that no other detector owns and whose owner is not
// protected. A bundle-like entry goes only while its app is known not to
// run; any other entry only while no running program or desktop app bears
// its name.
class AppCachesDetector final : public CleanTargetDetector {
public:
    using CleanTargetDetector::CleanTargetDetector;
    CleanDetection detect(const CleanScanContext& context, std::stop_token stop) const override;
};

}  // namespace vantry

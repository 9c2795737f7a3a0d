#pragma once

#include "clean/CleanDetecting.h"

namespace vantry {

// Offers app logs untouched for a week: entries of ~/Library/Logs (crash
// reports left to their own detector) and, in the XDG state folder, which
// also holds state that is no log, only log files and log folders.
class AppLogsDetector final : public CleanTargetDetector {
public:
    using CleanTargetDetector::CleanTargetDetector;
    CleanDetection detect(const CleanScanContext& context, std::stop_token stop) const override;
};

}  // namespace vantry

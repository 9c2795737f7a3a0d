#include "clean/MessagesPreviewCachesDetector.h"

#include "clean/CleanAppleSignatures.h"
#include "clean/CleanDetectorSupport.h"

namespace vantry {

CleanDetection MessagesPreviewCachesDetector::detect(const CleanScanContext& context, std::stop_token stop) const {
    const CleanDetectorSupport::RunningNames running(context);
    if (!running.confirmedNotRunning(CleanAppleSignatures::messagesBundleID)) return std::vector<CleanFinding>{};
    std::vector<DetectorFS::Candidate> candidates;
    for (const auto& row : CleanAppleSignatures::messagesCaches()) {
        if (stop.stop_requested()) return cancelled();
        candidates.push_back({context.homeDirectory + "/" + row.subpath, row.name,
                              CleanEvidence::of(CleanEvidence::Case::regenerableBySystem)});
    }
    return CleanDetectorSupport::findings(target_, candidates, context, false, stop);
}

}  // namespace vantry

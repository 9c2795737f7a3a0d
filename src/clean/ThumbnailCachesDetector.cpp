#include "clean/ThumbnailCachesDetector.h"

#include "clean/CleanAppleSignatures.h"
#include "clean/CleanDetectorSupport.h"
#include "clean/CleanHomePlaces.h"

namespace vantry {

CleanDetection ThumbnailCachesDetector::detect(const CleanScanContext& context, std::stop_token stop) const {
    const CleanHomePlaces places(context);
    const auto regenerable = CleanEvidence::of(CleanEvidence::Case::regenerableBySystem);
    std::vector<DetectorFS::Candidate> candidates;
    for (const auto& row : CleanAppleSignatures::thumbnailCaches()) {
        if (stop.stop_requested()) return cancelled();
        for (const auto& path : places.paths(row.subpath)) candidates.push_back({path, row.name, regenerable});
    }
    for (const auto& root : places.paths(Place::userCaches)) {
        auto names = CleanDetectorSupport::sortedContents(root);
        if (!names) return std::unexpected(names.error());
        for (const auto& name : *names) {
            if (stop.stop_requested()) return cancelled();
            if (name.starts_with(CleanAppleSignatures::iconServicesPrefix)) {
                candidates.push_back({root + "/" + name, "Icon cache", regenerable});
            }
        }
    }
    return CleanDetectorSupport::findings(target_, candidates, context, false, stop);
}

}  // namespace vantry

#include "clean/HalfFinishedDownloadsDetector.h"

#include "base/TextCase.h"
#include "clean/CleanAgeThresholds.h"
#include "clean/CleanAppleSignatures.h"
#include "clean/CleanDetectorSupport.h"
#include "clean/CleanHomePlaces.h"

namespace vantry {

namespace {

// The text after the name's last dot, whatever stands before it.
std::string lastExtension(const std::string& name) {
    auto dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

}  // namespace

CleanDetection HalfFinishedDownloadsDetector::detect(const CleanScanContext& context, std::stop_token stop) const {
    const CleanHomePlaces places(context);
    const auto& extensions = CleanAppleSignatures::partialDownloadExtensions();
    std::vector<DetectorFS::Candidate> candidates;
    for (const auto& root : places.paths(Place::downloads)) {
        auto names = CleanDetectorSupport::sortedContents(root);
        if (!names) return std::unexpected(names.error());
        for (const auto& name : *names) {
            if (stop.stop_requested()) return cancelled();
            if (!extensions.contains(lowercased(lastExtension(name)))) continue;
            auto age = CleanDetectorSupport::treeAge(root + "/" + name, context, stop);
            if (!age) return std::unexpected(age.error());
            if (!*age || **age < CleanAgeThresholds::halfFinishedDownloadsDays) continue;
            candidates.push_back({root + "/" + name, name, CleanEvidence::of(CleanEvidence::Case::incompleteLeftover)});
        }
    }
    return CleanDetectorSupport::findings(target_, candidates, context, true, stop);
}

}  // namespace vantry

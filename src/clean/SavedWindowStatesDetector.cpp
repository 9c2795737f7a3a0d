/*
 * Lists the home's saved-state folder, keeps the entries whose suffix, owner and age qualify, and
 * hands them to the shared support code to become findings. A failed listing or age reading ends
 * the whole detection with that error.
 */
#include "clean/SavedWindowStatesDetector.h"

#include "clean/CleanAgeThresholds.h"
#include "clean/CleanAppleSignatures.h"
#include "clean/CleanDetectorSupport.h"
#include "clean/CleanOwnerPolicy.h"

namespace vantry {

CleanDetection SavedWindowStatesDetector::detect(const CleanScanContext& context, std::stop_token stop) const {
    const std::string root = context.homeDirectory + "/" + std::string(CleanAppleSignatures::savedStateSubpath);
    const auto suffix = CleanAppleSignatures::savedStateSuffix;
    auto names = CleanDetectorSupport::sortedContents(root);
    if (!names) return std::unexpected(names.error());
    std::vector<DetectorFS::Candidate> candidates;
    for (const auto& name : *names) {
        if (stop.stop_requested()) return cancelled();
        if (!name.ends_with(suffix)) continue;
        // What precedes the suffix is taken as the owner, which the protection check needs bare.
        const std::string owner = name.substr(0, name.size() - suffix.size());
        if (CleanOwnerPolicy::isProtected(owner)) continue;
        auto age = CleanDetectorSupport::treeAge(root + "/" + name, context, stop);
        if (!age) return std::unexpected(age.error());
        // An entry without an age is skipped, since nothing shows it is old; one exactly at the
        // threshold is kept.
        if (!*age || **age < CleanAgeThresholds::savedWindowStatesDays) continue;
        candidates.push_back({root + "/" + name, owner, CleanEvidence::staleFor(**age)});
    }
    return CleanDetectorSupport::findings(target_, candidates, context, false, stop);
}

}  // namespace vantry

/*
 * Collects entries lying directly in the user's cache folders and hands the candidates to
 * CleanDetectorSupport::findings, which makes the result. An entry must pass the exclusions first
 * and then a check for running programs, chosen by the shape of its name. A listing error or a
 * stop request ends the whole detection, and candidates gathered so far are dropped.
 */
#include "clean/AppCachesDetector.h"

#include "clean/CleanAppleSignatures.h"
#include "clean/CleanDetectorSupport.h"
#include "clean/CleanHomePlaces.h"
#include "clean/CleanOwnerPolicy.h"

namespace vantry {

CleanDetection AppCachesDetector::detect(const CleanScanContext& context, std::stop_token stop) const {
    const CleanHomePlaces places(context);
    const CleanDetectorSupport::RunningNames running(context);
    const auto& claimed = CleanAppleSignatures::claimedCacheFolders();
    std::vector<DetectorFS::Candidate> candidates;
    for (const auto& root : places.paths(Place::userCaches)) {
        auto names = CleanDetectorSupport::sortedContents(root);
        if (!names) return std::unexpected(names.error());
        for (const auto& name : *names) {
            if (stop.stop_requested()) return cancelled();
            // The tag that marks a cache folder as one stays with it.
            if (claimed.contains(name) || name.starts_with(CleanAppleSignatures::iconServicesPrefix) ||
                CleanOwnerPolicy::isProtected(name) || name == "CACHEDIR.TAG") {
                continue;
            }
            // The name itself is the evidence of ownership here: it is looked up either as a
            // bundle identifier or as a program's name.
            const bool offered = CleanOwnerPolicy::looksLikeBundleID(name) ? running.confirmedNotRunning(name, {name})
                                                                          : running.noProgramNamed(name);
            if (offered) {
                candidates.push_back({root + "/" + name, name, CleanEvidence::of(CleanEvidence::Case::regenerableBySystem)});
            }
        }
    }
    return CleanDetectorSupport::findings(target_, candidates, context, false, stop);
}

}  // namespace vantry

#include "clean/ContainerCachesDetector.h"

#include "clean/CleanAppleSignatures.h"
#include "clean/CleanDetectorSupport.h"
#include "clean/CleanOwnerPolicy.h"
#include "removal/CleanFileAttributes.h"

#include <algorithm>

namespace vantry {

CleanDetection ContainerCachesDetector::detect(const CleanScanContext& context, std::stop_token stop) const {
    const CleanDetectorSupport::RunningNames running(context);
    std::vector<DetectorFS::Candidate> candidates;
    for (const auto& row : CleanAppleSignatures::containerCaches()) {
        const std::string root = context.homeDirectory + "/" + row.root;
        auto names = CleanDetectorSupport::sortedContents(root);
        if (!names) return std::unexpected(names.error());
        for (const auto& name : *names) {
            if (stop.stop_requested()) return cancelled();
            const std::string container = root + "/" + name;
            if (!isDirectory(container)) continue;
            auto identifiers = CleanOwnerPolicy::ownerCandidates(name);
            if (std::any_of(identifiers.begin(), identifiers.end(),
                            [](const std::string& id) { return CleanOwnerPolicy::isProtected(id); })) {
                continue;
            }
            bool offered = false;
            if (row.namedByProgram) {
                offered = running.noProgramNamed(name);
            } else {
                std::erase_if(identifiers, [](const std::string& id) { return !CleanOwnerPolicy::looksLikeBundleID(id); });
                offered = !identifiers.empty() &&
                          std::all_of(identifiers.begin(), identifiers.end(), [&](const std::string& id) {
                              return running.confirmedNotRunning(id, {id});
                          });
            }
            if (offered) {
                candidates.push_back({container + "/" + row.cacheSuffix, name,
                                      CleanEvidence::of(CleanEvidence::Case::regenerableBySystem)});
            }
        }
    }
    return CleanDetectorSupport::findings(target_, candidates, context, false, stop);
}

}  // namespace vantry

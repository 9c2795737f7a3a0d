#include "clean/CrashReportsDetector.h"

#include "clean/CleanAgeThresholds.h"
#include "clean/CleanAppleSignatures.h"
#include "clean/CleanDetectorSupport.h"

namespace vantry {

CleanDetection CrashReportsDetector::detect(const CleanScanContext& context, std::stop_token stop) const {
    std::vector<std::string_view> folders{CleanAppleSignatures::diagnosticReportsSubpath};
    if (context.hasFullDiskAccess) {
        folders.push_back(CleanAppleSignatures::crashReporterSubpath);
    } else {
        CleanDetectorSupport::log().notice("crash reports: one folder this scan, the older pile is left out");
    }
    std::vector<DetectorFS::Candidate> candidates;
    for (auto folder : folders) {
        const std::string root = context.homeDirectory + "/" + std::string(folder);
        auto names = CleanDetectorSupport::sortedContents(root);
        if (!names) return std::unexpected(names.error());
        for (const auto& name : *names) {
            if (stop.stop_requested()) return cancelled();
            auto age = CleanDetectorSupport::treeAge(root + "/" + name, context, stop);
            if (!age) return std::unexpected(age.error());
            if (!*age || **age < CleanAgeThresholds::crashReportsDays) continue;
            candidates.push_back({root + "/" + name, name, CleanEvidence::staleFor(**age)});
        }
    }
    return CleanDetectorSupport::findings(target_, candidates, context, false, stop);
}

}  // namespace vantry

#include "clean/MailAttachmentCopiesDetector.h"

#include "base/PathText.h"
#include "clean/CleanAgeThresholds.h"
#include "clean/CleanAppleSignatures.h"
#include "clean/CleanDetectorSupport.h"
#include "files/DirectorySizer.h"
#include "files/ScanBeacon.h"
#include "files/ScanScope.h"
#include "removal/CleanFileAttributes.h"

namespace vantry {

CleanDetection MailAttachmentCopiesDetector::detect(const CleanScanContext& context, std::stop_token stop) const {
    const CleanDetectorSupport::RunningNames running(context);
    if (!running.confirmedNotRunning(CleanAppleSignatures::mailBundleID)) return std::vector<CleanFinding>{};
    std::vector<DetectorFS::Candidate> candidates;
    for (const auto& subpath : CleanAppleSignatures::mailDownloadsSubpaths()) {
        if (stop.stop_requested()) return cancelled();
        const std::string folder = context.homeDirectory + "/" + subpath;
        if (!isExistingDirectory(folder)) continue;
        auto size = DirectorySizer::reach(folder, ScanScope::current(), ScanBeacon::currentHand(), nullptr, stop);
        if (!size || size->bytes < CleanAgeThresholds::mailDownloadsFolderBytes) continue;
        auto files = DetectorFS::regularFiles(folder, stop);
        if (!files) return std::unexpected(CleanDetectorSupport::errorOf(files.error(), folder));
        for (const auto& file : *files) {
            if (stop.stop_requested()) return cancelled();
            auto modified = fileModificationDate(file);
            if (!modified) continue;
            auto age = CleanDetectorSupport::wholeDaysSince(context, *modified);
            if (age < CleanAgeThresholds::mailAttachmentCopiesDays) continue;
            candidates.push_back({file, lastPathComponent(file), CleanEvidence::staleFor(age)});
        }
    }
    return CleanDetectorSupport::findings(target_, candidates, context, false, stop);
}

}  // namespace vantry

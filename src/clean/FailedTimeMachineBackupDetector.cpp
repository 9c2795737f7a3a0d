#include "clean/FailedTimeMachineBackupDetector.h"

#include "base/PathText.h"
#include "base/TextCase.h"
#include "clean/CleanDateText.h"
#include "clean/CleanDetectorSupport.h"
#include "clean/CleanMountFacts.h"
#include "removal/CleanFileAttributes.h"

#include <algorithm>

namespace vantry {

namespace {

constexpr std::string_view kBackupFolder = "Backups.backupdb";
constexpr std::string_view kUnfinishedSuffix = ".inprogress";
constexpr int kDeepestBackupListing = 3;
constexpr std::int64_t kMinimumHours = 48;

}  // namespace

FailedTimeMachineBackupDetector::FailedTimeMachineBackupDetector(CleanTarget target, std::string volumesRoot,
                                                                 ActivityProbe backupActivityProbe,
                                                                 LocalVolumeTest isLocalVolume)
    : CleanTargetDetector(target),
      volumesRoot_(std::move(volumesRoot)),
      probe_(std::move(backupActivityProbe)),
      isLocalVolume_(isLocalVolume ? std::move(isLocalVolume) : LocalVolumeTest(CleanMountFacts::isLocal)) {}

std::expected<std::vector<std::string>, CleanDetectorError> FailedTimeMachineBackupDetector::backupVolumes(
    const std::string& root) const {
    if (!isExistingDirectory(root)) return std::vector<std::string>{};
    auto names = CleanDetectorSupport::canonicallySortedNames(root);
    if (!names) return std::unexpected(CleanDetectorError::listingFailed(root));
    std::vector<std::string> volumes;
    for (const auto& name : *names) {
        const std::string path = root + "/" + name;
        if (!isDirectory(path) || !isExistingDirectory(path + "/" + std::string(kBackupFolder))) continue;
        if (isLocalVolume_(path)) volumes.push_back(path);
    }
    return volumes;
}

std::expected<void, CleanDetectorError> FailedTimeMachineBackupDetector::walk(const std::string& path, int depth,
                                                                             const std::string& volume,
                                                                             const CleanScanContext& context,
                                                                             std::vector<CleanFinding>& findings,
                                                                             std::stop_token stop) const {
    auto names = CleanDetectorSupport::walkedNames(path, depth, kDeepestBackupListing);
    if (!names) return std::unexpected(names.error());
    for (const auto& name : *names) {
        if (stop.stop_requested()) return std::unexpected(CleanDetectorError::cancelled());
        const std::string child = path + "/" + name;
        if (!isDirectory(child)) continue;
        if (!lowercased(name).ends_with(kUnfinishedSuffix)) {
            auto walked = walk(child, depth + 1, volume, context, findings, stop);
            if (!walked) return walked;
            continue;
        }
        auto modified = fileModificationDate(child);
        if (!modified) continue;
        auto hours = std::chrono::duration_cast<std::chrono::seconds>(context.now - *modified).count() / 3600;
        if (hours < kMinimumHours) continue;
        std::string label = lastPathComponent(path);
        if (label == kBackupFolder) label = lastPathComponent(volume);
        auto finding = CleanDetectorSupport::measuredFinding(
            target_, child, "Unfinished backup of " + label + ": stopped " + cleanDateText(*modified),
            CleanEvidence::of(CleanEvidence::Case::incompleteLeftover), stop);
        if (finding) findings.push_back(std::move(*finding));
    }
    return {};
}

CleanDetection FailedTimeMachineBackupDetector::detect(const CleanScanContext& context, std::stop_token stop) const {
    auto volumes = backupVolumes(volumesRoot_);
    if (!volumes) return std::unexpected(volumes.error());
    if (volumes->empty()) return std::vector<CleanFinding>{};
    switch (probe_ ? probe_() : ProcessProbeResult::couldNotDetermine) {
        case ProcessProbeResult::running:
            CleanDetectorSupport::log().info("a backup is running: leaving its volumes alone");
            return std::vector<CleanFinding>{};
        case ProcessProbeResult::couldNotDetermine:
            CleanDetectorSupport::log().notice("tmutil status unreadable: treating the backup as running");
            return std::vector<CleanFinding>{};
        case ProcessProbeResult::notRunning: break;
    }
    std::vector<CleanFinding> findings;
    for (const auto& volume : *volumes) {
        auto walked = walk(volume + "/" + std::string(kBackupFolder), 1, volume, context, findings, stop);
        if (!walked) return std::unexpected(walked.error());
    }
    return findings;
}

}  // namespace vantry

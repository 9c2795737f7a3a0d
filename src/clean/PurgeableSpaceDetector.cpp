#include "clean/PurgeableSpaceDetector.h"

#include "clean/CleanDetectorSupport.h"

namespace vantry {

PurgeableSpaceDetector::PurgeableSpaceDetector(CleanTarget target, Reading reading, VolumeName volumeName)
    : CleanTargetDetector(target), reading_(std::move(reading)), volumeName_(std::move(volumeName)) {
    if (!reading_) reading_ = [] { return VolumeCapacityReading::read("/"); };
    if (!volumeName_) volumeName_ = [] { return std::optional<std::string>(); };
}

CleanDetection PurgeableSpaceDetector::detect(const CleanScanContext&, std::stop_token) const {
    auto reading = reading_();
    if (!reading) {
        CleanDetectorSupport::log().notice("purgeable space: the disk did not answer, so nothing is reported");
        return std::vector<CleanFinding>{};
    }
    if (!reading->free.posixBytes) {
        CleanDetectorSupport::log().notice("purgeable space: unmeasurable on this volume, so nothing is reported");
        return std::vector<CleanFinding>{};
    }
    const std::int64_t purgeable = reading->free.importantUsageBytes - *reading->free.posixBytes;
    if (purgeable < 1) return std::vector<CleanFinding>{};
    CleanDetectorSupport::log().info("purgeable space: {} bytes, report-only", purgeable);
    return std::vector<CleanFinding>{{CleanTarget::purgeableSpace, "/", volumeName_().value_or("Startup disk"), purgeable,
                                      CleanEvidence::of(CleanEvidence::Case::reclaimedByMacOS), std::nullopt}};
}

}  // namespace vantry

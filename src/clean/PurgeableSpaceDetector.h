#pragma once

#include "clean/CleanDetecting.h"
#include "model/VolumeCapacityReading.h"

#include <functional>
#include <optional>
#include <string>

namespace vantry {

// Reports, never removes, the space of the start-up volume the system frees
// by itself: the space free for important use minus the plain free space,
// as one finding on "/". Linux purges nothing on demand, so there it finds
// nothing.
class PurgeableSpaceDetector final : public CleanTargetDetector {
public:
    using Reading = std::function<std::optional<VolumeCapacityReading>()>;
    using VolumeName = std::function<std::optional<std::string>()>;

    // Without functions: the reading of "/" and no volume name.
    PurgeableSpaceDetector(CleanTarget target, Reading reading = {}, VolumeName volumeName = {});

    CleanDetection detect(const CleanScanContext& context, std::stop_token stop) const override;

private:
    Reading reading_;
    VolumeName volumeName_;
};

}  // namespace vantry

#pragma once

#include "platform/PowerSources.h"
#include "system/SystemTrees.h"
#include "system/SystemVitals.h"

#include <string>
#include <string_view>

namespace vantry::test {

// The first vitals sample of a recorded machine (see systemTree), taken at
// `now`, its battery read from the same tree.
inline VitalsSnapshot recordedSample(std::string_view machine, Date now) {
    const std::string root = systemTree(machine);
    SystemVitals::Sources sources;
    sources.root = root;
    sources.clock = [now] { return now; };
    sources.readBattery = [root] {
        return BatteryInfo::fromReadings(copyPowerSourceDescriptions(root), copySmartBatteryProperties(root),
                                         std::nullopt);
    };
    SystemVitals vitals(sources);
    return vitals.sample();
}

}  // namespace vantry::test

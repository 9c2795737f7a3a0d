#pragma once

#include "platform/Log.h"
#include "platform/PowerSources.h"

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

namespace vantry {

// The smart battery's own figures, as the power-supply class gives them.
struct SmartBatteryReading {
    int designCapacity = 0;
    int fullChargeCapacity = 0;
    std::optional<int> cycleCount;  // many batteries publish none
    std::optional<int> designCycleCount;
    std::optional<bool> permanentFailure;
    bool isCharging = false;
    std::optional<int> currentCapacity;
    friend bool operator==(const SmartBatteryReading&, const SmartBatteryReading&) = default;
};

// Health as a fraction of new: the full-charge capacity over the design's,
// never above 1 (a battery past its design figure is as good as new); none
// without both figures. The battery row, the Checkup and its ledger read it.
std::optional<double> healthFraction(const SmartBatteryReading& reading);

// Battery health: the smart battery's capacities, read from the power
// supply class under a root folder. The capacities are the figure, and no
// program is run for it.
class BatteryHealthMirror {
public:
    explicit BatteryHealthMirror(std::string root = {});

    // The process-wide mirror.
    static BatteryHealthMirror& shared();

    // Reads the machine's smart battery (under the mirror's root).
    std::optional<SmartBatteryReading> smartBattery();
    // The same over properties already read.
    std::optional<SmartBatteryReading> smartBattery(const std::optional<PowerDictionary>& registry);

private:
    std::string root_;
    Log registryLog_{"battery"};
    // The design figure last said to have nothing to divide by; the vitals
    // and the checkup read the shared mirror from their own threads.
    std::mutex saidMutex_;
    std::optional<std::int64_t> undividedDesign_;
};

}  // namespace vantry

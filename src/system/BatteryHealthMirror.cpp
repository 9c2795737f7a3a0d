#include "system/BatteryHealthMirror.h"

#include "base/Text.h"

#include <algorithm>


namespace vantry {

BatteryHealthMirror::BatteryHealthMirror(std::string root) : root_(std::move(root)) {}

BatteryHealthMirror& BatteryHealthMirror::shared() {
    static auto* mirror = new BatteryHealthMirror();
    return *mirror;
}

std::optional<SmartBatteryReading> BatteryHealthMirror::smartBattery() {
    return smartBattery(copySmartBatteryProperties(root_));
}

std::optional<double> healthFraction(const SmartBatteryReading& reading) {
    if (reading.designCapacity < 1 || reading.fullChargeCapacity < 1) return std::nullopt;
    return std::min(static_cast<double>(reading.fullChargeCapacity) / reading.designCapacity, 1.0);
}

std::optional<SmartBatteryReading> BatteryHealthMirror::smartBattery(const std::optional<PowerDictionary>& registry) {
    if (!registry) return std::nullopt;
    // The cycle count is not needed for health: many batteries publish their
    // design and full capacities but no count.
    auto design = powerInteger(*registry, "DesignCapacity");
    if (!design) return std::nullopt;
    auto cycles = powerInteger(*registry, "CycleCount");
    auto nominal = powerInteger(*registry, "NominalChargeCapacity");

    SmartBatteryReading reading;
    reading.designCapacity = static_cast<int>(*design);
    if (cycles) reading.cycleCount = static_cast<int>(*cycles);
    if (nominal && *nominal >= 1) {
        reading.fullChargeCapacity = static_cast<int>(*nominal);
    } else {
        // Read on every tick: said once per design figure, not every few seconds all day.
        std::lock_guard lock(saidMutex_);
        if (undividedDesign_ != *design) {
            undividedDesign_ = *design;
            registryLog_.error(
                "The battery gives no full-charge capacity to divide by: design {}. Reporting no battery health "
                "rather than a number from the wrong figure.",
                pub(*design));
        }
        return std::nullopt;
    }
    {
        // A figure to divide by again: a later loss of it is said anew.
        std::lock_guard lock(saidMutex_);
        undividedDesign_.reset();
    }
    if (auto value = powerInteger(*registry, "DesignCycleCount9C")) reading.designCycleCount = static_cast<int>(*value);
    else if (auto value = powerInteger(*registry, "DesignCycleCount70")) reading.designCycleCount = static_cast<int>(*value);
    if (auto failure = powerInteger(*registry, "PermanentFailureStatus")) reading.permanentFailure = *failure != 0;
    reading.isCharging = powerBool(*registry, "IsCharging").value_or(false);
    if (auto current = powerInteger(*registry, "CurrentCapacity")) reading.currentCapacity = static_cast<int>(*current);
    return reading;
}

}  // namespace vantry

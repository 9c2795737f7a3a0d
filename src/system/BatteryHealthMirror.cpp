#include "system/BatteryHealthMirror.h"

#include "base/Text.h"
#include "system/HostFacts.h"


namespace vantry {

BatteryHealthMirror::BatteryHealthMirror(std::string root) : root_(std::move(root)) {}

BatteryHealthMirror& BatteryHealthMirror::shared() {
    static auto* mirror = new BatteryHealthMirror();
    return *mirror;
}

std::optional<SmartBatteryReading> BatteryHealthMirror::smartBattery() {
    auto registry = copySmartBatteryProperties(root_);
    bool appleSilicon = sysctlInteger("hw.optional.arm64", root_) == 1;
    return smartBattery(registry, appleSilicon);
}

std::optional<SmartBatteryReading> BatteryHealthMirror::smartBattery(const std::optional<PowerDictionary>& registry,
                                                                     bool appleSilicon) {
    if (!registry) return std::nullopt;
    // The cycle count is not needed for health: many batteries publish their
    // design and full capacities but no count.
    auto design = powerInteger(*registry, "DesignCapacity");
    if (!design) return std::nullopt;
    auto cycles = powerInteger(*registry, "CycleCount");
    auto nominal = powerInteger(*registry, "NominalChargeCapacity");
    auto maximum = powerInteger(*registry, "MaxCapacity");

    SmartBatteryReading reading;
    reading.designCapacity = static_cast<int>(*design);
    if (cycles) reading.cycleCount = static_cast<int>(*cycles);
    if (nominal && *nominal >= 1) {
        reading.fullChargeCapacity = static_cast<int>(*nominal);
        reading.capacityKey = SmartBatteryCapacityKey::nominalChargeCapacity;
    } else if (!appleSilicon && maximum && *maximum >= 1 && !(*maximum <= 100 && *design > 100)) {
        // A maximum of 100 or less against a larger design figure is a percentage.
        reading.fullChargeCapacity = static_cast<int>(*maximum);
        reading.capacityKey = SmartBatteryCapacityKey::maxCapacity;
    } else {
        registryLog_.error(
            "AppleSmartBattery published no capacity this app is willing to divide: design {}. Reporting no "
            "battery health rather than a number from the wrong key.",
            pub(*design));
        return std::nullopt;
    }
    if (auto value = powerInteger(*registry, "DesignCycleCount9C")) reading.designCycleCount = static_cast<int>(*value);
    else if (auto value = powerInteger(*registry, "DesignCycleCount70")) reading.designCycleCount = static_cast<int>(*value);
    if (auto failure = powerInteger(*registry, "PermanentFailureStatus")) reading.permanentFailure = *failure != 0;
    reading.isCharging = powerBool(*registry, "IsCharging").value_or(false);
    if (auto current = powerInteger(*registry, "CurrentCapacity")) reading.currentCapacity = static_cast<int>(*current);
    return reading;
}

}  // namespace vantry

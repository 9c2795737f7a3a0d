/*
 * Translates between power profile names and energy modes, and builds a reading from the daemon's
 * active and offered profiles.
 */
#include "helper/EnergyReading.h"

#include <algorithm>

namespace vantry {

std::optional<EnergyMode> energyModeOfProfile(std::string_view profile) {
    if (profile == "power-saver") return EnergyMode::lowPower;
    if (profile == "balanced") return EnergyMode::automatic;
    if (profile == "performance") return EnergyMode::highPower;
    return std::nullopt;
}

std::string_view profileOfEnergyMode(EnergyMode mode) {
    switch (mode) {
        case EnergyMode::automatic: return "balanced";
        case EnergyMode::lowPower: return "power-saver";
        case EnergyMode::highPower: return "performance";
    }
    // Reached only by a value that none of the cases names.
    return "balanced";
}

std::optional<EnergyReading> energyReadingOf(std::string_view active, const std::vector<std::string>& offered) {
    EnergyReading reading;
    // Walking the modes rather than the offer fixes the order and drops duplicates and unknown
    // names: performance, balanced, balanced gives automatic and highPower once each.
    for (EnergyMode mode : allCases<EnergyMode>()) {
        const auto profile = profileOfEnergyMode(mode);
        if (std::find(offered.begin(), offered.end(), profile) != offered.end()) reading.modes.push_back(mode);
    }
    if (reading.modes.empty()) return std::nullopt;
    reading.active = energyModeOfProfile(active).value_or(EnergyMode::automatic);
    return reading;
}

std::string energyDoneText(EnergyMode mode) { return "Energy Mode · " + std::string(title(mode)); }

}  // namespace vantry

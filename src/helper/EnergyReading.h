#pragma once

#include "model/EnergyMode.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantry {

// The energy mode as the power profile daemon keeps it: one profile for
// every power source. "power-saver" is low power, "balanced" automatic and
// "performance" high power; a daemon on hardware without a performance
// profile offers two.
struct EnergyReading {
    std::vector<EnergyMode> modes;  // in EnergyMode order, only those offered
    EnergyMode active = EnergyMode::automatic;
    friend bool operator==(const EnergyReading&, const EnergyReading&) = default;
};

std::optional<EnergyMode> energyModeOfProfile(std::string_view profile);
std::string_view profileOfEnergyMode(EnergyMode mode);

// The modes of the offered profiles, and the mode of the active one
// (automatic when the daemon names a profile this app does not know).
// Nothing when no offered profile is one of the three.
std::optional<EnergyReading> energyReadingOf(std::string_view active, const std::vector<std::string>& offered);

// "Energy Mode · <title>".
std::string energyDoneText(EnergyMode mode);

}  // namespace vantry

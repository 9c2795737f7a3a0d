#pragma once

#include "base/RawEnum.h"
#include "model/EnergyMode.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantry {

class CommandRunner;

enum class PowerSupply { battery, ac };

template <>
struct RawNames<PowerSupply> {
    static constexpr std::array names{"battery", "ac"};
};

// The power mode pmset keeps for each supply.
struct PowerProfiles {
    bool hasBattery = false;
    bool hasAC = false;
    std::optional<EnergyMode> battery;
    std::optional<EnergyMode> ac;
    friend bool operator==(const PowerProfiles&, const PowerProfiles&) = default;
};

// One complete reading of the energy settings.
struct EnergyReading {
    std::vector<EnergyMode> modes;  // automatic, then low and high power when offered
    PowerProfiles profiles;
    std::optional<PowerSupply> active;
    friend bool operator==(const EnergyReading&, const EnergyReading&) = default;

    // The mode to show: the active supply's, else the battery's, else the
    // AC's, else automatic.
    EnergyMode shownMode() const;
};

// Parsers of "pmset -g cap" (modes, active supply) and "pmset -g custom".
std::vector<EnergyMode> parseEnergyModes(std::string_view capabilities);
std::optional<PowerSupply> parseActiveSupply(std::string_view capabilities);
PowerProfiles parsePowerProfiles(std::string_view custom);
// The base-10 integer after `key` when the line's first word is exactly it.
std::optional<long long> settingValue(std::string_view key, std::string_view line);

// Runs pmset twice (each at most 20 s, a failing, missing, slow or silent
// run is an error); the error says why nothing was read, and is empty when
// pmset is absent from this machine (the runner has said so once).
std::optional<EnergyReading> readEnergy(CommandRunner& commands, std::string* whyNot = nullptr);

// "Energy Mode · <title>", with " — on battery and plugged in" for both supplies.
std::string energyDoneText(EnergyMode mode, bool bothSupplies);

}  // namespace vantry

#pragma once

#include "base/RawEnum.h"
#include "model/DomainMode.h"

namespace vantry {

// The system's energy mode.
enum class EnergyMode { automatic, lowPower, highPower };

template <>
struct RawNames<EnergyMode> {
    static constexpr std::array names{"automatic", "lowPower", "highPower"};
};

constexpr std::string_view shortLabel(EnergyMode mode) {
    switch (mode) {
    case EnergyMode::automatic: return "Auto";
    case EnergyMode::lowPower: return "Low";
    case EnergyMode::highPower: return "High";
    }
    return "";
}

// The full name the energy service shows.
constexpr std::string_view title(EnergyMode mode) {
    switch (mode) {
    case EnergyMode::automatic: return "Automatic";
    case EnergyMode::lowPower: return "Low Power";
    case EnergyMode::highPower: return "High Power";
    }
    return "";
}

static_assert(DomainMode<EnergyMode>);

}  // namespace vantry

#pragma once

#include "base/RawEnum.h"

namespace vantry {

// Whether the on-device language model can answer, and why not.
enum class AskAvailability { ready, unsupportedSystem, intelligenceOff, deviceNotEligible, modelLoading };

template <>
struct RawNames<AskAvailability> {
    static constexpr std::array names{"ready", "unsupportedSystem", "intelligenceOff", "deviceNotEligible",
                                      "modelLoading"};
};

}  // namespace vantry

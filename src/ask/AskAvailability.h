#pragma once

#include "base/RawEnum.h"

#include <optional>
#include <string>

namespace vantry {

// Whether the on-device language model can answer, and why not.
enum class AskAvailability { ready, unsupportedSystem, intelligenceOff, deviceNotEligible, modelLoading };

template <>
struct RawNames<AskAvailability> {
    static constexpr std::array names{"ready", "unsupportedSystem", "intelligenceOff", "deviceNotEligible",
                                      "modelLoading"};
};

// What the assistant says while it cannot answer; none when ready. The
// model-off sentence greets the owner when a first name is known.
std::optional<std::string> headline(AskAvailability availability, const std::optional<std::string>& firstName);
std::optional<std::string> remedy(AskAvailability availability);

// Said when no headline stands, and when there is no engine at all.
inline constexpr const char* kAskUnavailableSentence =
    "The on-device model isn't ready, so asking is unavailable right now.";

// The system's on-device model as this platform has it. Linux ships none a
// program could run, so the answer is always `deviceNotEligible`, the truest
// of the cases (no system update makes it ready).
AskAvailability systemAskAvailability();

}  // namespace vantry

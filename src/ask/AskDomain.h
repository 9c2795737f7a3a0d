#pragma once

#include "base/RawEnum.h"

#include <optional>
#include <string>
#include <string_view>

namespace vantry {

// The eight areas of the machine every reading belongs to. The case order is
// the order a full list of readings is built in and the order the model's
// instructions list them.
enum class AskDomain { memory, processor, storage, startup, network, power, cooling, hardware };

template <>
struct RawNames<AskDomain> {
    static constexpr std::array names{"memory", "processor", "storage", "startup",
                                      "network", "power", "cooling", "hardware"};
};

inline constexpr std::array kAllAskDomains{AskDomain::memory,  AskDomain::processor, AskDomain::storage,
                                           AskDomain::startup, AskDomain::network,   AskDomain::power,
                                           AskDomain::cooling, AskDomain::hardware};

// Only the exact lower-case raw names give a domain.
std::optional<AskDomain> askDomainFromRaw(std::string_view text);

// Where an answer was read from, and what is read while a question is worked on.
std::string retrievalPhrase(AskDomain domain);

// How the model's instructions and a settings button name the area (the
// model's texts keep their own words; see AskInstructions.h).
std::string promptPhrase(AskDomain domain);

}  // namespace vantry

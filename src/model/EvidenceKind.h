#pragma once

#include "base/RawEnum.h"

#include <array>

namespace vantry {

// The evidence that a file can go without loss. Raw values key the evidence
// counts of stored clean records.
enum class EvidenceKind { copyElsewhere, systemRecreates, quietCache, alreadyInstalled, inTrash };

template <>
struct RawNames<EvidenceKind> {
    static constexpr std::array names{"copyElsewhere", "systemRecreates", "quietCache", "alreadyInstalled",
                                      "inTrash"};
};

}  // namespace vantry

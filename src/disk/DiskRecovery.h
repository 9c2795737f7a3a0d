#pragma once

#include "base/RawEnum.h"

#include <array>

namespace vantry {

// How removed space comes back.
enum class DiskRecovery { comesBackByItself, keptSomewhereElse, alreadyInstalled, alreadyInTheTrash, needsYou, onlyYouKnow };

template <>
struct RawNames<DiskRecovery> {
    static constexpr std::array names{"comesBackByItself", "keptSomewhereElse", "alreadyInstalled",
                                      "alreadyInTheTrash", "needsYou",          "onlyYouKnow"};
};

}  // namespace vantry

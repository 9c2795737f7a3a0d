#pragma once

#include "base/RawEnum.h"

#include <string>

namespace vantry {

// Why an approved item stayed. Stored by its case name; decoding an unknown
// name fails.
enum class CleanFailureReason {
    inUse,
    notPermitted,
    changedSinceLookedAt,
    movedWhileWorking,
    macOSNeedsIt,
    couldNotBeSure,
    needsYourPermission,
    noAnswer,
    neverRemoved,
};

template <>
struct RawNames<CleanFailureReason> {
    static constexpr std::array names{"inUse",          "notPermitted",        "changedSinceLookedAt",
                                      "movedWhileWorking", "macOSNeedsIt",     "couldNotBeSure",
                                      "needsYourPermission", "noAnswer",       "neverRemoved"};
};

// The sentence the receipt shows for the reason.
std::string explanation(CleanFailureReason reason);

}  // namespace vantry

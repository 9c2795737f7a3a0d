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
    // A disk or folder is mounted inside it: everything else went, the
    // mount and the folders that hold it stayed.
    keptMountPoint,
    // A disk or folder is mounted inside it and it was to go to the Trash,
    // which would carry the mount along: all of it stayed.
    holdsMountPoint,
    // The disk itself refused the change: it is read-only, full or failing.
    // Saying something was using it would send the user after the wrong thing.
    diskRefused,
};

template <>
struct RawNames<CleanFailureReason> {
    static constexpr std::array names{"inUse",          "notPermitted",        "changedSinceLookedAt",
                                      "movedWhileWorking", "macOSNeedsIt",     "couldNotBeSure",
                                      "needsYourPermission", "noAnswer",       "neverRemoved",
                                      "keptMountPoint", "holdsMountPoint",      "diskRefused"};
};

// The sentence the receipt shows for the reason.
std::string explanation(CleanFailureReason reason);

}  // namespace vantry

#pragma once

#include "base/RawEnum.h"

#include <array>
#include <string>

namespace vantry {

// How a rule of a saved scan compares. The raw values are stored in the scan
// book: renaming a case breaks saved scans.
enum class ScanComparator {
    over,
    under,
    before,
    after,
    ever,
    never,
    matches,
    doesNotMatch,
    contains,
    doesNotContain,
    holds,
    doesNotHold,
};

template <>
struct RawNames<ScanComparator> {
    static constexpr std::array names{"over",    "under",        "before",   "after",
                                      "ever",    "never",        "matches",  "doesNotMatch",
                                      "contains", "doesNotContain", "holds", "doesNotHold"};
};

// "is over", "at some point", "is not"...
std::string label(ScanComparator comparator);

// False for the four comparators that stand alone (ever, never, holds,
// doesNotHold): their rules carry no value.
constexpr bool takesValue(ScanComparator comparator) {
    switch (comparator) {
        case ScanComparator::ever:
        case ScanComparator::never:
        case ScanComparator::holds:
        case ScanComparator::doesNotHold: return false;
        default: return true;
    }
}

}  // namespace vantry

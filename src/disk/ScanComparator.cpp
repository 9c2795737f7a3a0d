/*
 * Maps each comparator to fixed wording through a switch with no default, so a compiler can warn
 * when a new enumerator lacks its words.
 */
#include "disk/ScanComparator.h"

namespace vantry {

std::string label(ScanComparator comparator) {
    switch (comparator) {
        case ScanComparator::over: return "is over";
        case ScanComparator::under: return "is under";
        case ScanComparator::before: return "is before";
        case ScanComparator::after: return "is after";
        case ScanComparator::ever: return "at some point";
        case ScanComparator::never: return "never";
        case ScanComparator::matches: return "is";
        case ScanComparator::doesNotMatch: return "is not";
        case ScanComparator::contains: return "contains";
        case ScanComparator::doesNotContain: return "does not contain";
        case ScanComparator::holds: return "yes";
        case ScanComparator::doesNotHold: return "no";
    }
    // Reached by a value outside the enumerators, such as one cast from an integer.
    return {};
}

}  // namespace vantry

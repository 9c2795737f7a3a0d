#pragma once

#include "base/RawEnum.h"
#include "disk/ScanComparator.h"

#include <array>
#include <span>
#include <string>
#include <vector>

namespace vantry {

// What a rule of a saved scan looks at. The raw values are stored in the scan
// book; the declaration order is the order of every menu.
enum class ScanAttribute {
    size,
    lastOpened,
    timesOpened,
    kind,
    name,
    whereItLives,
    alreadyUsedToInstall,
    copyInICloud,
};

template <>
struct RawNames<ScanAttribute> {
    static constexpr std::array names{"size", "lastOpened",   "timesOpened",          "kind",
                                      "name", "whereItLives", "alreadyUsedToInstall", "copyInICloud"};
};

// "Size", "Last opened", "Already used to install something"...
std::string label(ScanAttribute attribute);

// The comparators a rule with this attribute may use; the first is the one a
// new rule starts with.
std::span<const ScanComparator> comparators(ScanAttribute attribute);

// The comparator kept when the attribute allows it, else the attribute's first.
ScanComparator repaired(ScanComparator comparator, ScanAttribute attribute);

// What a new-rule menu may offer, in declaration order: the last-opened and
// times-opened rules only when some file's last opening is known (a date or
// never), the kind rule only when some file kind is known.
std::vector<ScanAttribute> availableAttributes(bool lastOpenedKnown, bool kindsKnown);

}  // namespace vantry

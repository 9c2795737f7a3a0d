#pragma once

#include "base/RawEnum.h"
#include "clean/CleanFinding.h"

#include <string>

namespace vantry {

// How review rows are sorted.
enum class CleanRowOrder { size, name };

template <>
struct RawNames<CleanRowOrder> {
    static constexpr std::array names{"size", "name"};
};

std::string title(CleanRowOrder order);
std::string symbolName(CleanRowOrder order);
// Whether the order reads ascending by default: name does (A to Z), size
// does not (largest first).
bool ascendsByDefault(CleanRowOrder order);
inline bool defaultAscending(CleanRowOrder order) { return ascendsByDefault(order); }

// The order's comparator in its natural direction; equal keys fall back to
// the finding ids in plain string order.
bool ordersBefore(CleanRowOrder order, const CleanFinding& a, const CleanFinding& b);

// The finding ids ("<target>:<path>") compared as plain strings.
int compareFindingIDs(const CleanFinding& a, const CleanFinding& b);

}  // namespace vantry

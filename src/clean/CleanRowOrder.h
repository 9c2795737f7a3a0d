#pragma once

#include "base/RawEnum.h"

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

}  // namespace vantry

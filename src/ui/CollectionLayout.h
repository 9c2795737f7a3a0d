#pragma once

#include "base/RawEnum.h"

#include <string_view>

namespace vantry {

// The two ways a collection page lays out its items. The apps pages keep the
// user's choice by its raw value ("appsBrowserLayout", "updatesBrowserLayout");
// only the exact texts "grid" and "list" read back as a layout.
enum class CollectionLayout { grid, list };

template <>
struct RawNames<CollectionLayout> {
    static constexpr std::array names{"grid", "list"};
};

// The symbol of the layout's segment in the layout picker.
constexpr std::string_view segmentSymbol(CollectionLayout layout) {
    return layout == CollectionLayout::grid ? "square.grid.2x2" : "list.bullet";
}

// What assistive technology reads for the segment (not translated).
constexpr std::string_view accessibilityLabel(CollectionLayout layout) {
    return layout == CollectionLayout::grid ? "Grid" : "List";
}

}  // namespace vantry

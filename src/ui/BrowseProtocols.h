#pragma once

#include "base/Dates.h"
#include "base/RawEnum.h"

#include <concepts>
#include <string>
#include <vector>

namespace vantry {

// What a collection page offers to narrow its list: a plain enumeration (its
// raw value is its identity, its case order the menu order) with a title, a
// symbol and a one-line caption, and `items`, the items it keeps from the full
// list judged at a date, in an order of its own. Conformers declare these as
// free functions beside the enumeration. The count a scope menu shows is
// `count` (ui/BrowseScopeCount.h); a scope whose `items` keeps what one test
// of each item admits may offer that test as `admits(scope, item, now)`,
// which the count then uses.
template <class Scope, class Item>
concept BrowseScope = RawEnum<Scope> && requires(Scope scope, const std::vector<Item>& all, Date now) {
    { title(scope) } -> std::convertible_to<std::string>;
    { symbolName(scope) } -> std::convertible_to<std::string>;
    { caption(scope) } -> std::convertible_to<std::string>;
    { items(scope, all, now) } -> std::convertible_to<std::vector<Item>>;
};

// An order a collection page offers: a plain enumeration with a title, a
// symbol, and the direction it takes when the user switches to it
// (ascending for names, descending for sizes and dates).
template <class Sort>
concept BrowseSort = RawEnum<Sort> && requires(Sort sort) {
    { title(sort) } -> std::convertible_to<std::string>;
    { symbolName(sort) } -> std::convertible_to<std::string>;
    { defaultAscending(sort) } -> std::convertible_to<bool>;
};

// The order and direction after the user chooses `chosen` in a sort menu:
// another order takes its own default direction; the current one again
// leaves the direction alone.
template <class Sort>
struct SortChoice {
    Sort sort;
    bool ascending;
    friend bool operator==(const SortChoice&, const SortChoice&) = default;
};

template <BrowseSort Sort>
SortChoice<Sort> chooseSort(Sort current, bool ascending, Sort chosen) {
    return {chosen, chosen == current ? ascending : static_cast<bool>(defaultAscending(chosen))};
}

}  // namespace vantry

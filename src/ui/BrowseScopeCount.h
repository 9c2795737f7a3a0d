#pragma once

#include "base/Dates.h"
#include "ui/BrowseProtocols.h"

#include <algorithm>
#include <concepts>
#include <vector>

namespace vantry {

// How many of `all` the scope lists at `now`: one pass of the scope's own
// `items`, or of its `admits` where it has one, which copies no item (a
// review of 100,000 findings is counted several times while a page is
// built). Never cached: a scope menu counts afresh each time it is built.
template <class Scope, class Item>
    requires BrowseScope<Scope, Item>
int count(Scope scope, const std::vector<Item>& all, Date now) {
    if constexpr (requires(const Item& item) {
                      { admits(scope, item, now) } -> std::convertible_to<bool>;
                  }) {
        return static_cast<int>(
            std::count_if(all.begin(), all.end(), [&](const Item& item) { return admits(scope, item, now); }));
    } else {
        return static_cast<int>(items(scope, all, now).size());
    }
}

}  // namespace vantry

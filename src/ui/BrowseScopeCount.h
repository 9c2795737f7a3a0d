#pragma once

#include "base/Dates.h"
#include "ui/BrowseProtocols.h"

#include <vector>

namespace vantry {

// How many of `all` the scope lists at `now`: one pass of the scope's own
// `items`. Never cached: a scope menu counts afresh each time it is built.
template <class Scope, class Item>
    requires BrowseScope<Scope, Item>
int count(Scope scope, const std::vector<Item>& all, Date now) {
    return static_cast<int>(items(scope, all, now).size());
}

}  // namespace vantry

#pragma once

#include "base/RawEnum.h"
#include "running/AppTile.h"

#include <string>
#include <vector>

namespace vantry {

// Which apps the board shows: every one, those running without the user
// (forgotten or keeping the computer awake), or the paused ones.
enum class AppBentoScope { everything, withoutYou, paused };
template <>
struct RawNames<AppBentoScope> {
    static constexpr std::array names{"everything", "withoutYou", "paused"};
};

// "Everything", "Running without you", "Paused".
std::string title(AppBentoScope scope);

// The tiles the scope keeps, in the given order.
std::vector<AppTile> applyScope(AppBentoScope scope, const std::vector<AppTile>& tiles);

}  // namespace vantry

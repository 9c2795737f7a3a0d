#pragma once

#include "model/VantryWindow.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantry {

// The app's own "vantry://" addresses. There are exactly two routes, one per
// window of its own; nothing else of an address is ever used (no paths, no
// queries, no other hosts), so outside input never becomes a path or a
// command.
namespace AppURL {

inline constexpr std::string_view kDashboard = "vantry://dashboard";
inline constexpr std::string_view kBuildAware = "vantry://buildaware";

// The window an address opens: an exact, case-sensitive match of one route.
std::optional<VantryWindow> windowFor(std::string_view address);

// The identifier of a window of its own ("dashboard", "buildAware"); the
// other destinations have none.
std::optional<std::string_view> windowIdentifier(VantryWindow window);

// "vantry://" and the identifier in lower case, for the two windows.
std::optional<std::string> addressFor(VantryWindow window);

// What a second launch hands to the running copy: the first "vantry:"
// argument when it is a known route, otherwise the dashboard route.
std::string handOffAddress(const std::vector<std::string>& arguments);

}  // namespace AppURL

}  // namespace vantry

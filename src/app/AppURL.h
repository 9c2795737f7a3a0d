#pragma once

#include "model/VantryWindow.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantry {

// What one of the app's own addresses asks for: one of the two windows, or
// one of the three actions of the desktop entry (free memory, scan the disk,
// the status panel).
enum class AppRoute { dashboard, buildAware, freeMemory, scanDisk, panel };

// The app's own "vantry://" addresses. There are exactly five routes: one per
// window of its own and one per action of the desktop entry; nothing else of
// an address is ever used (no paths, no queries, no other hosts), so outside
// input never becomes a path or a command.
namespace AppURL {

inline constexpr std::string_view kDashboard = "vantry://dashboard";
inline constexpr std::string_view kBuildAware = "vantry://buildaware";
inline constexpr std::string_view kFreeMemory = "vantry://free-memory";
inline constexpr std::string_view kScanDisk = "vantry://scan-disk";
inline constexpr std::string_view kPanel = "vantry://panel";

// The route an address names: an exact, case-sensitive match.
std::optional<AppRoute> routeFor(std::string_view address);
// The address of a route.
std::string_view address(AppRoute route);

// The window an address opens: an exact, case-sensitive match of one route.
std::optional<VantryWindow> windowFor(std::string_view address);

// The identifier of a window of its own ("dashboard", "buildAware"); the
// other destinations have none.
std::optional<std::string_view> windowIdentifier(VantryWindow window);

// "vantry://" and the identifier in lower case, for the two windows.
std::optional<std::string> addressFor(VantryWindow window);

// What a second launch hands to the running copy: the first "vantry:"
// argument when it is one of the routes, otherwise the dashboard route.
std::string handOffAddress(const std::vector<std::string>& arguments);

}  // namespace AppURL

}  // namespace vantry

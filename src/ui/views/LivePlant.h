#pragma once

#include <string_view>

class QWidget;

namespace vantry {

// Faults the live check plants in the app to show that it catches them. A
// plant is on only while the live probe runs (its socket variable is set)
// and the plant variable names it; a normal start never reads further.
namespace LivePlant {

inline constexpr const char* kProbeVariable = "VANTRY_LIVE_PROBE";
inline constexpr const char* kVariable = "VANTRY_LIVE_PLANT";

// Whether the check planted `fault` in this start.
bool planted(std::string_view fault);

// The cut the check planted for the fit record to find, when it planted
// one: "narrow-label", a plain label half as wide as its text; or
// "unscrollable-view", a view wider than a viewport whose bar is off.
// Null otherwise.
QWidget* plantedCut();

}  // namespace LivePlant

}  // namespace vantry

#pragma once

namespace vantry {

// The windows and window-like destinations that window routing can open.
// Deliberately without a string form: routing decides how each is shown.
enum class VantryWindow { dashboard, settings, autopilot, buildAware, devSpace, explorer, about };

}  // namespace vantry

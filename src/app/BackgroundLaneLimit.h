#pragma once

namespace vantry {

// How many utility-class jobs may run at once across the app:
// half the active processors when there are more than 7, otherwise 4.
constexpr int backgroundLaneLimit(int activeProcessors) { return activeProcessors > 7 ? activeProcessors / 2 : 4; }

}  // namespace vantry

#pragma once

namespace vantry {

// How many utility-class jobs may run at once across the app:
// half the active processors when there are more than 7, otherwise 4.
constexpr int backgroundLaneLimit(int activeProcessors) { return activeProcessors > 7 ? activeProcessors / 2 : 4; }

// Threads kept for user-initiated work alone (what the user is waiting on):
// one per active processor, at least 4.
constexpr int userInitiatedSlots(int activeProcessors) { return activeProcessors > 4 ? activeProcessors : 4; }

}  // namespace vantry

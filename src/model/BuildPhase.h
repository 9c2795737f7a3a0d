#pragma once

#include <optional>

namespace vantry {

// The phase of build-aware cleaning; the integer raw values are fixed.
enum class BuildPhase { watching = 0, warming = 1, running = 2, doneIdle = 3 };

constexpr int rawValue(BuildPhase phase) { return static_cast<int>(phase); }

constexpr std::optional<BuildPhase> buildPhaseFromRaw(int raw) {
    if (raw < 0 || raw > 3) return std::nullopt;
    return static_cast<BuildPhase>(raw);
}

}  // namespace vantry

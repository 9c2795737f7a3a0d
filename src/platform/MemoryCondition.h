#pragma once

#include "base/RawEnum.h"

#include <cstdint>

namespace vantry {

// The kernel's memory-pressure level as the app knows it.
enum class MemoryPressureLevel { normal, warn, critical, unknown };

template <>
struct RawNames<MemoryPressureLevel> {
    static constexpr std::array names{"normal", "warn", "critical", "unknown"};
};

// The level as a reader sees it: "Normal", "Warning", "Critical", "Unknown".
constexpr const char* pressureLevelWord(MemoryPressureLevel level) {
    switch (level) {
        case MemoryPressureLevel::normal: return "Normal";
        case MemoryPressureLevel::warn: return "Warning";
        case MemoryPressureLevel::critical: return "Critical";
        case MemoryPressureLevel::unknown: return "Unknown";
    }
    return "Unknown";
}

constexpr bool isElevated(MemoryPressureLevel level) {
    return level == MemoryPressureLevel::warn || level == MemoryPressureLevel::critical;
}

// The memory-pressure events a pressure source delivers, as a bit set.
enum MemoryPressureEvent : std::uint32_t {
    memoryPressureNormalEvent = 0x1,
    memoryPressureWarnEvent = 0x2,
    memoryPressureCriticalEvent = 0x4,
};

constexpr MemoryPressureLevel memoryPressureLevel(std::uint32_t events) {
    if (events & memoryPressureCriticalEvent) return MemoryPressureLevel::critical;
    if (events & memoryPressureWarnEvent) return MemoryPressureLevel::warn;
    return MemoryPressureLevel::normal;
}

// The memory health of a snapshot, mildest first. `unknown` is a reading
// that failed: it is never taken for tight memory nor for calm.
enum class Health { flowing, backingUp, clogged, unknown };

template <>
struct RawNames<Health> {
    static constexpr std::array names{"flowing", "backingUp", "clogged", "unknown"};
};

// What the mascot and face show: the three health states and two of its own.
enum class MenuState { flowing, backingUp, clogged, plunging, paused };

}  // namespace vantry

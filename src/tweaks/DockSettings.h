#pragma once

#include "base/RawEnum.h"
#include "tweaks/NativeExposure.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantry {

// One dock key the dock page switches, by its name in the dock's domain.
struct DockKey {
    std::string name;
    NativeExposure nativeUI;

    friend bool operator==(const DockKey&, const DockKey&) = default;

    static constexpr const char* kDomain = "com.apple.dock";
    static constexpr const char* kDelay = "autohide-delay";
    static constexpr const char* kAnimation = "autohide-time-modifier";
    static DockKey minimizeEffect();
    static DockKey staticOnly();
    static DockKey noBouncing();
    // Every key name of the dock page, in its order.
    static std::vector<std::string> pageKeys();
};

enum class MinimizeEffect { genie, scale, suck };

template <>
struct RawNames<MinimizeEffect> {
    static constexpr std::array names{"genie", "scale", "suck"};
};

// The two timing keys chosen together.
enum class DockRevealSpeed { system, fast, instant };

template <>
struct RawNames<DockRevealSpeed> {
    static constexpr std::array names{"system", "fast", "instant"};
};

// The delay and animation time a speed writes; none for `system` (both reset).
struct DockRevealTiming {
    std::optional<double> delay;
    std::optional<double> animation;
};
DockRevealTiming dockRevealTiming(DockRevealSpeed speed);

// What the dock keys hold, in the page's terms: absent when unset or
// unreadable; never a substituted default.
struct DockConfiguration {
    std::optional<double> autohideDelay;
    std::optional<double> autohideTime;
    std::optional<bool> staticOnly;
    std::optional<bool> noBouncing;
    std::optional<MinimizeEffect> minimizeEffect;

    friend bool operator==(const DockConfiguration&, const DockConfiguration&) = default;

    // The speed the two timings amount to; any other pair is `system`.
    DockRevealSpeed revealSpeed() const;
};

// Whether `gdbus call ... GetExtensionInfo` printed an extension in state 1 (enabled).
bool extensionInfoShowsEnabled(std::string_view output);

}  // namespace vantry

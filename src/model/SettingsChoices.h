#pragma once

#include "base/RawEnum.h"

namespace vantry {

// The values of the app's choice settings. Their raw values are the stored
// form in the defaults, so they never change.

// What the menu-bar item shows.
enum class MenuBarDisplay { runner, metrics };
template <>
struct RawNames<MenuBarDisplay> {
    static constexpr std::array names{"runner", "metrics"};
};

// The x-ray effect drawn over what a scan is reading.
enum class ScanEffect { automatic, light, dark, off };
template <>
struct RawNames<ScanEffect> {
    static constexpr std::array names{"automatic", "light", "dark", "off"};
};

// Card surfaces: flat panels or glass.
enum class CardStyle { flat, liquid };
template <>
struct RawNames<CardStyle> {
    static constexpr std::array names{"flat", "liquid"};
};

// The app's appearance.
enum class AppearanceMode { system, light, dark };
template <>
struct RawNames<AppearanceMode> {
    static constexpr std::array names{"system", "light", "dark"};
};

// The unit of shown temperatures; `automatic` (stored "auto") follows the locale.
enum class TempUnit { automatic, celsius, fahrenheit };
template <>
struct RawNames<TempUnit> {
    static constexpr std::array names{"auto", "celsius", "fahrenheit"};
};

// How early the app nudges the user about cleaning.
enum class Sensitivity { relaxed, balanced, eager };
template <>
struct RawNames<Sensitivity> {
    static constexpr std::array names{"relaxed", "balanced", "eager"};
};

}  // namespace vantry

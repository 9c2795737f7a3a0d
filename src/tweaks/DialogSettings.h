#pragma once

#include "tweaks/NativeExposure.h"

#include <array>
#include <optional>
#include <string>

namespace vantry {

// One Boolean window or save-panel key of the global domain.
struct DialogKey {
    std::string name;
    NativeExposure nativeUI;

    friend bool operator==(const DialogKey&, const DialogKey&) = default;

    static constexpr const char* kDomain = "NSGlobalDomain";
    static constexpr const char* kResizeTime = "NSWindowResizeTime";
    static DialogKey expandedSavePanel();
    static DialogKey saveToCloud();
    static DialogKey dragAnywhere();
    static DialogKey windowAnimations();
    // The four, in the order of `DialogConfiguration`.
    static std::array<DialogKey, 4> all();
};

// What the five keys hold: absent when unset or unreadable; never a substituted default.
struct DialogConfiguration {
    std::optional<bool> expandedSavePanel;
    std::optional<bool> saveToCloud;
    std::optional<bool> dragAnywhere;
    std::optional<bool> windowAnimations;
    std::optional<double> resizeTime;

    friend bool operator==(const DialogConfiguration&, const DialogConfiguration&) = default;
};

}  // namespace vantry

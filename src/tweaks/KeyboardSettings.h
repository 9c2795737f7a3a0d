#pragma once

#include "tweaks/NativeExposure.h"
#include "tweaks/PreferenceDomainWriting.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace vantry {

// One keyboard key the keyboard page shows, by its name in the global domain.
struct KeyboardKey {
    std::string name;
    NativeExposure nativeUI;

    friend bool operator==(const KeyboardKey&, const KeyboardKey&) = default;

    static constexpr const char* kDomain = "NSGlobalDomain";
    static KeyboardKey pressAndHold();
    static KeyboardKey initialKeyRepeat();
    static KeyboardKey keyRepeat();
    // The three, in the page's order.
    static std::array<KeyboardKey, 3> all();
};

// What the keyboard keys hold, in the page's terms: absent when
// unreadable; never a substituted default. The delay and the interval are
// milliseconds, as the desktop keeps them, with the range the desktop
// declares for each (absent when it does not say).
struct KeyboardConfiguration {
    std::optional<bool> pressAndHold;
    std::optional<std::int64_t> initialKeyRepeat;
    std::optional<std::int64_t> keyRepeat;
    std::optional<IntegerRange> initialKeyRepeatRange;
    std::optional<IntegerRange> keyRepeatRange;

    friend bool operator==(const KeyboardConfiguration&, const KeyboardConfiguration&) = default;
};

}  // namespace vantry

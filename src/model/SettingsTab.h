#pragma once

#include "base/RawEnum.h"

namespace vantry {

// The tabs of the settings window. The raw value is also the tab's label
// and its identity.
enum class SettingsTab { general, privacy, appearance, maintenance, autopilot, menuBar };

template <>
struct RawNames<SettingsTab> {
    static constexpr std::array names{"General", "Privacy", "Appearance", "Maintenance", "Autopilot", "Status Panel"};
};

}  // namespace vantry

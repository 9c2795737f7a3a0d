#pragma once

#include <string_view>

namespace vantry {

// The identifier of the settings window.
inline constexpr std::string_view kSettingsWindowIdentifier = "settings";

// The open-window action the windowing side hands to the delegate: opens
// the app's window with this identifier ("dashboard", "buildAware",
// "settings"), making it when needed, or brings it forward.
class WindowOpening {
public:
    virtual ~WindowOpening() = default;
    virtual void openWindow(std::string_view identifier) = 0;
};

}  // namespace vantry

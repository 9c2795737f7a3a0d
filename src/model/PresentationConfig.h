#pragma once

namespace vantry {

// The options of presentation mode.
struct PresentationConfig {
    bool hideDesktopIcons = false;
    bool doNotDisturb = false;
    bool muteMic = false;
    bool clearClipboard = false;

    friend bool operator==(const PresentationConfig&, const PresentationConfig&) = default;
};

}  // namespace vantry

#pragma once

namespace vantry {

// The options of presentation mode (saved under "vantry.pres.*").
struct PresentationConfig {
    bool hideDesktopIcons = true;
    bool doNotDisturb = true;
    bool muteMic = true;
    bool clearClipboard = false;

    friend bool operator==(const PresentationConfig&, const PresentationConfig&) = default;
};

}  // namespace vantry

#pragma once

namespace vantry {

// What views ask of the quick tools service. The app has no quick tools
// service yet; its slot in AppServices stays empty and these calls are not
// made until it comes.
class QuickToolsServicing {
public:
    virtual ~QuickToolsServicing() = default;
    // Turns Keep Awake on (restarting it with the stored options) or off.
    virtual void setKeepAwake(bool on) = 0;
};

}  // namespace vantry

#pragma once

#include <cstdint>
#include <set>

namespace vantry {

// The overlay that covers the windows of a paused app in front. The process
// service hands it the paused set after every pause and resume; it then shows,
// moves or hides its panels.
class PauseOverlayPresenting {
public:
    virtual ~PauseOverlayPresenting() = default;
    virtual void showPaused(const std::set<std::int32_t>& pausedPids) = 0;
};

}  // namespace vantry

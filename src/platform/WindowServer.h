#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vantry {

// One top-level window as the window server lists it; any part may be
// missing. Bounds are in global coordinates (origin top-left, y down).
struct WindowServerEntry {
    struct Bounds {
        double x = 0;
        double y = 0;
        double width = 0;
        double height = 0;
        friend bool operator==(const Bounds&, const Bounds&) = default;
    };
    std::optional<std::int32_t> ownerPid;
    // 0 for normal application windows (and dialogs); other kinds (docks,
    // panels, menus, desktops) lie on other layers.
    std::optional<int> layer;
    std::optional<Bounds> bounds;
};

// The windows on screen, front to back. Linux: the X11 window manager's
// stacking list (EWMH) on `display` ($DISPLAY when nothing is given); empty
// without a display or a window manager that keeps the list.
std::vector<WindowServerEntry> onScreenWindowList(const std::optional<std::string>& display = std::nullopt);

// The pid of the app in front: the owner of the window the window manager
// marks active (EWMH _NET_ACTIVE_WINDOW and its _NET_WM_PID) on `display`
// ($DISPLAY when nothing is given); nothing without a display, a window
// manager that keeps the mark, an active window or its pid.
std::optional<std::int32_t> activeWindowOwnerPid(const std::optional<std::string>& display = std::nullopt);

}  // namespace vantry

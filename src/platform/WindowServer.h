#pragma once

#include "base/Rect.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vantry {

// One top-level window as the window server lists it; any part may be
// missing. Bounds are in global coordinates (origin top-left, y down).
struct WindowServerEntry {
    using Bounds = Rect;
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


// The bounds of the window the window manager marks active when it shows
// it full screen (EWMH _NET_WM_STATE_FULLSCREEN) on `display` ($DISPLAY
// when nothing is given); nothing otherwise, or without a display.
std::optional<WindowServerEntry::Bounds> activeFullScreenWindow(const std::optional<std::string>& display = std::nullopt);
// The desktop the window manager shows now (EWMH _NET_CURRENT_DESKTOP);
// nothing without a display or a window manager that keeps it.
std::optional<std::uint32_t> currentDesktop(const std::optional<std::string>& display = std::nullopt);
// What a request to close windows reached: the windows asked (ids of the
// window manager's client list), and whether the display answered the round
// trip made after the requests (false: the display was lost or never there,
// so nothing is known to have arrived).
struct WindowCloseRequest {
    std::vector<std::uint32_t> asked;
    bool answered = false;
    friend bool operator==(const WindowCloseRequest&, const WindowCloseRequest&) = default;
};

// Asks the window manager to close every top-level window the processes own
// (EWMH _NET_CLOSE_WINDOW for each window of _NET_CLIENT_LIST whose owner
// is one of `pids`), as a click on each window's close button would; the
// app may ask about unsaved work. Makes a round trip before it disconnects,
// so the requests have reached the server. Nothing is asked without a
// display or a window manager that keeps the list.
WindowCloseRequest closeWindowsOwnedBy(const std::vector<std::int32_t>& pids,
                                       const std::optional<std::string>& display = std::nullopt);

// The top-level windows the window manager lists now (_NET_CLIENT_LIST),
// for reading back what a close did; nothing when the display or the list
// cannot be read (never an empty list that would read as "all closed").
std::optional<std::vector<std::uint32_t>> clientWindows(const std::optional<std::string>& display = std::nullopt);

// The processes behind the desktop's own windows on an X11 display ($DISPLAY
// when nothing is given), each found by the X server's own record of its
// clients (the X-Resource extension), else by the window's _NET_WM_PID. Any
// part is missing when the display, the selection or the answer is.
struct DesktopShellWindows {
    std::optional<std::int32_t> server;         // the X server (peer of the connection)
    std::optional<std::int32_t> windowManager;  // owner of "WM_S<n>", else of _NET_SUPPORTING_WM_CHECK
    std::optional<std::int32_t> compositor;     // owner of "_NET_WM_CM_S<n>"
    std::optional<std::int32_t> tray;           // owner of "_NET_SYSTEM_TRAY_S<n>"
    std::vector<std::int32_t> docks;            // owners of dock windows (panels, bars)
    std::vector<std::int32_t> desktops;         // owners of desktop windows
    friend bool operator==(const DesktopShellWindows&, const DesktopShellWindows&) = default;
};
DesktopShellWindows desktopShellWindows(const std::optional<std::string>& display = std::nullopt);

// Whether a compositor runs on the display's default screen: some client
// owns "_NET_WM_CM_S<n>", whoever it is. Nothing when the display cannot be
// reached.
std::optional<bool> compositorRunning(const std::optional<std::string>& display = std::nullopt);

// The event code the XFIXES extension's selection-owner notices carry on
// this display (they tell that a selection such as the compositor's changed
// hands); nothing without the display or the extension.
std::optional<std::uint8_t> selectionNoticeEvent(const std::optional<std::string>& display = std::nullopt);

// The colour the system tray asks its icons to draw in (the foreground of its
// "_NET_SYSTEM_TRAY_COLORS", as 16-bit red, green and blue) on an X11
// display; nothing without a tray manager or when it does not say.
struct TrayInk {
    std::uint16_t red = 0;
    std::uint16_t green = 0;
    std::uint16_t blue = 0;
    friend bool operator==(const TrayInk&, const TrayInk&) = default;
};
std::optional<TrayInk> systemTrayInk(const std::optional<std::string>& display = std::nullopt);

}  // namespace vantry

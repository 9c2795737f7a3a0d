#pragma once

#include <string>

namespace vantry {

// One login item. On Linux an XDG autostart entry: `path` is the .desktop
// file that decides (the user's copy over the system's).
struct LoginItem {
    std::string id;
    std::string name;
    std::string path;
    bool enabled = false;
    // Part of the desktop session itself (a system autostart entry with a
    // session phase or restart rule): listed, never switched.
    bool managedBySystem = false;

    friend bool operator==(const LoginItem&, const LoginItem&) = default;
};

}  // namespace vantry

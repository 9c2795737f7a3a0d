#pragma once

#include <optional>
#include <string>

namespace vantry {

// One entry of the system's background-items database.
struct BTMItem {
    enum class Kind { app, loginItem, agent, daemon, group, unknown };
    // Where System Settings lists it.
    enum class Section { openAtLogin, allowInBackground };

    std::string id;
    std::string name;
    std::optional<std::string> developer;  // may be empty or "(null)"
    std::optional<std::string> teamID;
    std::string identifier;
    std::optional<std::string> bundleID;
    Kind kind = Kind::unknown;
    Section section = Section::allowInBackground;
    std::optional<std::string> appPath;
    std::optional<std::string> plistPath;
    bool isOrphan = false;
    bool enabled = false;
    int childCount = 0;
    // A unit held in a state no switch changes ("masked", "static",
    // "generated", "indirect", "linked"), as systemctl says it.
    std::optional<std::string> unitState;

    // The line under the name: the app path, else the plist path (home as
    // "~"), else a real developer name, else the identifier.
    std::string subtitle() const;
};

// The path with the home folder written as "~".
std::string abbreviatingHome(const std::string& path, const std::string& home);

}  // namespace vantry

#pragma once

#include "platform/DesktopApplications.h"

#include <optional>
#include <string>
#include <vector>

namespace vantry {

// The desktop's own updater: the program that installs the package system's
// updates, asking for the administrator's password itself. GNOME Software,
// KDE Discover or Software Updater (update-manager), whichever is installed —
// its program on the search path, or the program its desktop entry's Exec=
// names — the current desktop's own first, then in that order. None where
// none is installed: nothing offers to open one then.
struct DesktopUpdater {
    std::string name;                    // "GNOME Software"
    std::string program;                 // absolute
    std::vector<std::string> arguments;  // the whole argument vector, the program's name first

    static std::optional<DesktopUpdater> find(const DesktopApplications::Folders& folders);

    friend bool operator==(const DesktopUpdater&, const DesktopUpdater&) = default;
};

}  // namespace vantry

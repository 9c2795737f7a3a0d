#pragma once

#include <string>
#include <string_view>

namespace vantry {

// Where the package systems keep their system-wide folders, by their own
// variables, so a session (or a test) that moved them is followed.

// flatpak's system installation: $FLATPAK_SYSTEM_DIR when set, else
// `root` + "/var/lib/flatpak" ("" is "/").
std::string flatpakSystemFolder(std::string_view root = "");

// flatpak's user installation: $FLATPAK_USER_DIR when set, else
// $XDG_DATA_HOME/flatpak (~/.local/share/flatpak).
std::string flatpakUserFolder();
// Whether the user's installation has been made: its repo/ is a folder.
// flatpak's commands that change or fetch (remote-ls, update, uninstall)
// make the installation when it is not there, so a reading asks them of
// the user's installation only when this holds.
bool flatpakUserInstallationExists();

// snapd's state folder (desktop entries, snap images): "/var/lib/snapd"
// under $SNAPPY_GLOBAL_ROOT when set, else under `root`.
std::string snapdStateFolder(std::string_view root = "");

}  // namespace vantry

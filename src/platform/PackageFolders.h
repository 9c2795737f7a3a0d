#pragma once

#include <string>
#include <string_view>

namespace vantry {

// Where the package systems keep their system-wide folders, by their own
// variables, so a session (or a test) that moved them is followed.

// flatpak's system installation: $FLATPAK_SYSTEM_DIR when set, else
// `root` + "/var/lib/flatpak" ("" is "/").
std::string flatpakSystemFolder(std::string_view root = "");

// snapd's state folder (desktop entries, snap images): "/var/lib/snapd"
// under $SNAPPY_GLOBAL_ROOT when set, else under `root`.
std::string snapdStateFolder(std::string_view root = "");

}  // namespace vantry

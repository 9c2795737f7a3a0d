#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantry {

// Where the package systems keep their system-wide folders, by their own
// variables, so a session (or a test) that moved them is followed.

// flatpak's system installation: $FLATPAK_SYSTEM_DIR when set, else
// `root` + "/var/lib/flatpak" ("" is "/").
std::string flatpakSystemFolder(std::string_view root = "");

// flatpak's user installation: $FLATPAK_USER_DIR when set, else
// $XDG_DATA_HOME/flatpak (~/.local/share/flatpak).
std::string flatpakUserFolder();
// Whether the installation at `folder` has been made: its repo/ is a
// folder. flatpak's commands (remote-ls, list, update, uninstall) make the
// installation when it is not there, so a reading asks them of an
// installation only when this holds.
bool flatpakInstallationExists(const std::string& folder);
// The same for the user's installation.
bool flatpakUserInstallationExists();

// snapd's state folder (desktop entries, snap images): "/var/lib/snapd"
// under $SNAPPY_GLOBAL_ROOT when set, else under `root`.
std::string snapdStateFolder(std::string_view root = "");

// The options that point apt at the system root's package state ("-o
// Dir=<root>/"), so a test's fixture lists and status are what apt reads;
// none for the machine's own "/". Placed before apt's command word.
std::vector<std::string> aptRootOptions();
// The same for another root: a checkup's or a fixture's.
std::vector<std::string> aptRootOptions(std::string_view root);

// The folder apt reads its package lists from, as apt is configured:
// Dir::State::lists as `apt-config shell` gives it (so APT_CONFIG and
// /etc/apt/apt.conf.d are followed), apt pointed at the system root as
// every apt run of the app is. Asked once per root and APT_CONFIG in a
// run; where apt-config does not answer, "/var/lib/apt/lists" under the
// root. No trailing slash.
std::string aptListsFolder();
// The same for apt pointed at `root` ("" or "/" for the machine's own).
std::string aptListsFolder(std::string_view root);

// The value `apt-config shell NAME ...` gives NAME in its output (NAME='...'
// with each ' written '\''); nothing when the output sets no such name.
std::optional<std::string> aptConfigShellValue(std::string_view output, std::string_view name);

}  // namespace vantry

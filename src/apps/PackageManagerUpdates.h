#pragma once

#include "model/AppUpdate.h"
#include "model/InstalledApp.h"
#include "model/PendingUpdate.h"
#include "platform/CommandRunner.h"
#include "processes/DesktopAppInventory.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantry {

// What the package managers know about newer versions of installed apps.
struct PackageManagerScan {
    // Homebrew casks, then flatpak apps (the user's installation, then the
    // system's), each in its tool's order. A Debian app's update is its
    // package's, read with the system's updates (debianUpdates).
    std::vector<AppUpdate> updates;

    friend bool operator==(const PackageManagerScan&, const PackageManagerScan&) = default;
};

// Every update made here is applied in place by running its program with
// its arguments. What a tool prints is data: names and identifiers that do
// not have their tool's form are refused before a command is built.
namespace AppUpdateFeeds {

// [a-z0-9][a-z0-9+.-]+
bool isDebianPackageName(std::string_view name);
// A flatpak application id: at most 255 characters, at least two elements
// separated by ".", each element of letters, digits, "_" and "-" that does
// not begin with a digit or "-".
bool isFlatpakID(std::string_view id);

// `brew outdated --cask --json=v2`: one update per cask with a non-empty
// name (and not one that could pass for an option), upgraded by
// `<brew> upgrade --cask <name>`.
std::vector<AppUpdate> brewCaskUpdates(std::string_view json, const std::string& brew);

// One line of `apt list --upgradable`.
struct AptUpgrade {
    std::string package;
    std::string version;  // the candidate
    std::string from;     // the installed version, "" when the line does not say
    // The candidate comes from a security suite: the package system marks it
    // a security update.
    bool security = false;
    friend bool operator==(const AptUpgrade&, const AptUpgrade&) = default;
};
std::vector<AptUpgrade> parseAptUpgradable(std::string_view output);
// Whether one of apt's comma-separated suites ("bookworm-updates,bookworm-security")
// is a security suite: "<release>-security", or the older "<release>/updates".
bool isSecuritySuite(std::string_view suites);

// One line of `flatpak remote-ls --updates --app --columns=application,version`.
struct FlatpakUpgrade {
    std::string id;
    std::string version;  // "" when the remote names none
    friend bool operator==(const FlatpakUpgrade&, const FlatpakUpgrade&) = default;
};
std::vector<FlatpakUpgrade> parseFlatpakUpdates(std::string_view output);

// The programs that apply Debian and flatpak updates: flatpak as found on
// the search path, pkexec and apt-get (run as root) in the system's folders.
struct LinuxUpdaters {
    std::string pkexec;
    std::string aptGet;
    std::string flatpak;
    friend bool operator==(const LinuxUpdaters&, const LinuxUpdaters&) = default;
};

// The programs that apply Debian updates (apt there, pkexec and apt-get in
// the system's folders); none when one is missing, so no update is offered
// that could not be applied.
std::optional<LinuxUpdaters> debianUpdaters(CommandRunner& runner);

// The installed apps among the upgradable Debian packages (the system's one
// reading, "apt:<package>"), one update per package named after its first
// app, so an app and its package are one item with one verdict. Upgraded by
// `pkexec apt-get -o Dpkg::Options::=--force-confdef -o
// Dpkg::Options::=--force-confold install --only-upgrade --no-remove -y
// <package>`: a changed configuration file keeps the one in place (or takes
// the package's default), so dpkg never asks a question nobody can answer.
std::vector<AppUpdate> debianUpdates(const std::vector<PendingUpdate>& packages,
                                     const std::vector<InstalledApp>& installed, const LinuxUpdaters& tools);

// One line of `flatpak list --app --columns=application,active`: an
// installed app and the build (commit) deployed.
struct FlatpakDeployed {
    std::string id;
    std::string build;
    friend bool operator==(const FlatpakDeployed&, const FlatpakDeployed&) = default;
};
std::vector<FlatpakDeployed> parseFlatpakDeployed(std::string_view output);

// The flatpak apps of one installation with an update, named after their
// desktop application when the inventory has one, each with the build
// `deployed` names for it, upgraded by `flatpak update -y --user|--system <id>`.
std::vector<AppUpdate> flatpakUpdates(const std::vector<FlatpakUpgrade>& upgrades, bool userInstallation,
                                      const std::vector<DesktopApp>& apps, const LinuxUpdaters& tools,
                                      const std::vector<FlatpakDeployed>& deployed = {});

// The folder of flatpak's user or system installation (the system root's).
std::string flatpakInstallationFolder(bool userInstallation);

// One installation's updates read again after it changed, never fetched:
// what flatpak's cache of its remotes offers (`remote-ls --updates
// --cached`). flatpak drops a remote's cache after an update or an
// uninstall; then what can be told without fetching: the updates in
// `listed` whose app is still installed at the build it was read at.
// None when flatpak is not there or its installation is not made; nothing
// (`listed` stays) when flatpak does not answer what is installed.
// `desktopApps` is read only when flatpak answers.
std::optional<std::vector<AppUpdate>> followedFlatpakUpdates(
    CommandRunner& runner, bool userInstallation, const std::vector<AppUpdate>& listed,
    const std::function<std::vector<DesktopApp>()>& desktopApps);

// Asks Homebrew and flatpak, one after the other (each presence check 5 s,
// each listing 120 s); a flatpak installation only where it exists, so a
// reading never makes one, what it has installed read just before. `desktopApps` is read only when flatpak is
// there. A tool that is missing or fails gives no updates.
PackageManagerScan packageManagerUpdates(CommandRunner& runner,
                                         const std::function<std::vector<DesktopApp>()>& desktopApps);

}  // namespace AppUpdateFeeds

}  // namespace vantry

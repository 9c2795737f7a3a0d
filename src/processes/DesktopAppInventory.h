#pragma once

#include "base/Dates.h"
#include "model/AppOwner.h"
#include "platform/DesktopApplications.h"
#include "processes/DebianOwners.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vantry {

// One desktop application as the apps inventory reads it: the entry, the
// program it starts and what its owner says about it.
struct DesktopApp {
    DesktopEntry entry;
    std::string bundleId;        // the desktop id without ".desktop"
    std::string executable;      // the Exec program found on the search path, "" when not found
    std::string executableName;  // the base name of the Exec program
    bool broken = false;         // Exec names a program that is not there
    AppOwner owner = AppOwner::none;
    std::optional<std::string> package;  // the Debian package, flatpak id or snap
    std::string version = "—";
    std::optional<std::int64_t> statedBytes;  // a Debian package's Installed-Size
    // The name of the package's entry that states its size, when that is another one.
    std::optional<std::string> sizeCountedWith;
    std::string developer;
    std::optional<std::string> contentPath;  // flatpak deploy folder, AppImage, snap file
    std::optional<Date> installed;           // the entry file's birth time

    friend bool operator==(const DesktopApp&, const DesktopApp&) = default;
};

// Where a desktop application's program and owner are looked for.
struct DesktopAppSources {
    std::string home;        // AppImages are the ones in <home>/Applications
    std::string searchPath;  // ":"-separated folders for programs named without a path
    std::string dataHome;    // the user's flatpak installation is <dataHome>/flatpak
    // dpkg's database, kept between readings; none reads it afresh.
    std::shared_ptr<DebianOwners> debian;

    // The process's own: the command runner's search path, the shared dpkg
    // reading.
    static DesktopAppSources current();
};

namespace DesktopAppInventory {

// Every entry that is shown (Type=Application, neither NoDisplay nor
// Hidden, its TryExec program there, shown on this desktop by OnlyShowIn and
// NotShowIn), one per desktop id in the order of `applications`, with its owner:
// flatpak (user or system) for exported entries, read from the deploy
// folder's metainfo; snap for snapd's entries, read from the snap's
// snap.yaml; AppImage for an entry that starts an .AppImage in
// ~/Applications; dpkg for an entry file a Debian package owns (dpkg's
// own file lists and status, DebianOwners); none otherwise. A Debian package
// that ships several shown entries states its size on the first of them
// only, and the others name that one. What the files say is only ever data.
std::vector<DesktopApp> read(const DesktopApplications& applications, const DesktopAppSources& sources);

// The program an entry starts, by its Exec= (absolute, or the first folder
// of the search path that has it executable), links resolved; "".
std::string findProgram(const std::string& program, const std::string& searchPath);

// "version" and the developer of an AppStream metainfo file: the first
// release's version and the untranslated developer name.
struct Metainfo {
    std::optional<std::string> version;
    std::optional<std::string> developer;
};
Metainfo readMetainfo(const std::string& path);

}  // namespace DesktopAppInventory

}  // namespace vantry

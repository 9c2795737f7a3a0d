#pragma once

#include "apps/AppLastUse.h"
#include "apps/AppPlaceRoots.h"
#include "platform/CommandRunner.h"
#include "platform/DesktopApplications.h"
#include "platform/Places.h"
#include "platform/ProcessTable.h"
#include "processes/DesktopAppInventory.h"

#include <memory>
#include <string>
#include <string_view>

namespace vantry {

// The made-up computer the screens that show installed apps read, so a
// picture never shows the desktop entries, packages, units or home of the
// machine it is drawn on. Its files are tests/data/apps/machine, copied once
// per process into a private folder (removed at exit) and read only through
// the seams the app has: desktop folders, dpkg's admin folder, a place
// table of its own home, recorded tool answers and an empty process table.
class GalleryMachine {
public:
    static const GalleryMachine& shared();

    // Its system folders (usr/share/applications, usr/bin, var/lib/dpkg,
    // etc/systemd/system) and its user's home.
    const std::string& root() const { return root_; }
    const std::string& home() const { return home_; }

    DesktopApplications::Folders folders() const;
    DesktopAppSources desktopSources() const;
    const Places& places() const { return *places_; }
    AppPlaceRoots placeRoots() const { return AppPlaceRoots::from(*places_); }
    AppLastUse::Sources lastUse() const;
    // Answers what its tools would print (apt's upgradable list, unit
    // states, where a tool is); every other run fails to start.
    std::shared_ptr<CommandRunner> commands() const { return commands_; }
    // No process runs on it.
    const ProcessTable& processes() const { return *processes_; }

    // The file of one of its system's desktop entries.
    std::string entryPath(std::string_view desktopId) const;

    GalleryMachine(const GalleryMachine&) = delete;
    GalleryMachine& operator=(const GalleryMachine&) = delete;
    ~GalleryMachine();

private:
    GalleryMachine();

    std::string folder_;
    std::string root_;
    std::string home_;
    std::unique_ptr<Places> places_;
    std::shared_ptr<CommandRunner> commands_;
    std::unique_ptr<ProcessTable> processes_;
};

}  // namespace vantry

#pragma once

#include "apps/AppLastUse.h"
#include "apps/AppPlaceRoots.h"
#include "platform/CommandRunner.h"
#include "platform/DesktopApplications.h"
#include "platform/MountedVolumes.h"
#include "platform/VolumeCapacity.h"
#include "platform/Places.h"
#include "platform/UpdateSources.h"
#include "platform/ProcessTable.h"
#include "monitoring/MemorySampler.h"
#include "network/AppBandwidth.h"
#include "processes/AppUsageGathering.h"
#include "processes/ProcessSnapshot.h"
#include "system/SystemVitals.h"
#include "processes/DesktopAppInventory.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vantry {

// The made-up computer the gallery's screens read, so a picture never shows
// the desktop entries, packages, units, processes or home of the machine it
// is drawn on. Its files are tests/data/apps/machine, copied once per process
// into a private folder (removed at exit), with its documents and process
// table written beside them, and read only through the seams the app has:
// desktop folders, dpkg's admin folder, a place table of its own home,
// recorded tool answers and a recorded /proc.
class GalleryMachine {
public:
    static const GalleryMachine& shared();

    // Its system folders (usr/share/applications, usr/bin, var/lib/dpkg, proc,
    // etc/systemd/system) and its user's home.
    const std::string& root() const { return root_; }
    const std::string& home() const { return home_; }

    DesktopApplications::Folders folders() const;
    DesktopAppSources desktopSources() const;
    const Places& places() const { return *places_; }
    AppPlaceRoots placeRoots() const { return AppPlaceRoots::from(*places_); }
    AppLastUse::Sources lastUse() const;
    // Its user's login shell.
    static constexpr const char* kLoginShell = "/bin/bash";
    // Answers what its tools would print (apt's upgradable list, unit
    // states, where a tool is, the login shell's environment, the crontab);
    // every other run fails to start.
    std::shared_ptr<CommandRunner> commands() const { return commands_; }
    // Its process table (a recorded /proc) and what a scan of it twice a
    // moment apart found: its apps, a coding agent and its server at work.
    const ProcessTable& processes() const { return *processes_; }
    const ProcessSnapshot& running() const { return *running_; }
    // The desktop app each of its processes runs as.
    ProcessAppLookup appLookup() const;
    // Its memory counters, and its vitals: a laptop on battery.
    Snapshot memory() const;
    VitalsSnapshot vitals() const;
    // What its apps send and receive at the `scan`th of a few scans two seconds
    // apart: its browser, the coding agent and its server, the notes app's sync.
    std::vector<AppBandwidth> traffic(int scan) const;
    // A path of its home as its user reads it ("~/Pictures").
    std::string spelled(std::string_view path) const;

    // Its name as the pages say it: its pretty host name, else its host name.
    std::string computerName() const;
    // Its user's given name, by the greeting's rule over its password
    // database (the account with the first user id).
    std::string givenName() const;
    // Its mounts (a recorded mount table, with its disks' labels) and what
    // each mounted disk holds; a path on none of its disks has no capacity.
    MountedVolumes::Sources mounts() const;
    std::optional<VolumeCapacity> capacity(const std::string& mountPath) const;
    // Makes its disks the ones every reader of this process that is given no
    // table of its own sees: its mount table and its disks' device links.
    void lendDisks() const;
    // The update sources its package tools give: apt's alone.
    static std::vector<UpdateSource> updateSources() {
        return presentUpdateSources([](const std::string& program) { return program == "apt-get"; });
    }
    // The label of its system disk.
    static std::string volumeName() { return "Orrery Station"; }
    // The mount point of its USB stick.
    static constexpr const char* kStickMount = "/media/perpetua/ORRERY-ARCHIVE";

    // The leftovers reference its copy of the app installed, as the package puts it.
    std::string corpusPath() const { return root_ + "/usr/share/vantry/leftover-corpus.json"; }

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
    std::unique_ptr<ProcessSnapshot> running_;
};

}  // namespace vantry

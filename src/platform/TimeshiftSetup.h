#pragma once

#include "base/Dates.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantry {

// Where Timeshift keeps its system snapshots, as its own settings say
// (/etc/timeshift/timeshift.json, read under a root folder, "" for "/"):
// in btrfs mode, as snapshots of the system's own btrfs volume; otherwise
// as copies in <device>/timeshift/snapshots on the device the settings name
// by its UUID. Copies on a disk the system runs from are snapshots, like
// btrfs ones; on another disk they are a backup.
struct TimeshiftSetup {
    bool btrfsMode = false;
    std::string deviceUuid;
    std::optional<std::string> device;      // its sysfs name ("sdb1"), when this computer has it
    bool onSystemDisk = false;              // the device shares a disk with "/"
    std::optional<std::string> mountPoint;  // where it is mounted now, as the mount table says

    // Nothing when Timeshift was never set up (no settings, or no device).
    static std::optional<TimeshiftSetup> read(std::string_view root = {});

    // A backup on another disk: copies, on a device that is not the system's.
    bool isBackup() const { return !btrfsMode && !onSystemDisk; }

    // The dates of the copies in <mountPoint>/timeshift/snapshots (folders
    // named "2024-03-01_09-30-01", local time), oldest first; none when the
    // device is not mounted.
    std::vector<Date> copyDates(std::string_view root = {}) const;

    // The copies Timeshift's own run logs record, which every user may read
    // while the device is not mounted (/var/log/timeshift/<date>_<mode>.log):
    // a run that wrote a copy's control file (".../snapshots/<name>/info.json")
    // records that copy by its name; one that only says "Snapshot saved
    // successfully", the run's own time from the log's name. Oldest first;
    // none when the logs cannot be read.
    static std::vector<Date> recordedCopyDates(std::string_view root = {});
};

}  // namespace vantry

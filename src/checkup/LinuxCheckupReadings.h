#pragma once

#include "checkup/CheckupProbes.h"
#include "checkup/ProbeError.h"
#include "base/Dates.h"
#include "platform/DesktopApplications.h"
#include "platform/ProcessTable.h"

#include <chrono>
#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantry {

// The readings the checkup takes from this Linux machine where a check's
// own facility does not exist. Files are read under a root folder ("" for
// "/") so tests hand in a recorded tree; tools run through the probes. A
// source this computer does not have is `toolMissing` naming it, so the
// check is left out as not applying; a malformed value is unreadable.
namespace LinuxCheckupReadings {

template <class T>
using Probed = std::expected<T, ProbeError>;

// The firmware's SecureBoot variable: on or off; `toolMissing` without EFI
// or without the variable.
Probed<bool> secureBootEnabled(std::string_view root);

// Whether the disk "/" stands on is encrypted (a dm-crypt layer in its
// chain); `toolMissing` when no block device is found under "/".
Probed<bool> rootDiskEncrypted(std::string_view root);

// Whether the kernel confines programs: AppArmor enabled, or SELinux
// enforcing. Neither present reads as off.
Probed<bool> confinementEnabled(std::string_view root);

struct PackageHealth {
    std::vector<std::string> unfinished;  // half-installed or unconfigured packages (dpkg --audit)
    bool dependenciesBroken = false;      // apt-get check failed
    std::vector<std::string> held;        // apt-mark showhold
    friend bool operator==(const PackageHealth&, const PackageHealth&) = default;
};
// The package names `dpkg --audit` reports (its indented "name   description" lines).
std::vector<std::string> parseDpkgAudit(std::string_view output);
Probed<PackageHealth> packageHealth(const CheckupProbes& probes);

struct SecurityUpdates {
    std::optional<Date> listsFetched;         // when the package lists last arrived
    std::vector<std::string> securityUpgrades;  // packages waiting from a security suite
    std::int64_t firmwareUpgrades = 0;        // devices fwupd has an upgrade for
    friend bool operator==(const SecurityUpdates&, const SecurityUpdates&) = default;
};
// The packages of `apt list --upgradable` whose suite is a security one.
std::vector<std::string> parseSecurityUpgrades(std::string_view output);
// The newest list in `lists` (apt's lists folder, aptListsFolder in the
// product), or apt's success stamp under `root`; `toolMissing` without
// apt's lists.
Probed<Date> packageListsFetched(std::string_view root, const std::string& lists);
// When the lists arrived and which security upgrades apt lists (through the
// probes), with the firmware's upgrades as `firmwareUpgrades` counts them.
Probed<SecurityUpdates> securityUpdates(const CheckupProbes& probes, std::string_view root,
                                        const std::function<Probed<std::int64_t>()>& firmwareUpgrades);

// The machine's own host names: the kernel's host name, its first label,
// its full name as the resolver gives it (what `hostname -f` prints), and
// /etc/hostname.
std::vector<std::string> ownHostNames(std::string_view root);

struct ThermalState {
    bool hot = false;                  // a zone is at or past a passive, hot or critical trip point
    std::int64_t throttleEvents = 0;   // processor throttling counted since boot
    friend bool operator==(const ThermalState&, const ThermalState&) = default;
};
// Thermal zones against their trip points and the processors' throttle
// counters; `toolMissing` when the machine has neither.
Probed<ThermalState> thermalState(std::string_view root);

// The kernel's crash records in the system journal since `since`: one date
// per "Oops", "Kernel panic", "BUG:" or "general protection fault" line of
// `journalctl -o short-unix`. A journal this user may not read in full is
// `pathUnreadable` naming the systemd-journal group.
std::vector<Date> parseKernelCrashLines(std::string_view output);
Probed<std::vector<Date>> journalCrashes(const CheckupProbes& probes, Date since);

// Processor shares over `interval` from two readings of the process table,
// highest first (through the probes' sample cache).
Probed<std::vector<CheckupProbes::ProcessSample>> processSamples(const CheckupProbes& probes, const ProcessTable& table,
                                                                 Date now, std::chrono::milliseconds interval);

// A system program: a root-owned executable under /usr, /bin, /sbin or /lib
// that others cannot write.
bool isSystemProgram(const std::string& path, std::string_view root = {});
// One of the system's own programs at work: a system program run as a
// system service (its control group a .service of the system slice).
bool isSystemService(const ProcessTable& table, pid_t pid, const std::string& path, std::string_view root = {});

// A sample of the system's own work: a process of a system account (below
// the first user id), not a display server, that is a system service.
bool isSystemWork(const CheckupProbes::ProcessSample& sample, const ProcessTable& table, std::string_view root = {});
// A busy program "Running now" may name though it is not the system's: any
// but this app (`ownPid`) and the display server drawing the screen.
bool mayNameBusy(const CheckupProbes::ProcessSample& sample, pid_t ownPid);

// Whether the desktop's file indexer (localsearch, tracker, baloo) is at
// work: `toolMissing` when none is installed under `root`; otherwise whether
// one runs in the table.
Probed<bool> indexingEnabled(const ProcessTable& table, std::string_view root = {});
// A process sample of one of those indexers, run from the system's own program.
bool isIndexer(const CheckupProbes::ProcessSample& sample, std::string_view root = {});

// What starts without being opened: the user's autostart entries and
// systemd user units, then the system's autostart entries and units.
CheckupProbes::LaunchPlists startupEntries(const DesktopApplications::Folders& folders, const std::string& userUnits,
                                           const std::string& systemUnits);

// What an entry starts: present, missing (an absolute program path with
// nothing there), none named, unreadable, or nothing because it is switched
// off (an autostart entry with Hidden=true or X-GNOME-Autostart-enabled=false,
// a unit `unitStarts` says does not start; without it, a unit its own links
// say is not enabled: SystemdUnitFiles::startsByItsLinks).
// The program is looked for under `root` ("" for "/").
enum class StartupTarget { present, missingProgram, noProgram, unreadable, switchedOff };
StartupTarget startupTarget(const std::string& path,
                            const std::function<bool(const std::string& unitPath)>& unitStarts = {},
                            std::string_view root = {});

}  // namespace LinuxCheckupReadings

}  // namespace vantry

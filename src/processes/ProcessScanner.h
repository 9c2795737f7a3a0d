#pragma once

#include "base/Dates.h"
#include "model/SignerIdentity.h"
#include "platform/ControlGroupIndex.h"
#include "platform/ProcessControl.h"
#include "platform/ProcessTable.h"
#include "processes/ProcessSnapshot.h"
#include "processes/ProjectResolver.h"
#include "processes/SessionProcesses.h"
#include "processes/Spawner.h"

#include <sys/types.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>

namespace vantry {

// What one scan hands to the next: per-process counters and when they were
// read. Keyed by (pid, start time), so a process that takes over a pid starts
// afresh instead of inheriting the old one's idle time and first sighting.
// The maps hold exactly the processes the scan kept.
struct ScanCursor {
    template <class Value>
    using PerProcess = std::unordered_map<ProcessToken, Value, ProcessTokenHash>;

    PerProcess<std::uint64_t> cpuTotalsNS;
    PerProcess<std::uint64_t> wakeups;
    PerProcess<std::uint64_t> pageins;
    Date sampledAt = distantPast();
    // The same moment on the monotonic clock: rates and idle time are
    // measured from it, so setting the wall clock neither inflates nor stalls them.
    std::chrono::steady_clock::time_point sampledAtMonotonic{};
    PerProcess<Date> firstSeen;
    PerProcess<std::int64_t> idleSeconds;
    // Whether the process's control group was one of the desktop session's
    // when last read (a process is read again only while it was).
    PerProcess<bool> sessionGroup;
    // Whether a service unit other than an app's runs the process (read with
    // the control group; kept while the group is not read again).
    PerProcess<bool> unitManaged;
    // The classification of what each process ran (its name, executable and
    // arguments, by their hash): a process that runs the same is not
    // classified again at every scan.
    PerProcess<std::pair<std::size_t, Spawner>> spawners;

    // The cursor of the first scan: empty maps, sampled in the distant past.
    static const ScanCursor& empty();

    friend bool operator==(const ScanCursor&, const ScanCursor&) = default;
};

struct ProcessScanResult {
    ProcessSnapshot snapshot;
    ScanCursor cursor;
};

// The signature of an executable, looked up through the app-wide signer
// cache; nothing when it has none.
using SignerLookup = std::function<std::optional<SignerIdentity>(const std::string& path)>;

// How the coordinator holds the scanner.
class ProcessCursorScanning {
public:
    virtual ~ProcessCursorScanning() = default;
    virtual ProcessScanResult scan(const ScanCursor& previous, bool resolveSigners) = 0;
    // The snapshot with the signers it lacked added, or nothing when no
    // process gains one (most rounds at rest): nothing is copied then.
    virtual std::optional<ProcessSnapshot> addedSigners(const ProcessSnapshot& snapshot) = 0;
};

// Turns the kernel's process table into one snapshot per tick, carrying
// counters from scan to scan in the cursor so rates can be computed. The
// cheap pass reads counters, paths, arguments, spawner, chain and project;
// the signer pass adds code signers for executables in user-installed places.
// The app's own processes and their direct children are never tracked. The
// processes of the desktop session itself (sessionMembers) are classed with
// the system's (spawner kind daemon), so nothing offers to pause or quit them.
class ProcessScanner final : public ProcessCursorScanning {
public:
    struct Sources {
        // The app-wide signer cache by default.
        SignerLookup signers;
        // The app's own pids (the command runner's set by default).
        std::function<std::set<pid_t>()> ownPids;
        std::function<Date()> now;
        // Active processor cores (the CPU ceiling is 100 times this).
        std::function<int()> activeCores;
        // The most threads that read /proc at the same time during one scan
        // (0: the processors this process may run on, at most 8); one per 16
        // processes not listed at the scan before is used.
        unsigned workers = 0;
        // The monotonic clock (steady_clock by default).
        std::function<std::chrono::steady_clock::time_point()> monotonicNow;
        // The desktop session the table's processes run in: this process's
        // (SessionFacts::ofThisProcess) over the system's table, none over a
        // recorded one.
        std::function<SessionFacts()> session;
        // Whether a desktop id is installed, for the units the bus starts
        // for apps (hasDesktopEntry by default).
        std::function<bool(const std::string&)> isDesktopID;
        // The most record files kept open between scans (nothing: a quarter
        // of the open-file limit). None are kept over a recorded table.
        std::optional<std::size_t> keptFiles;
        // The groups of many processes at once, for a scan meeting many new
        // ones, from a tree of at most the groups given: this machine's
        // (ControlGroupIndex::ofThisMachine) over the system's table, none
        // over a recorded one.
        std::function<std::optional<ControlGroupIndex>(std::size_t mostGroups)> controlGroups;
    };

    explicit ProcessScanner(std::shared_ptr<ProjectResolver> projects, ProcessTable table = ProcessTable());
    ProcessScanner(std::shared_ptr<ProjectResolver> projects, ProcessTable table, Sources sources);

    ProcessScanResult scan(const ScanCursor& previous, bool resolveSigners) override;
    std::optional<ProcessSnapshot> addedSigners(const ProcessSnapshot& snapshot) override;
    // The snapshot with every signer it lacked, a copy whether or not any was added.
    ProcessSnapshot enrichSigners(const ProcessSnapshot& snapshot);

    ProjectResolver& projects() { return *projects_; }

private:
    std::shared_ptr<ProjectResolver> projects_;
    ProcessTable table_;
    Sources sources_;
    std::mutex scanLock_;
    std::vector<std::vector<char>> argumentBuffers_;
    // Each listed process's folder and record files, held from scan to scan,
    // and what their last read saw (kept for the kernel's table only).
    std::unordered_map<pid_t, ProcessFiles> files_;
    bool kernelTable_ = false;
    // The pids the last scan listed, in order.
    std::vector<pid_t> listed_;
    // What each process runs, read when it is first seen: its executable,
    // arguments and key names change only with an exec, which renames it or
    // lays its program out afresh. Its working directory, read with them,
    // changes only while it runs.
    struct KnownRun {
        std::string comm;
        std::array<std::uint64_t, 3> layout{};
        std::string executablePath;
        bool details = false;
        std::string args;
        std::vector<std::string> apiKeyEnv;
        std::size_t ranHash = 0;  // of the above, for the spawner cache (0 for a kernel thread)
        std::optional<std::string> cwd;
    };
    std::unordered_map<ProcessToken, KnownRun, ProcessTokenHash> runs_;
    // The boot time only moves when the wall clock is set: read again only
    // when the wall clock moved against the monotonic one since it was read
    // (/proc/stat, where it lives, is one of the dearest files to make).
    std::optional<std::int64_t> bootTime(Date now, std::chrono::steady_clock::time_point monotonicNow);
    std::optional<std::optional<std::int64_t>> boot_;
    std::chrono::nanoseconds bootClockOffset_{0};
};

// One process read on its own, as a scan would list it but without the
// figures that need an earlier scan (rates, idle time, first sight) or a
// signer: its identity, executable, arguments and spawner. Nothing when it
// has ended, cannot be read or is pid 0 or 1. For a process born since the
// last scan that something needs to name now.
std::optional<TrackedProcess> readLoneProcess(const ProcessTable& table, std::int32_t pid);

// Whether the scan reads a process's working directory, arguments and
// environment: not for system places nor anything with "com.apple." in it.
bool readsProcessDetails(const std::string& path);
// Whether an executable lies in a user-installed place (signers are read).
bool isUserInstalledPath(const std::string& path);
// Ancestors of a process, parent first: ids of 2 and above, at most 6.
std::vector<std::int32_t> buildSpawnerChain(std::int32_t pid, const std::unordered_map<std::int32_t, std::int32_t>& parents);
// CPU percent of one core between two totals in nanoseconds over dt seconds,
// capped at 100 times the active cores; 0 without a usable previous total.
double cpuPercent(std::optional<std::uint64_t> previous, std::uint64_t current, double dt, int activeCores);

}  // namespace vantry

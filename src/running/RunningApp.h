#pragma once

#include "base/Dates.h"
#include "platform/ProcessControl.h"
#include "processes/AppUsageGathering.h"
#include "processes/ProcessSnapshot.h"

#include <unistd.h>

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vantry {

// Which of a list of processes the user may pause now and which are paused,
// each in the list's order. Pausable: pid 2 or above, the app's own user,
// started by neither a daemon nor a tool, not paused. Paused: in the
// suspended set, whoever owns it.
struct PauseState {
    std::vector<std::int32_t> pausable;
    std::vector<std::int32_t> paused;

    static PauseState of(const std::vector<TrackedProcess>& processes, const std::set<std::int32_t>& suspended,
                         std::uint32_t userID = ::getuid());

    friend bool operator==(const PauseState&, const PauseState&) = default;
};

// One running application as the board speaks of it: the processes that
// belong to it, taken together. Identified by its bundle path (on Linux the
// desktop entry file stands for the bundle).
struct RunningApp {
    std::string bundlePath;
    std::string name;
    std::vector<std::int32_t> pids;          // in the order of the process table
    std::vector<std::uint64_t> startTimes;   // of `pids`, as the scan read them (0 unread)
    double residentGB = 0;
    double footprintGB = 0;
    double cpuPct = 0;
    bool cpuSampled = false;
    double energyImpact = 0;  // cpuPct + 0.04 x wakeups per second, summed
    bool energySampled = false;
    PauseState pause;
    // The pids the rule of whose process (isUserPausable) lets the user end,
    // in the order of `pids`; the board offers Quit only when there is one.
    std::vector<std::int32_t> quittable;
    std::optional<Date> lastUsed;     // last in front, only when two hours or more ago
    std::optional<Date> lastInFront;  // now for the frontmost app

    // The processes of these pids as the scan saw them, in the given order;
    // a pid that is not the app's is left out.
    std::vector<ProcessToken> tokens(const std::vector<std::int32_t>& subset) const;
    std::vector<ProcessToken> tokens() const { return tokens(pids); }
    // The tokens a quit of the app acts on: the quittable processes as shown.
    std::vector<ProcessToken> quitTokens() const { return tokens(quittable); }

    friend bool operator==(const RunningApp&, const RunningApp&) = default;
};

// "/Applications/Foo.app" -> "Foo", "Bar.app.bundle" -> "Bar"; any other last
// component is kept whole.
std::string runningAppName(const std::string& bundlePath);

// One record from a group of processes (never empty).
RunningApp makeRunningApp(const std::string& bundlePath, const std::vector<TrackedProcess>& processes,
                          const std::set<std::int32_t>& suspended, const std::map<std::string, Date>& lastInFront,
                          const std::optional<std::string>& frontmost, Date now, std::uint32_t userID = ::getuid());

// Whether a process counts toward a running app wherever the apps are read
// (tiles, the sheet's reading and standing, the processor trail): the
// session's own processes and this app (`ownPid`) count toward none.
bool countsTowardApps(const TrackedProcess& process, std::int32_t ownPid = static_cast<std::int32_t>(::getpid()));

// The running apps of a scan: each process (this app's own left out) goes to
// the app bundle that owns its executable, known bundles preferred; a
// process outside every bundle goes to the desktop application `desktopApp`
// names for it (decision 13), under that entry's name; a program no app
// owns that keeps a core busy, under its own (ProcessRanking::ownProgramGroup).
// When `regularApps` is not empty only those bundles count. The list's order
// is not defined.
std::vector<RunningApp> groupRunningApps(const std::optional<ProcessSnapshot>& snapshot,
                                         const std::set<std::int32_t>& suspended,
                                         const std::map<std::string, Date>& lastInFront,
                                         const std::optional<std::string>& frontmost,
                                         const std::set<std::string>& regularApps, Date now, std::int32_t ownPid,
                                         const ProcessAppLookup& desktopApp = {}, std::uint32_t userID = ::getuid());

}  // namespace vantry

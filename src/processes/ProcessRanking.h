#pragma once

#include "processes/RankedApp.h"
#include "processes/TrackedProcess.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vantry {

// Short per-app leaderboards from one snapshot: the processes are grouped by
// the app bundle that owns them (`bundlePaths` runs parallel to `processes`;
// nothing means no bundle), each group's figures are added up over the
// members that qualify, and the `limit` largest groups come first. The
// excluded pid (the app's own) never counts.
namespace ProcessRanking {

using Measure = std::function<double(const TrackedProcess&)>;

std::vector<RankedApp> rankByMeasure(const std::vector<TrackedProcess>& processes,
                                     const std::vector<std::optional<std::string>>& bundlePaths,
                                     std::int32_t excludedPid, int limit, const Measure& measure);
std::vector<RankedApp> rankByCPU(const std::vector<TrackedProcess>& processes,
                                 const std::vector<std::optional<std::string>>& bundlePaths, std::int32_t excludedPid,
                                 int limit);
std::vector<RankedApp> rankByMemory(const std::vector<TrackedProcess>& processes,
                                    const std::vector<std::optional<std::string>>& bundlePaths,
                                    std::int32_t excludedPid, int limit);
std::vector<RankedApp> rankByEnergy(const std::vector<TrackedProcess>& processes,
                                    const std::vector<std::optional<std::string>>& bundlePaths,
                                    std::int32_t excludedPid, int limit);

// A process keeps a processor core busy from half of one up: whatever it is
// (an app's, a shell's loop, a tool), it is then named wherever the app says
// what uses the processor.
inline constexpr double kCoreBusyPercent = 50.0;
inline bool keepsACoreBusy(double cpuPercent) { return cpuPercent >= kCoreBusyPercent; }

// The group a process no app owns is ranked under: its own program (the
// executable's path, "" then its command name), once it keeps a core busy
// on a measured interval and it is `userID`'s own. Nothing otherwise: a tool
// seen for the first time has no measured interval yet, a program that idles
// is no consumer, and another user's program is never offered as the user's.
std::optional<std::string> ownProgramGroup(const TrackedProcess& process, std::uint32_t userID);

// cpuPct + 0.04 x wake-ups per second (cpuPct alone without a wake-up reading).
double energyScore(const TrackedProcess& process);

// "Example" for /Applications/Example.app and for .../Example.app.bundle.
std::string rankedAppName(const std::string& bundlePath);

}  // namespace ProcessRanking

}  // namespace vantry

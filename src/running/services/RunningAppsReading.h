#pragma once

#include "base/Dates.h"
#include "processes/AppUsageGathering.h"
#include "running/AppCondition.h"
#include "running/RunningApp.h"
#include "system/AwakeDay.h"
#include "system/SleepAssertions.h"

#include <optional>

#include <vector>

namespace vantry {

class MemoryState;
class ProcessState;

// The desktop application each process of this machine runs as (decision
// 13), remembered per process (pid and start time) so a view that regroups
// the scan on every render reads a process's control group once. Built on
// first use from the desktop's entries; main thread.
const ProcessAppLookup& sharedDesktopAppLookup();

// The running apps of the process state's latest scan, its paused pids and
// the activation log, at `now`; this app's own process left out. Empty while no
// scan exists. Main thread.
std::vector<RunningApp> runningApps(const ProcessState& process, Date now,
                                    const ProcessAppLookup& desktopApp = sharedDesktopAppLookup());

// What the states know around those apps at `now`: the claims of the apps
// holding the computer awake (from the sleep holders the overview read;
// none before) and today's awake hours, apps playing sound (any of their
// pids among the audio pids), the processor trail and the installed memory.
AppBentoEvidence appBentoEvidence(const ProcessState& process, const MemoryState& memory,
                                  const std::vector<RunningApp>& apps,
                                  const std::optional<std::vector<SleepAssertions::Holder>>& sleepHolders = std::nullopt,
                                  const std::optional<std::vector<AwakeHour>>& awake = std::nullopt,
                                  Date now = std::chrono::system_clock::now());

}  // namespace vantry

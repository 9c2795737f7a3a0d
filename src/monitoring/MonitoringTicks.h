#pragma once

#include "base/Dates.h"
#include "model/DesktopSection.h"
#include "model/OrphanedProcess.h"
#include "processes/AppUsageGathering.h"
#include "processes/ProcessRankings.h"
#include "processes/ProcessSnapshot.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace vantry {

// Whether the process scan of call number `tick` runs: always while the
// popover shows or the main window shows a live section, else every third
// call.
bool processScanDue(long tick, bool popoverVisible, bool mainWindowVisible, DesktopSection section);

// Whether the vitals sample of call number `tick` runs: every call while a
// window or the popover shows, else every fifth.
bool vitalsSampleDue(long tick, bool uiVisible);

// The five leaderboards of one scan; `ownPid` never counts. A process in no
// ".app" bundle counts for the desktop app `desktopApp` names for it, under
// that app's name; without a lookup it counts for no app.
ProcessRankings buildRankings(const ProcessSnapshot& snapshot, std::int32_t ownPid,
                              const ProcessAppLookup& desktopApp = {});

// "Orphans appeared · 2 from Claude Code, 1 from Codex" (groups in name order).
std::string orphanToastText(const std::vector<OrphanedProcess>& appeared);

// The orphans a sweep may end, in list order: found at least 60 s before
// `now`, both in seconds on the monotonic clock (`foundAt` by pid). An
// orphan whose finding time is unknown has no age and is not ended; the
// shown `orphanedAt` date never decides, so setting the wall clock cannot
// make an orphan old early.
std::vector<OrphanedProcess> sweepableOrphans(const std::vector<OrphanedProcess>& orphans,
                                              const std::map<std::int32_t, double>& foundAt, double now);

}  // namespace vantry

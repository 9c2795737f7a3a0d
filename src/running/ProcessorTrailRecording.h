#pragma once

#include "processes/AppProcessorTrail.h"
#include "processes/AppUsageGathering.h"
#include "processes/ProcessSnapshot.h"

#include <cstdint>
#include <map>
#include <string>

namespace vantry {

// How the processor trail advances, once per process scan: the scan's
// samples, then the record.

// At most this many samples per app.
inline constexpr std::size_t kProcessorTrailLimit = 20;

// One sample per app of the scan: the cpuPct of its processes summed
// (unsampled ones add what they hold). A process belongs to the app bundle
// that owns its executable, else to the desktop application `desktopApp`
// names for it; this app's own process and the session's own processes count
// for nothing. Pure.
std::map<std::string, double> processorTrailSamples(const ProcessSnapshot& snapshot, std::int32_t ownPid,
                                                    const ProcessAppLookup& desktopApp = {});

// Appends each sample (raised to 0) to its app's list, keeping the newest
// `kProcessorTrailLimit`; an app without a sample loses its trail.
void recordProcessorTrail(AppProcessorTrail& trail, const std::map<std::string, double>& sample);

}  // namespace vantry

#pragma once

#include "clean/CleanScanProgress.h"
#include "files/ScanBeacon.h"
#include "processes/ScanDurationEstimate.h"
#include "removal/CleanTarget.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vantry {

// Thins a look's progress reports: the first tick, every 32nd tick, a forced
// tick and any tick 0.1 s after the last report pass; the rest are dropped.
struct CleanProgressGate {
    int limit = 32;
    double interval = 0.1;  // seconds of uptime
    int ticks = 0;
    double lastPublishedAt = 0;
    bool forceNext = true;

    // Counts the tick and answers whether it publishes (and then restarts).
    bool admit(double now, bool forced);
};

// The progress step of one look: at each start, heartbeat and finish of a
// detector it asks the gate and, when let through, builds one report from
// the beacon, the kept findings and the duration estimate. The fraction
// follows elapsed time against the best estimate of the whole look, stays at
// most 0.97 until every detector has finished, is exactly 1 then, and never
// moves back.
class CleanScanProgressStep {
public:
    enum class Event { started, heartbeat, finished };

    // What the step reads of the look; the scanner keeps it current.
    struct Look {
        std::shared_ptr<ScanBeacon> beacon;
        std::map<int, CleanTarget> targetByIndex;
        std::vector<CleanTarget> runnableTargets;
        std::size_t nextPosition = 0;  // the first runnable detector not started yet
        int fleetSize = 0;
        int completed = 0;  // finished detectors, locked targets included
        double startUptime = 0;
        std::optional<double> upfrontEstimate;
        ScanDurationEstimate recorded;
        std::string home;
    };

    CleanProgressGate gate;
    ScanFractionRatchet ratchet;

    // `eventTarget` is the detector started or finished, or for a heartbeat
    // the fleet's first; `headlineBytes` gives the kept findings' bytes.
    std::optional<CleanScanProgress> step(const Look& look, double now, Event event, CleanTarget eventTarget,
                                          bool force, const std::function<std::int64_t()>& headlineBytes);

};

}  // namespace vantry

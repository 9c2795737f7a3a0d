#pragma once

#include "base/Dates.h"
#include "model/AutopilotSweep.h"
#include "model/EndedProcess.h"
#include "model/OrphanedProcess.h"
#include "model/SettingsPersistence.h"
#include "platform/MemoryCondition.h"
#include "processes/SafeTermination.h"
#include "processes/TrackedProcess.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vantry {

// What the autopilot evaluation reads at one sensors tick.
struct AutopilotInputs {
    AutopilotValues settings;
    bool buildActive = false;
    double idleSeconds = 0;
    bool onOverview = true;  // no free-up running or on screen
    Health health = Health::unknown;
    bool hasPrediction = false;
    bool sweepRunning = false;
    double now = 0;  // seconds on a clock that only moves forward
    double lastSweepAt = 0;
};

// A sweep to start now: why it was triggered.
struct SweepTrigger {
    bool tight = false;
    bool predicted = false;
    friend bool operator==(const SweepTrigger&, const SweepTrigger&) = default;
};

// Whether a sweep starts now. Memory of unknown health (a failed reading) is
// never tight.
std::optional<SweepTrigger> evaluateAutopilot(const AutopilotInputs& inputs);

// An idle development server found by the process engine.
struct IdleServer {
    std::int32_t pid = 0;
    std::string label;
    std::int64_t ageSeconds = 0;
    double footprintGB = 0;
    friend bool operator==(const IdleServer&, const IdleServer&) = default;
};

// The background step's result: the servers that qualified and were
// signalled, the orphans that were signalled, the pids that ended and the
// memory freed (each ended pid counted once).
struct SweepOutcome {
    std::vector<IdleServer> servers;
    std::vector<OrphanedProcess> orphans;
    std::set<std::int32_t> ended;
    // Each process ended, named as its server or orphan row names it, once.
    std::vector<EndedProcess> endedProcesses;
    double freedGB = 0;
};

struct SweepTools {
    // The process engine's idle development servers among the processes.
    std::function<std::vector<IdleServer>(const std::vector<TrackedProcess>&)> idleServers;
    // Safe termination (terminatePids in the app).
    std::function<TerminationResult(const std::vector<ProcessToken>&, bool force, double grace)> terminate =
        terminatePids;
};

// Ends idle servers at least 600 s old and the given orphans. Each pid is
// signalled only as the process the snapshot saw (its recorded start time);
// a pid the snapshot does not hold has no proof and is left alone; a pid that
// is both a server and an orphan is signalled and counted once. Blocks for
// the termination's grace and settle time when anything is signalled.
SweepOutcome reapSweepTargets(const std::vector<TrackedProcess>& processes,
                              const std::vector<OrphanedProcess>& orphans, const SweepTools& tools);

// The label of a sweep, from what it swept and why.
std::string sweepLabel(const SweepOutcome& outcome, const SweepTrigger& trigger);

// Today's sweeps after a new one: those of other calendar days (local time)
// dropped, the new one appended.
std::vector<AutopilotSweep> appendTodaySweep(std::vector<AutopilotSweep> sweeps, AutopilotSweep sweep, Date now);
double sweepTotalGB(const std::vector<AutopilotSweep>& sweeps);

// True when both dates fall on the same local calendar day.
bool sameLocalDay(Date a, Date b);

}  // namespace vantry

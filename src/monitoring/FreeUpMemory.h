#pragma once

#include "base/Outcome.h"
#include "model/AppEntry.h"
#include "model/EndedProcess.h"
#include "model/MemoryPlan.h"
#include "model/NavigationSelections.h"
#include "model/SignerIdentity.h"
#include "platform/ProcessControl.h"
#include "platform/ProcessTable.h"
#include "processes/MemoryHogFinders.h"
#include "processes/ProcessSnapshot.h"
#include "processes/SafeTermination.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vantry {

// The words of Free Up Memory: a press that found nothing safe says so.
inline constexpr OutcomeWords kFreeUpWords{{"free", "freed"}, "Nothing safe to free right now"};

// What a free-up flow reports when it is done.
struct FreeOutcome {
    std::string title;
    std::string freeNow;  // the free memory after the work, formatted
    std::string hold;     // why some memory stayed in use; may be empty
    std::string auditLabel;
    double gb = 0;        // free memory gained, never negative
    // Each process the flow ended, as it was seen before (the freed view and
    // the record name them).
    std::vector<EndedProcess> ended;
    friend bool operator==(const FreeOutcome&, const FreeOutcome&) = default;

    // What the record keeps as freed: the memory the ended processes held as
    // read at the press (their end read back), else the gain measured; the
    // free figure lags the end by a moment and would record 0 for what went.
    double recordedGB() const;
};

// The blocking steps of the memory flows; each has the machine's default.
struct FreeUpTools {
    std::function<TerminationResult(const std::vector<ProcessToken>&, bool force, double grace)> terminate =
        terminatePids;
    std::function<double()> readFreeGB;  // the counters' free figure now
    std::function<void(double seconds)> sleep;
    std::function<bool(const ProcessToken&)> isRunning = isProcessAlive;
    std::function<double()> monotonicSeconds;
    std::string locale;  // empty: the user's current one
    // The reclaimable leftovers running now, each as the search at the
    // press reads it (name, pid, start time, memory).
    std::function<std::vector<EndedProcess>()> findLeftovers;
    static FreeUpTools system();
};

// The leftover search the press runs: a fresh scan of the process table (the
// machine's unless another is given) and the idle-leftover rule over it,
// each leftover named as the user reads it.
std::vector<EndedProcess> idleLeftoversNow(const ProcessTable& table = ProcessTable::system());

// "Free Up Memory": ends the reclaimable leftovers (each as the scan saw it:
// name, pid, start time, memory) that still run at the press and measures
// what came back; the outcome names those that ended. A leftover gone before
// the press is neither signalled nor named. With no leftover at all the
// outcome says that nothing safe was found, and claims nothing freed.
FreeOutcome releaseIdleLeftovers(const std::vector<EndedProcess>& leftovers, double freeBefore,
                                 const FreeUpTools& tools);

// What the plan builder needs of the machine.
struct PlanTools {
    std::function<std::vector<Leftover>(const std::vector<TrackedProcess>&)> idleLeftovers;
    std::function<std::vector<Leftover>(const std::vector<TrackedProcess>&, int limit, double smallestGB)> idleServers;
    std::function<bool(std::int32_t pid)> holdsUserFileForWriting;
    std::function<std::optional<SignerIdentity>(const std::string& path)> signer;
    // The app of each process that lies in no bundle (a desktop app's), as
    // the main thread read it when the plan was asked for.
    std::map<std::int32_t, std::string> appOf;
    static PlanTools system();
};

// A plan with the start time of every process it names, so closing the
// ticked items signals only the processes the plan was built from.
struct BuiltMemoryPlan {
    MemoryPlan plan;
    std::map<int, std::uint64_t> startTimes;
};

BuiltMemoryPlan buildMemoryPlan(const std::vector<TrackedProcess>& processes,
                                const std::optional<ProcessSnapshot>& snapshot, const std::vector<AppEntry>& apps,
                                const PlanTools& tools);

// The editor that runs a process (its nearest editor-started ancestor), or
// nothing.
std::optional<std::string> editorOwner(std::int32_t pid, const std::optional<ProcessSnapshot>& snapshot,
                                       const PlanTools& tools);

// Adds an app to quit when the items are worth less than 0.5 GB, sorts by
// size and fills the note and the pre-ticked set.
MemoryPlan assembleMemoryPlan(std::vector<MemoryPlanItem> items, const std::vector<AppEntry>& apps,
                              const std::vector<TrackedProcess>& processes, const PlanTools& tools);

// The first hidden app of at least 0.5 GB none of whose processes writes a
// user file; else the first such app at all.
std::optional<AppEntry> pickAppToQuit(const std::vector<AppEntry>& apps, const std::vector<TrackedProcess>& processes,
                                      const PlanTools& tools);

// The app's pid and every process running from inside its bundle, or that
// `appOf` gives to it, ascending.
std::set<std::int32_t> bundlePids(const AppEntry& app, const std::vector<TrackedProcess>& processes,
                                  const std::map<std::int32_t, std::string>& appOf = {});

// Ends the chosen processes, lets editors respawn what they own, waits up to
// 1.5 s for the asked apps to quit, then measures.
FreeOutcome closeIdleProcesses(const std::vector<ProcessToken>& processes, const std::set<std::string>& editors,
                               const std::vector<ProcessToken>& apps, double freeBefore, const std::string& appNames,
                               const FreeUpTools& tools);

// "a & b" in ascending order.
std::string joinedNames(std::vector<std::string> names);

}  // namespace vantry

#pragma once

#include "base/Dates.h"
#include "model/AgentRole.h"
#include "processes/TrackedProcess.h"

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vantry {

// How an agent instance or one agent process is shown.
enum class FleetState { active, idle, hot, orphaned };
std::string_view fleetStateTitle(FleetState state);

// One running agent: its outermost agent process and the agent processes
// below it, largest footprint first.
struct FleetInstance {
    TrackedProcess lead;
    std::vector<TrackedProcess> children;

    // Leads are the agents with no agent (outside `excluded`) in their
    // spawner chain; every other agent joins the farthest agent of its chain.
    // Ordered by peak CPU, then total footprint, both highest first, ties in
    // snapshot order.
    static std::vector<FleetInstance> build(const std::vector<TrackedProcess>& processes,
                                            const std::set<std::int32_t>& excluded);
    double peakCPU() const;
    double totalFootprintGB() const;
    // hot at a peak of 50 % or more; idle when the lead has idled 300 s and
    // the peak is under 5 %; else active.
    FleetState state() const;
};

// The state of one process on its own: hot at 50 % or more, else idle
// after 300 s, else active.
FleetState processFleetState(const TrackedProcess& process);

// An agent process whose agent is gone. The start time makes the reap act
// on this very process only.
struct AgentOrphan {
    std::int32_t pid = 0;
    std::uint64_t startTime = 0;
    std::string name;
    std::optional<AgentRole> role;
    double footprintGB = 0;
    double cpuPct = 0;
    std::string detail;
    ProcessToken token() const { return ProcessToken{pid, startTime}; }
    friend bool operator==(const AgentOrphan&, const AgentOrphan&) = default;
};

// The project, else the last two parts of the working folder (the home
// written "~"), else nothing.
std::optional<std::string> projectLabel(const TrackedProcess& process, const std::string& home);
// "just now", "5m", "3h", "2d" from `date` to `now`.
std::string compactAgeText(Date date, Date now);
// 999, 1K, 2.3M.
std::string formatTokenCount(std::int64_t count, const std::string& locale);
// "$0" under half a cent, "<$0.01" under a cent, else "$1,234.50".
std::string formatUSD(double dollars, const std::string& locale);

}  // namespace vantry

#pragma once

#include "ai/AgentUsageReport.h"
#include "ai/FleetModel.h"
#include "ai/InstalledAgent.h"
#include "model/OrphanedProcess.h"

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

namespace vantry {

// What the fleet page shows, worked out afresh from the process and AI
// states on every change; the page keeps nothing else.
struct FleetPageData {
    struct Input {
        std::vector<TrackedProcess> processes;     // the snapshot's, in its order
        std::vector<OrphanedProcess> orphaned;     // the orphan sweep's
        std::vector<InstalledAgent> installed;
        std::optional<std::string> selectedProduct;
        std::uint32_t user = 0;  // the app's own user id
        Date now{};
        // Whether a process was adopted after its parent ended (isAdoptedOrphan).
        std::function<bool(const TrackedProcess&)> adopted;
    };

    std::vector<AgentOrphan> orphans;
    std::vector<FleetInstance> instances;
    std::vector<InstalledAgent> installedNotRunning;
    std::vector<std::string> products;
    std::map<std::string, int> productCount;
    std::vector<FleetInstance> shownInstances;
    std::vector<InstalledAgent> shownInstalled;
    std::vector<AgentOrphan> shownOrphans;
    std::set<std::int32_t> costBearingLeads;

    static FleetPageData derive(const Input& input);

    // The orphan sweep's entries, then the adopted MCP servers and headless
    // browsers of the user's own that run from no system place or bundle;
    // one per pid, largest footprint first.
    static std::vector<AgentOrphan> findOrphans(const Input& input);
    // The product an instance belongs to: its lead's name (no signatures here).
    static std::string productKey(const FleetInstance& instance);
    // The usage report's key of a working folder: "/" and "." become "-".
    static std::string projectKey(const std::optional<std::string>& cwd);
    // The lead's project usage today, when its working folder has one.
    static std::optional<ProjectUsage> projectUsage(const FleetInstance& instance,
                                                    const std::optional<AgentUsageReport>& usage);

    // Header counts over all instances: active includes hot.
    int activeCount() const;
    int idleCount() const;
    double orphanFootprintGB() const;
};

// One row of the flat layout: an orphan, or a process with its own state.
struct FleetFlatRow {
    std::int32_t id = 0;
    int rank = 0;  // 0 orphan, 1 hot, 2 active, 3 idle
    std::variant<AgentOrphan, std::pair<TrackedProcess, FleetState>> kind;
    // Orphans, then hot, active and idle processes; leads before their children.
    static std::vector<FleetFlatRow> ranked(const std::vector<AgentOrphan>& orphans,
                                            const std::vector<FleetInstance>& instances);
};

// The usage summary's cache share (whole percent, halves away from zero),
// when today has input, cache-read or cache-write tokens.
std::optional<long long> fleetCacheShare(const AgentUsageReport& usage);
// The usage summary's tooltip lines, joined with line feeds.
std::string fleetUsageTooltip(const AgentUsageReport& usage, const std::string& locale);

}  // namespace vantry

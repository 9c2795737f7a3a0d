#include "ai/FleetModel.h"

#include "model/BTMItem.h"
#include "ui/ValueFormatting.h"

#include <algorithm>
#include <map>
#include <unordered_set>

namespace vantry {

std::string_view fleetStateTitle(FleetState state) {
    switch (state) {
        case FleetState::active: return "Active";
        case FleetState::idle: return "Idle";
        case FleetState::hot: return "Hot";
        case FleetState::orphaned: return "Orphan";
    }
    return "";
}

std::vector<FleetInstance> FleetInstance::build(const std::vector<TrackedProcess>& processes,
                                                const std::set<std::int32_t>& excluded) {
    std::vector<const TrackedProcess*> agents;
    std::unordered_set<std::int32_t> agentPids;
    for (const TrackedProcess& process : processes) {
        if (excluded.contains(process.pid) || !process.agent.isAgent) continue;
        agents.push_back(&process);
        agentPids.insert(process.pid);
    }
    std::map<std::int32_t, std::vector<TrackedProcess>> childrenOf;
    std::vector<const TrackedProcess*> leads;
    for (const TrackedProcess* agent : agents) {
        std::optional<std::int32_t> anchor;
        // The farthest ancestor that is an agent.
        for (auto it = agent->spawnerChain.rbegin(); it != agent->spawnerChain.rend(); ++it) {
            if (agentPids.contains(*it)) {
                anchor = *it;
                break;
            }
        }
        if (anchor && *anchor != agent->pid) {
            childrenOf[*anchor].push_back(*agent);
        } else {
            leads.push_back(agent);
        }
    }
    std::vector<FleetInstance> instances;
    instances.reserve(leads.size());
    for (const TrackedProcess* lead : leads) {
        FleetInstance instance{*lead, {}};
        if (auto found = childrenOf.find(lead->pid); found != childrenOf.end()) instance.children = std::move(found->second);
        std::stable_sort(instance.children.begin(), instance.children.end(),
                         [](const TrackedProcess& a, const TrackedProcess& b) { return a.footprintGB > b.footprintGB; });
        instances.push_back(std::move(instance));
    }
    std::stable_sort(instances.begin(), instances.end(), [](const FleetInstance& a, const FleetInstance& b) {
        const double peakA = a.peakCPU(), peakB = b.peakCPU();
        if (peakA != peakB) return peakA > peakB;
        return a.totalFootprintGB() > b.totalFootprintGB();
    });
    return instances;
}

double FleetInstance::peakCPU() const {
    double peak = lead.cpuPct;
    for (const TrackedProcess& child : children) peak = std::max(peak, child.cpuPct);
    return peak;
}

double FleetInstance::totalFootprintGB() const {
    double total = lead.footprintGB;
    for (const TrackedProcess& child : children) total += child.footprintGB;
    return total;
}

FleetState FleetInstance::state() const {
    const double peak = peakCPU();
    if (peak >= 50) return FleetState::hot;
    if (lead.idleSeconds >= 300 && peak < 5) return FleetState::idle;
    return FleetState::active;
}

FleetState processFleetState(const TrackedProcess& process) {
    if (process.cpuPct >= 50) return FleetState::hot;
    if (process.idleSeconds >= 300) return FleetState::idle;
    return FleetState::active;
}

std::optional<std::string> projectLabel(const TrackedProcess& process, const std::string& home) {
    if (process.project && !process.project->empty()) return process.project;
    if (!process.cwd || process.cwd->empty()) return std::nullopt;
    const std::string path = abbreviatingHome(*process.cwd, home);
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t slash = path.find('/', start);
        const std::size_t end = slash == std::string::npos ? path.size() : slash;
        if (end > start) parts.push_back(path.substr(start, end - start));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    if (parts.empty()) return std::nullopt;
    const std::size_t first = parts.size() >= 2 ? parts.size() - 2 : 0;
    std::string label;
    for (std::size_t i = first; i < parts.size(); ++i) {
        if (!label.empty()) label += '/';
        label += parts[i];
    }
    return label;
}

std::string compactAgeText(Date date, Date now) {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(now - date).count();
    if (seconds < 60) return "just now";
    if (seconds < 3600) return std::to_string(seconds / 60) + "m";
    if (seconds < 86400) return std::to_string(seconds / 3600) + "h";
    return std::to_string(seconds / 86400) + "d";
}

std::string formatTokenCount(std::int64_t count, const std::string& locale) {
    if (count >= 1'000'000) return formatNumber(static_cast<double>(count) / 1'000'000.0, 1, locale) + "M";
    if (count >= 1000) return formatNumber(static_cast<double>(count) / 1000.0, 0, locale) + "K";
    return std::to_string(count);
}

std::string formatUSD(double dollars, const std::string& locale) {
    if (dollars < 0.005) return "$0";
    if (dollars < 0.01) return "<$0.01";
    return "$" + formatNumber(dollars, 2, locale);
}

}  // namespace vantry

#include "ai/FleetPage.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

namespace vantry {
namespace {

constexpr std::array kSystemPrefixes{"/System/", "/Library/", "/sbin/", "/usr/libexec/", "/usr/sbin/", "/usr/lib/"};
constexpr std::array kBundleMarks{".app/", ".app.bundle/", ".appex/", ".xpc/", "com.apple."};

std::string_view roleText(AgentRole role) {
    return role == AgentRole::mcpServer ? "MCP server" : "headless browser";
}

// Every test must hold; the adoption test, which reads the process's control
// group, goes last so it runs only for the few helpers that pass the rest.
bool isReparentedHelper(const TrackedProcess& process, const FleetPageData::Input& input) {
    if (process.agent.role != AgentRole::mcpServer && process.agent.role != AgentRole::headlessBrowser) return false;
    if (process.uid != input.user) return false;
    if (process.spawner.kind == SpawnerKind::daemon || process.spawner.kind == SpawnerKind::tool) return false;
    const std::string& path = process.executablePath;
    if (path.empty()) return false;
    for (const char* prefix : kSystemPrefixes)
        if (path.starts_with(prefix)) return false;
    for (const char* mark : kBundleMarks)
        if (path.find(mark) != std::string::npos) return false;
    return input.adopted && input.adopted(process);
}

}  // namespace

std::vector<AgentOrphan> FleetPageData::findOrphans(const Input& input) {
    std::set<std::int32_t> seen;
    std::vector<AgentOrphan> orphans;
    for (const OrphanedProcess& orphan : input.orphaned) {
        if (!seen.insert(orphan.pid).second) continue;
        AgentOrphan row;
        row.pid = orphan.pid;
        row.name = orphan.displayName;
        row.footprintGB = orphan.footprintGB;
        row.detail = "orphaned " + compactAgeText(orphan.orphanedAt, input.now) + " · by " + orphan.orphanedBy;
        // The start time comes from the scan that still shows it.
        for (const TrackedProcess& process : input.processes)
            if (process.pid == orphan.pid) row.startTime = process.startTime;
        orphans.push_back(std::move(row));
    }
    for (const TrackedProcess& process : input.processes) {
        if (!isReparentedHelper(process, input) || !seen.insert(process.pid).second) continue;
        AgentOrphan row;
        row.pid = process.pid;
        row.startTime = process.startTime;
        row.name = process.spawner.name;
        row.role = process.agent.role;
        row.footprintGB = process.footprintGB;
        row.cpuPct = process.cpuPct;
        row.detail = std::string(roleText(*process.agent.role)) + " · parent gone";
        orphans.push_back(std::move(row));
    }
    std::stable_sort(orphans.begin(), orphans.end(),
                     [](const AgentOrphan& a, const AgentOrphan& b) { return a.footprintGB > b.footprintGB; });
    return orphans;
}

std::string FleetPageData::productKey(const FleetInstance& instance) { return instance.lead.spawner.name; }

std::string FleetPageData::projectKey(const std::optional<std::string>& cwd) {
    if (!cwd) return {};
    std::string key = *cwd;
    std::replace(key.begin(), key.end(), '/', '-');
    std::replace(key.begin(), key.end(), '.', '-');
    return key;
}

std::optional<ProjectUsage> FleetPageData::projectUsage(const FleetInstance& instance,
                                                        const std::optional<AgentUsageReport>& usage) {
    if (!usage || !instance.lead.cwd || instance.lead.cwd->empty()) return std::nullopt;
    const auto found = usage->byProjectKey.find(projectKey(instance.lead.cwd));
    if (found == usage->byProjectKey.end()) return std::nullopt;
    return found->second;
}

FleetPageData FleetPageData::derive(const Input& input) {
    FleetPageData data;
    data.orphans = findOrphans(input);
    std::set<std::int32_t> orphanPids;
    for (const AgentOrphan& orphan : data.orphans) orphanPids.insert(orphan.pid);
    data.instances = FleetInstance::build(input.processes, orphanPids);

    std::set<std::string> running;
    for (const FleetInstance& instance : data.instances) running.insert(instance.lead.spawner.name);
    for (const InstalledAgent& agent : input.installed)
        if (!running.contains(agent.name)) data.installedNotRunning.push_back(agent);

    std::set<std::string> products;
    for (const FleetInstance& instance : data.instances) {
        const std::string key = productKey(instance);
        products.insert(key);
        ++data.productCount[key];
    }
    for (const InstalledAgent& agent : data.installedNotRunning) {
        products.insert(agent.name);
        ++data.productCount[agent.name];
    }
    data.products.assign(products.begin(), products.end());

    const auto& selected = input.selectedProduct;
    for (const FleetInstance& instance : data.instances)
        if (!selected || productKey(instance) == *selected) data.shownInstances.push_back(instance);
    for (const InstalledAgent& agent : data.installedNotRunning)
        if (!selected || agent.name == *selected) data.shownInstalled.push_back(agent);
    if (!selected) data.shownOrphans = data.orphans;

    std::set<std::string> keys;
    for (const FleetInstance& instance : data.shownInstances)
        if (keys.insert(projectKey(instance.lead.cwd)).second) data.costBearingLeads.insert(instance.lead.pid);
    return data;
}

int FleetPageData::activeCount() const {
    return static_cast<int>(std::count_if(instances.begin(), instances.end(),
                                          [](const FleetInstance& i) { return i.state() != FleetState::idle; }));
}

int FleetPageData::idleCount() const { return static_cast<int>(instances.size()) - activeCount(); }

double FleetPageData::orphanFootprintGB() const {
    double total = 0;
    for (const AgentOrphan& orphan : orphans) total += orphan.footprintGB;
    return total;
}

std::vector<FleetFlatRow> FleetFlatRow::ranked(const std::vector<AgentOrphan>& orphans,
                                               const std::vector<FleetInstance>& instances) {
    std::vector<FleetFlatRow> rows;
    for (const AgentOrphan& orphan : orphans) rows.push_back({orphan.pid, 0, orphan});
    auto add = [&rows](const TrackedProcess& process) {
        const FleetState state = processFleetState(process);
        const int rank = state == FleetState::hot ? 1 : state == FleetState::idle ? 3 : 2;
        rows.push_back({process.pid, rank, std::pair{process, state}});
    };
    for (const FleetInstance& instance : instances) {
        add(instance.lead);
        for (const TrackedProcess& child : instance.children) add(child);
    }
    std::stable_sort(rows.begin(), rows.end(), [](const FleetFlatRow& a, const FleetFlatRow& b) { return a.rank < b.rank; });
    return rows;
}

std::optional<long long> fleetCacheShare(const AgentUsageReport& usage) {
    const std::int64_t sum = usage.todayInput + usage.todayCacheRead + usage.todayCacheCreate;
    if (sum < 1) return std::nullopt;
    return std::llround(static_cast<double>(usage.todayCacheRead) / static_cast<double>(sum) * 100.0);
}

std::string fleetUsageTooltip(const AgentUsageReport& usage, const std::string& locale) {
    std::vector<std::string> lines;
    lines.push_back("Today: " + std::to_string(usage.todayTokens) + " tokens · ~" + formatUSD(usage.todayUSD, locale) +
                    " est.");
    if (const auto share = fleetCacheShare(usage)) lines.push_back("Cache hit: " + std::to_string(*share) + "%");
    lines.push_back("Split — in " + formatTokenCount(usage.todayInput, locale) + " · out " +
                    formatTokenCount(usage.todayOutput, locale) + " · cache-read " +
                    formatTokenCount(usage.todayCacheRead, locale) + " · cache-write " +
                    formatTokenCount(usage.todayCacheCreate, locale));
    if (usage.block5hUSD > 0)
        lines.push_back("Last 5h: ~" + formatUSD(usage.block5hUSD, locale) + " · last hour: ~" +
                        formatUSD(usage.lastHourUSD, locale));
    if (!usage.byModel.empty()) {
        std::vector<std::pair<std::string, double>> models(usage.byModel.begin(), usage.byModel.end());
        std::stable_sort(models.begin(), models.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
        std::string line = "Models: ";
        for (std::size_t i = 0; i < models.size(); ++i) {
            if (i) line += " · ";
            line += models[i].first + " ~" + formatUSD(models[i].second, locale);
        }
        lines.push_back(line);
    }
    lines.push_back("Tokens are exact (local logs); $ is estimated API-equivalent cost, not subscription billing.");
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i) text += '\n';
        text += lines[i];
    }
    return text;
}

}  // namespace vantry

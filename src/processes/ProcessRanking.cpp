#include "processes/ProcessRanking.h"

#include "base/PathText.h"

#include <algorithm>
#include <limits>
#include <unordered_map>

namespace vantry::ProcessRanking {

namespace {

struct Agg {
    double value = 0;
    double footprintGB = 0;
    double residentGB = 0;
    double cpuPct = 0;
    double peak = 0;
    bool cpuSampled = true;
    std::int32_t pid = 0;
    std::vector<std::int32_t> pids;
    std::int64_t idleSeconds = std::numeric_limits<std::int64_t>::max();
};

}  // namespace

double energyScore(const TrackedProcess& process) {
    return process.cpuPct + (process.wakeupsPerSec ? 0.04 * *process.wakeupsPerSec : 0.0);
}

std::optional<std::string> ownProgramGroup(const TrackedProcess& process, std::uint32_t userID) {
    if (process.uid != userID || process.kernelThread || !process.cpuSampled || !keepsACoreBusy(process.cpuPct))
        return std::nullopt;
    if (!process.executablePath.empty()) return process.executablePath;
    if (process.comm.empty()) return std::nullopt;
    return process.comm;
}

std::string rankedAppName(const std::string& bundlePath) {
    std::string path = bundlePath;
    if (path.ends_with(".app.bundle")) path.resize(path.size() - 7);
    std::string name = lastPathComponent(path);
    if (name.ends_with(".app")) name.resize(name.size() - 4);
    return name;
}

std::vector<RankedApp> rankByMeasure(const std::vector<TrackedProcess>& processes,
                                     const std::vector<std::optional<std::string>>& bundlePaths,
                                     std::int32_t excludedPid, int limit, const Measure& measure) {
    std::unordered_map<std::string, Agg> groups;
    const std::size_t count = std::min(processes.size(), bundlePaths.size());
    for (std::size_t index = 0; index < count; ++index) {
        const TrackedProcess& process = processes[index];
        if (process.pid == excludedPid || !bundlePaths[index]) continue;
        const double weight = measure(process);
        if (!(weight > 0)) continue;
        Agg& agg = groups[*bundlePaths[index]];
        agg.value += weight;
        agg.footprintGB += process.footprintGB;
        agg.residentGB += process.residentGB;
        agg.cpuPct += process.cpuPct;
        if (agg.peak <= weight) {
            agg.peak = weight;
            agg.pid = process.pid;
        }
        agg.cpuSampled = agg.cpuSampled && process.cpuSampled;
        agg.pids.push_back(process.pid);
        agg.idleSeconds = std::min(agg.idleSeconds, process.idleSeconds);
    }

    std::vector<std::pair<const std::string*, const Agg*>> ordered;
    ordered.reserve(groups.size());
    for (const auto& [path, agg] : groups) ordered.emplace_back(&path, &agg);
    const std::size_t wanted = limit > 0 ? std::min<std::size_t>(static_cast<std::size_t>(limit), ordered.size()) : 0;
    auto larger = [](const auto& a, const auto& b) { return a.second->value > b.second->value; };
    std::partial_sort(ordered.begin(), ordered.begin() + static_cast<std::ptrdiff_t>(wanted), ordered.end(), larger);

    std::vector<RankedApp> ranked;
    ranked.reserve(wanted);
    for (std::size_t index = 0; index < wanted; ++index) {
        const auto& [path, agg] = ordered[index];
        RankedApp app;
        app.bundlePath = *path;
        app.name = rankedAppName(*path);
        app.pid = agg->pid;
        app.pids = agg->pids;
        app.value = agg->value;
        app.footprintGB = agg->footprintGB;
        app.residentGB = agg->residentGB;
        app.cpuPct = agg->cpuPct;
        app.cpuSampled = agg->cpuSampled;
        app.idleSeconds = agg->idleSeconds == std::numeric_limits<std::int64_t>::max() ? 0 : agg->idleSeconds;
        ranked.push_back(std::move(app));
    }
    return ranked;
}

std::vector<RankedApp> rankByCPU(const std::vector<TrackedProcess>& processes,
                                 const std::vector<std::optional<std::string>>& bundlePaths, std::int32_t excludedPid,
                                 int limit) {
    return rankByMeasure(processes, bundlePaths, excludedPid, limit, [](const TrackedProcess& p) { return p.cpuPct; });
}

std::vector<RankedApp> rankByMemory(const std::vector<TrackedProcess>& processes,
                                    const std::vector<std::optional<std::string>>& bundlePaths,
                                    std::int32_t excludedPid, int limit) {
    return rankByMeasure(processes, bundlePaths, excludedPid, limit,
                         [](const TrackedProcess& p) { return p.footprintGB; });
}

std::vector<RankedApp> rankByEnergy(const std::vector<TrackedProcess>& processes,
                                    const std::vector<std::optional<std::string>>& bundlePaths,
                                    std::int32_t excludedPid, int limit) {
    return rankByMeasure(processes, bundlePaths, excludedPid, limit, energyScore);
}

}  // namespace vantry::ProcessRanking

#include "monitoring/Autopilot.h"

#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <unordered_map>

namespace vantry {

std::optional<SweepTrigger> evaluateAutopilot(const AutopilotInputs& in) {
    const auto& s = in.settings;
    if (!s.enabled) return std::nullopt;
    if (in.buildActive && s.pauseDuringBuilds) return std::nullopt;
    if (!in.onOverview) return std::nullopt;
    bool tight = s.schedTight && (in.health == Health::backingUp || in.health == Health::clogged);
    bool idle = s.schedIdle && in.idleSeconds > 120;
    bool predicted = s.preClearEnabled && in.hasPrediction;
    if (!tight && !idle && !predicted) return std::nullopt;
    if (in.sweepRunning) return std::nullopt;
    if (in.now - in.lastSweepAt < 60) return std::nullopt;
    return SweepTrigger{tight, predicted};
}

SweepOutcome reapSweepTargets(const std::vector<TrackedProcess>& processes,
                              const std::vector<OrphanedProcess>& orphans, const SweepTools& tools) {
    SweepOutcome outcome;
    std::unordered_map<std::int32_t, const TrackedProcess*> byPid;
    for (const auto& p : processes) byPid[p.pid] = &p;

    std::vector<ProcessToken> tokens;
    std::set<std::int32_t> queued;
    auto enqueue = [&](std::int32_t pid) {
        auto found = byPid.find(pid);
        // Whose process: the sweep ends only what the user may end.
        if (found == byPid.end() || found->second->startTime == 0 || !isUserPausable(*found->second, ::getuid())) {
            return false;
        }
        if (queued.insert(pid).second) tokens.push_back(found->second->token());
        return true;
    };

    if (tools.idleServers)
        for (auto& server : tools.idleServers(processes))
            if (server.ageSeconds >= 600 && enqueue(server.pid)) outcome.servers.push_back(std::move(server));
    for (const auto& orphan : orphans)
        if (enqueue(orphan.pid)) outcome.orphans.push_back(orphan);

    if (tokens.empty()) return outcome;
    TerminationResult result = tools.terminate(tokens, false, 0.3);
    outcome.ended.insert(result.ended.begin(), result.ended.end());

    std::set<std::int32_t> counted;
    auto note = [&](std::int32_t pid, const std::string& name, double footprintGB) {
        if (!outcome.ended.contains(pid) || !counted.insert(pid).second) return;
        outcome.freedGB += footprintGB;
        outcome.endedProcesses.push_back(EndedProcess{name, pid, byPid.at(pid)->startTime, footprintGB});
    };
    for (const auto& server : outcome.servers) note(server.pid, server.label, server.footprintGB);
    for (const auto& orphan : outcome.orphans) note(orphan.pid, orphan.displayName, orphan.footprintGB);
    return outcome;
}

std::string sweepLabel(const SweepOutcome& outcome, const SweepTrigger& trigger) {
    bool servers = !outcome.servers.empty();
    bool orphans = !outcome.orphans.empty();
    if (servers && orphans) return "Idle sweep \u00b7 orphans + leftovers";
    if (servers) {
        if (trigger.tight) return "Pressure spike \u00b7 idle servers";
        if (trigger.predicted) return "Pre-clear \u00b7 ahead of a predicted spike";
        return "Idle sweep \u00b7 idle servers";
    }
    std::set<std::string> names;
    for (const auto& orphan : outcome.orphans) names.insert(orphan.orphanedBy);
    std::string label = "Orphan sweep \u00b7 ";
    bool first = true;
    for (const auto& name : names) {
        if (!first) label += ", ";
        label += name;
        first = false;
    }
    return label;
}

bool sameLocalDay(Date a, Date b) {
    auto day = [](Date d) {
        std::time_t t = std::chrono::system_clock::to_time_t(d);
        std::tm tm{};
        localtime_r(&t, &tm);
        return std::tuple(tm.tm_year, tm.tm_yday);
    };
    return day(a) == day(b);
}

std::vector<AutopilotSweep> appendTodaySweep(std::vector<AutopilotSweep> sweeps, AutopilotSweep sweep, Date now) {
    std::erase_if(sweeps, [&](const AutopilotSweep& s) { return !sameLocalDay(s.time, now); });
    sweeps.push_back(std::move(sweep));
    return sweeps;
}

double sweepTotalGB(const std::vector<AutopilotSweep>& sweeps) {
    double total = 0;
    for (const auto& s : sweeps) total += s.gb;
    return total;
}

}  // namespace vantry

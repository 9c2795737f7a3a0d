/*
 * Gives each process of a scan a verdict from ordered rules, then its agent evidence.
 * applyVerdicts gathers the pids of the whole scan first, because judgeProcess takes a launcher
 * missing from that set as gone. The input snapshots are left as they are: judged copies go into a
 * new one, and evidence is copied from an earlier snapshot where the facts match, classified
 * afresh where they don't.
 */
#include "processes/ProcessVerdicts.h"

#include "model/AppBundlePaths.h"
#include "processes/AgentClassifier.h"
#include "processes/MemoryHogFinders.h"

#include <unistd.h>

namespace vantry {

namespace {

constexpr double kIdleCpuPct = 1.0;
constexpr double kFrozenFootprintGB = 0.5;
// Five minutes, against thirty for kIdleExpectedSeconds; both limits are inclusive.
constexpr std::int64_t kFrozenIdleSeconds = 300;
constexpr double kAnomalyCpuPct = 80;
constexpr std::int64_t kIdleExpectedSeconds = 1800;

// The evidence reads a signer only for its AI vendor. The first pass of a
// round has no signers yet while the last round's snapshot has them: a
// signer naming no vendor is no new fact.
bool sameSignerFacts(const std::optional<SignerIdentity>& judged, const std::optional<SignerIdentity>& now) {
    if (judged == now) return true;
    const auto vendor = [](const std::optional<SignerIdentity>& signer) {
        return signer ? signer->aiVendor() : std::nullopt;
    };
    // No signer and a signer without a vendor both give nothing here and match; no signer against
    // one with a vendor differs, so the evidence is classified again.
    return vendor(judged) == vendor(now);
}

}  // namespace

// The order of the rules decides overlaps: at 0 percent CPU, 2 GB and 600 idle seconds a process
// is frozen, but if its launcher has gone it is a likely leftover instead.
Verdict judgeProcess(const TrackedProcess& process, const TrackedProcess* previous,
                     const std::unordered_set<std::int32_t>& livePids, const std::vector<TrackedProcess>& processes,
                     uid_t user, const ProcessTable& table) {
    const bool idle = process.cpuPct < kIdleCpuPct;
    const bool orphanOfUser = isUserPausable(process, user) && !isSystemOrBundledPath(process.executablePath) &&
                              isAdoptedOrphan(process, processes, user, table);
    if (orphanOfUser) {
        // A busy orphan skips the chain walk below and goes on to the later rules.
        if (idle) return Verdict::likelyLeftover;
    } else {
        // A launcher in the chain has gone while the process lives on.
        for (std::int32_t ancestor : process.spawnerChain) {
            if (ancestor <= 1 || livePids.contains(ancestor)) continue;
            if (idle) return Verdict::likelyLeftover;
            // `idle` is the same for every ancestor, so the first missing one settles the matter.
            break;
        }
    }
    // The idle time is required as well, since a process without an earlier CPU total also reads 0
    // percent.
    if (process.cpuPct == 0 && process.footprintGB > kFrozenFootprintGB && process.idleSeconds >= kFrozenIdleSeconds) {
        return Verdict::frozen;
    }
    // With no earlier reading a busy process counts as climbing. 95 percent after 90 is an
    // anomaly, 95 after 95 is not.
    if (process.cpuPct > kAnomalyCpuPct && !process.project && (!previous || previous->cpuPct < process.cpuPct)) {
        return Verdict::anomaly;
    }
    if (idle && process.idleSeconds >= kIdleExpectedSeconds) return Verdict::idleExpected;
    return Verdict::active;
}

ProcessSnapshot applyVerdicts(const ProcessSnapshot& current, const std::optional<ProcessSnapshot>& previous,
                              std::optional<uid_t> user, const ProcessTable& table, const ProcessSnapshot* sameRound) {
    return applyVerdicts(current, previous ? &*previous : nullptr, user, table, sameRound);
}

ProcessSnapshot applyVerdicts(const ProcessSnapshot& current, const ProcessSnapshot* previous,
                              std::optional<uid_t> user, const ProcessTable& table, const ProcessSnapshot* sameRound) {
    const uid_t self = user.value_or(::getuid());
    std::unordered_set<std::int32_t> livePids;
    for (const auto& process : current.processes()) livePids.insert(process.pid);
    std::vector<TrackedProcess> judged;
    judged.reserve(current.processes().size());
    for (const auto& process : current.processes()) {
        TrackedProcess updated = process;
        const TrackedProcess* before = previous ? previous->process(process.pid) : nullptr;
        updated.verdict = judgeProcess(process, before, livePids, current.processes(), self, table);
        // The evidence reads only the process's own facts: the same process
        // with the same facts keeps what this round's earlier pass or the
        // last scan found.
        const auto sameFacts = [&process](const TrackedProcess* judged) {
            // The start time keeps a process that took over a pid from inheriting the evidence of
            // the one before it.
            return judged && judged->startTime == process.startTime && judged->spawner == process.spawner &&
                   sameSignerFacts(judged->signer, process.signer) && judged->executablePath == process.executablePath &&
                   judged->args == process.args && judged->apiKeyEnv == process.apiKeyEnv;
        };
        const TrackedProcess* earlier = sameRound ? sameRound->process(process.pid) : nullptr;
        if (sameFacts(earlier)) {
            updated.agent = earlier->agent;
        } else if (sameFacts(before)) {
            updated.agent = before->agent;
        } else {
            // Reached on first sight or after a change, such as a signer pass that brings a vendor
            // neither earlier snapshot had.
            updated.agent = AgentClassifier::classify(updated);
        }
        judged.push_back(std::move(updated));
    }
    // Built anew, so signersResolved starts out false whatever `current` held.
    return ProcessSnapshot(current.at, std::move(judged));
}

}  // namespace vantry

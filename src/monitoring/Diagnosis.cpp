#include "monitoring/Diagnosis.h"

#include "ui/ValueFormatting.h"
#include "base/CountWording.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>

namespace vantry {

namespace {

using namespace DiagnosisActions;

constexpr const char* kNotYours = "The system manages this one. It is released when the system is done with it.";

struct Texts {
    std::string locale;
    std::string gb(double value) const { return formatSizeGB(value, locale); }
    std::string rate(double bytesPerSecond) const {
        return byteCountFormatter().string(static_cast<std::int64_t>(bytesPerSecond), locale) + "/s";
    }
};

std::string whole(double value) {
    return std::to_string(static_cast<long long>(std::trunc(value)));
}

const TrackedProcess* topPager(const ProcessSnapshot& snapshot) {
    const TrackedProcess* best = nullptr;
    for (const auto& p : snapshot.processes()) {
        if (!p.pageinBytesPerSec || *p.pageinBytesPerSec < 4'000'000) continue;
        if (!best || *p.pageinBytesPerSec > *best->pageinBytesPerSec) best = &p;
    }
    return best;
}

const TrackedProcess* biggest(const ProcessSnapshot& snapshot) {
    const TrackedProcess* best = nullptr;
    for (const auto& p : snapshot.processes()) {
        if (p.spawner.kind == SpawnerKind::daemon || p.spawner.kind == SpawnerKind::tool) continue;
        if (!best || p.footprintGB > best->footprintGB) best = &p;
    }
    return best;
}

std::string causeSentence(const TrackedProcess* pager, const TrackedProcess* big, const Texts& t) {
    if (pager && big && big != pager && big->pid != pager->pid && big->footprintGB > pager->footprintGB)
        return pager->displayName() + " is what's slowing you down \u2014 it's pulling " +
               t.rate(*pager->pageinBytesPerSec) + " back off the disk. " + big->displayName() + " holds more (" +
               t.gb(big->footprintGB) + ") but it's sitting still.";
    if (pager)
        return pager->displayName() + " is the cause \u2014 it holds " + t.gb(pager->footprintGB) + " " +
               "and is pulling " + t.rate(*pager->pageinBytesPerSec) + " back off the disk.";
    if (big) return big->displayName() + " holds the most (" + t.gb(big->footprintGB) + ").";
    return {};
}

std::optional<DiagnosisFinding> memoryStrain(const Snapshot& memory, const ProcessSnapshot& snapshot,
                                             const Texts& t) {
    const TrackedProcess* pager = topPager(snapshot);
    bool elevated = isElevated(memory.pressureLevel);
    if (!elevated && !pager) return std::nullopt;
    const TrackedProcess* big = biggest(snapshot);
    const TrackedProcess* focus = pager ? pager : (big && big->footprintGB >= 2.0 ? big : nullptr);

    std::string swap;
    if (memory.swapUsedGB >= 0.5)
        swap = "The system has moved " + t.gb(memory.swapUsedGB) + " to disk " +
               "to keep apps running, which can slow things down. ";
    std::string cause = causeSentence(pager, big, t);
    std::string detail = swap + cause;
    if (detail.empty()) detail = "No single app stands out. Closing browser windows or paused builds is usually the right move.";
    return DiagnosisFinding{"memory-strain", "Memory is running low.", detail,
                            memory.pressureLevel == MemoryPressureLevel::critical ? DiagnosisSeverity::error
                                                                                  : DiagnosisSeverity::warn,
                            diagnosisAction(focus),
                            focus ? std::optional(DiagnosisFigure{focus->footprintGB * 1e9, ReadingUnit::bytes})
                                  : std::nullopt};
}

// A quit only for a process the user may end (isUserPausable); anything else
// gets the words of what it is, never a quit.
DiagnosisAction quitOrCoach(const TrackedProcess& process) {
    if (isUserPausable(process, ::getuid())) return QuitPid{process.pid, process.displayName(), process.startTime};
    return *diagnosisAction(&process);
}

std::optional<DiagnosisFinding> cpuRunaway(const ProcessSnapshot& snapshot, const HistoricalSnapshot& base) {
    const TrackedProcess* best = nullptr;
    double bestRise = 0;
    for (const auto& p : snapshot.processes()) {
        const HistoricalProcess* old = base.find(p.pid);
        if (!old) continue;
        double rise = p.cpuPct - old->cpuPct;
        if (rise >= 20 && (!best || rise > bestRise)) {
            best = &p;
            bestRise = rise;
        }
    }
    if (!best) return std::nullopt;
    std::string name = best->displayName();
    return DiagnosisFinding{"cpu-storm:" + std::to_string(best->pid) + ":" + name,
                            name + " is burning a lot more CPU than 15 min ago.",
                            "Up " + whole(bestRise) + " pp to " + whole(best->cpuPct) +
                                "% \u2014 usually a runaway script or a stuck render.",
                            DiagnosisSeverity::warn, quitOrCoach(*best),
                            DiagnosisFigure{best->cpuPct, ReadingUnit::percent}};
}

std::optional<DiagnosisFinding> memoryGrowth(const ProcessSnapshot& snapshot, const HistoricalSnapshot& base,
                                             const Texts& t) {
    const TrackedProcess* best = nullptr;
    double bestGrowth = 0;
    for (const auto& p : snapshot.processes()) {
        const HistoricalProcess* old = base.find(p.pid);
        if (!old) continue;
        double growth = p.footprintGB - old->footprintGB;
        if (growth >= 1.0 && (!best || growth > bestGrowth)) {
            best = &p;
            bestGrowth = growth;
        }
    }
    if (!best) return std::nullopt;
    std::string name = best->displayName();
    return DiagnosisFinding{"memory-growth:" + std::to_string(best->pid) + ":" + name,
                            name + " grew " + t.gb(bestGrowth) + " in the last 15 min.",
                            "Now at " + t.gb(best->footprintGB) +
                                ". Could be a long build, a leak, or just a heavy session.",
                            DiagnosisSeverity::warn, quitOrCoach(*best),
                            DiagnosisFigure{best->footprintGB * 1e9, ReadingUnit::bytes}};
}

std::optional<DiagnosisFinding> windowServerStorm(const ProcessSnapshot& snapshot) {
    auto found = std::find_if(snapshot.processes().begin(), snapshot.processes().end(),
                              [](const TrackedProcess& p) { return p.comm == "WindowServer"; });
    if (found == snapshot.processes().end() || found->cpuPct < 20) return std::nullopt;
    return DiagnosisFinding{
        "windowserver", "WindowServer is unusually busy (" + whole(found->cpuPct) + "%).",
        "Usually a stuck animation in a visible app (Slack, Notion, Spotify are common culprits). Try restarting "
        "them one at a time.",
        DiagnosisSeverity::warn,
        Coach{"WindowServer storms are typically resolved by quitting and reopening the visible app that's running "
              "an animation. Slack, Notion, and Spotify are common culprits."}};
}

std::string orphanHeadline(std::size_t count, const std::string& amount) {
    std::string text = formatCountMessage(
        "{count, plural, one {# agent orphan holding } other {# agent orphans holding }}", static_cast<std::int64_t>(count));
    return text + amount + ".";
}

std::optional<DiagnosisFinding> agentOrphans(const std::vector<OrphanedProcess>& orphans, const Texts& t) {
    if (orphans.empty()) return std::nullopt;
    double sum = 0;
    for (const auto& o : orphans) sum += o.footprintGB;
    if (sum < 0.5) return std::nullopt;
    return DiagnosisFinding{"orphans",
                            orphanHeadline(orphans.size(), t.gb(sum)),
                            "Their parent agent has died \u2014 killing them can't break a session.",
                            DiagnosisSeverity::info, std::nullopt};
}

// The scan of about a quarter of an hour ago, if older than the reading.
const HistoricalSnapshot* baselineOf(const ProcessSnapshot& processes, const ProcessHistory* history, Date now) {
    if (!history) return nullptr;
    const HistoricalSnapshot* candidate = history->snapshotAtOrBefore(now - std::chrono::seconds(900));
    return candidate && candidate->at < processes.at ? candidate : nullptr;
}

}  // namespace

DiagnosisMemoryReads diagnosisMemoryReads(const Snapshot& memory, const std::optional<ProcessSnapshot>& processes,
                                          const ProcessHistory* history, Date now) {
    DiagnosisMemoryReads reads{memory.pressureLevel, memory.swapUsedGB, std::nullopt};
    if (!processes) return reads;
    if (const HistoricalSnapshot* baseline = baselineOf(*processes, history, now)) reads.baselineAt = baseline->at;
    return reads;
}

std::optional<DiagnosisAction> diagnosisAction(const TrackedProcess* process) {
    if (!process) return FreeMemory{};
    if (!isUserPausable(*process, ::getuid())) return Coach{kNotYours};
    if (process->spawner.kind == SpawnerKind::user) return QuitPid{process->pid, process->displayName(), process->startTime};
    const std::string n = process->spawner.name.empty() ? process->displayName() : process->spawner.name;
    switch (process->spawner.kind) {
        case SpawnerKind::editor:
            return Coach{"This is part of an active " + n + " session. Quitting it here would " +
                         "interrupt that work, and the memory comes back when you stop it."};
        case SpawnerKind::agent: return Coach{n + " is still working. The memory comes back when the task finishes."};
        case SpawnerKind::shell:
            return Coach{"A command is still running in " + n + ". The memory comes back when it ends."};
        case SpawnerKind::container:
            return Coach{n + " is running this. Stop it from " + n + " so it shuts down cleanly."};
        case SpawnerKind::daemon:
        case SpawnerKind::tool: return Coach{kNotYours};
        case SpawnerKind::user: break;
    }
    return Coach{""};
}

DiagnosisReport diagnose(const Snapshot& memory, const std::optional<ProcessSnapshot>& processes,
                         const ProcessHistory* history, const std::vector<OrphanedProcess>& orphans, Date now,
                         const std::string& locale) {
    DiagnosisReport report;
    report.at = now;
    if (!processes) {
        report.headline = "Still warming up.";
        report.summary = "Vantry needs about a minute of history to compare against. Try again shortly.";
        return report;
    }
    Texts texts{locale.empty() ? currentLocale() : locale};

    const HistoricalSnapshot* baseline = baselineOf(*processes, history, now);

    std::vector<DiagnosisFinding> findings;
    auto add = [&](std::optional<DiagnosisFinding> finding) {
        if (finding) findings.push_back(std::move(*finding));
    };
    add(memoryStrain(memory, *processes, texts));
    if (baseline) {
        add(cpuRunaway(*processes, *baseline));
        add(memoryGrowth(*processes, *baseline, texts));
    }
    add(windowServerStorm(*processes));
    add(agentOrphans(orphans, texts));

    std::stable_sort(findings.begin(), findings.end(),
                     [](const auto& a, const auto& b) { return a.severity > b.severity; });
    if (findings.size() > 3) findings.resize(3);

    if (findings.empty()) {
        report.headline = "Everything looks normal.";
        report.summary = "Memory pressure is healthy, nothing's leaking, no orphans, no anomalies. Vantry will tell "
                         "you the moment anything changes.";
        return report;
    }
    report.headline = findings.front().title;
    for (std::size_t i = 0; i < findings.size(); ++i) {
        if (i) report.summary += ' ';
        report.summary += findings[i].detail;
    }
    report.findings = std::move(findings);
    return report;
}

}  // namespace vantry

#include "monitoring/FreeUpMemory.h"

#include "monitoring/MemorySampler.h"
#include "processes/DevServerNames.h"
#include "processes/ProcessProbes.h"
#include "processes/ProcessScanner.h"
#include "processes/ProjectResolver.h"
#include "ui/ValueFormatting.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace vantry {

namespace {

std::string locale(const FreeUpTools& tools) { return tools.locale.empty() ? currentLocale() : tools.locale; }

std::string freedTitle(double gain, const FreeUpTools& tools) { return "Freed " + formatSizeGB(gain, locale(tools)); }

double readFree(const FreeUpTools& tools) { return tools.readFreeGB ? tools.readFreeGB() : 0; }

// The smallest gain reported as freed; a difference of two readings that is
// 0.1 on paper may land a hair below it in binary.
bool worthReporting(double gain) { return gain >= 0.1 - 1e-9; }

bool contains(const std::string& text, std::string_view part) { return text.find(part) != std::string::npos; }

}  // namespace

double FreeOutcome::recordedGB() const {
    double held = 0;
    for (const EndedProcess& process : ended) held += std::max(process.memoryGB, 0.0);
    return ended.empty() ? gb : held;
}

std::vector<EndedProcess> idleLeftoversNow(const ProcessTable& table) {
    // A scanner of its own: the first scan needs no earlier one for what the
    // rule reads (owner, parentage, memory, open files).
    ProcessScanner scanner(std::make_shared<ProjectResolver>(10, 300.0), table);
    const ProcessScanResult scanned = scanner.scan(ScanCursor::empty(), false);
    std::vector<EndedProcess> found;
    for (const Leftover& leftover : findIdleLeftovers(scanned.snapshot.processes())) {
        found.push_back({leftover.label, static_cast<std::int32_t>(leftover.pid), leftover.startTime,
                         leftover.footprintGB});
    }
    return found;
}

FreeUpTools FreeUpTools::system() {
    FreeUpTools tools;
    tools.findLeftovers = [] { return idleLeftoversNow(); };
    tools.readFreeGB = [] { return readMemorySnapshotCounters().freeGB; };
    tools.sleep = [](double seconds) {
        if (seconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    };
    tools.monotonicSeconds = [] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    };
    return tools;
}

PlanTools PlanTools::system() {
    PlanTools tools;
    tools.idleLeftovers = [](const std::vector<TrackedProcess>& p) { return findIdleLeftovers(p); };
    tools.idleServers = [](const std::vector<TrackedProcess>& p, int limit, double smallest) {
        return findIdleServers(p, limit, smallest);
    };
    tools.holdsUserFileForWriting = [](std::int32_t pid) { return holdsOpenUserFile(pid); };
    tools.signer = [](const std::string& path) { return cachedSignerIdentity(path); };
    return tools;
}

FreeOutcome releaseIdleLeftovers(const std::vector<EndedProcess>& leftovers, double freeBefore,
                                 const FreeUpTools& tools) {
    FreeOutcome outcome;
    // Only a leftover still running at the press is this flow's to end and
    // to name; one gone since the look was ended by nothing here.
    std::vector<EndedProcess> running;
    for (const auto& leftover : leftovers)
        if (!tools.isRunning || tools.isRunning({leftover.pid, leftover.startTime})) running.push_back(leftover);
    if (!running.empty() && tools.terminate) {
        std::vector<ProcessToken> tokens;
        for (const auto& leftover : running) tokens.push_back({leftover.pid, leftover.startTime});
        const TerminationResult result = tools.terminate(tokens, false, 0.4);
        for (const auto& leftover : running) {
            if (std::find(result.ended.begin(), result.ended.end(), leftover.pid) != result.ended.end()) {
                outcome.ended.push_back(leftover);
            }
        }
    }
    double after = readFree(tools);
    outcome.freeNow = formatSizeGB(after, locale(tools));
    if (leftovers.empty()) {
        // Memory that came back on its own was not this press's doing.
        outcome.title = outcomeSentence(Outcome::nothing(), kFreeUpWords);
        outcome.hold = "No idle leftovers are running, so nothing was ended.";
        outcome.auditLabel = "nothing-safe-found";
        return outcome;
    }
    // The headline is what the ended processes held, read before the act:
    // the change in free memory (kept in `gb`, shown below) also moves with
    // whatever else runs.
    outcome.gb = std::max(after - freeBefore, 0.0);
    const double held = outcome.ended.empty() ? 0 : outcome.recordedGB();
    if (worthReporting(held)) {
        outcome.title = freedTitle(held, tools);
        outcome.auditLabel = "freed";
    } else if (!running.empty()) {
        outcome.title = "Released idle leftovers";
        outcome.auditLabel = "released-idle-leftovers";
    } else {
        outcome.title = "Memory is held by active apps";
        outcome.auditLabel = "held-by-active-apps";
    }
    return outcome;
}

std::optional<std::string> editorOwner(std::int32_t pid, const std::optional<ProcessSnapshot>& snapshot,
                                       const PlanTools& tools) {
    if (!snapshot) return std::nullopt;
    const auto* chain = snapshot->spawnerChain(pid);
    if (!chain) return std::nullopt;
    for (std::int32_t ancestor : *chain) {
        const TrackedProcess* p = snapshot->process(ancestor);
        if (!p || p->spawner.kind != SpawnerKind::editor) continue;
        const std::string& path = p->executablePath;
        if (contains(path, ".app")) {
            // A component other than the last that ends in ".app" or ".app.bundle".
            std::size_t start = 0;
            bool bundled = false;
            while (true) {
                std::size_t slash = path.find('/', start);
                if (slash == std::string::npos) break;  // the last component
                std::string_view part(path.data() + start, slash - start);
                if (part.ends_with(".app") || part.ends_with(".app.bundle")) bundled = true;
                start = slash + 1;
            }
            if (bundled) return p->spawner.name;
        }
        if (contains(path, ".xpc/") || contains(path, ".framework/") || contains(path, ".appex/")) {
            auto identity = tools.signer ? tools.signer(path) : std::nullopt;
            if (identity && identity->trust == SignerIdentity::Trust::appleSystem) continue;
            return p->spawner.name;
        }
        return p->spawner.name;
    }
    return std::nullopt;
}

std::set<std::int32_t> bundlePids(const AppEntry& app, const std::vector<TrackedProcess>& processes,
                                  const std::map<std::int32_t, std::string>& appOf) {
    std::set<std::int32_t> pids{static_cast<std::int32_t>(app.pid)};
    for (const auto& p : processes) {
        auto cut = p.executablePath.find(".app/");
        if (cut == std::string::npos) {
            if (auto member = appOf.find(p.pid); member != appOf.end() && member->second == app.bundlePath) {
                pids.insert(p.pid);
            }
            continue;
        }
        if (p.executablePath.substr(0, cut) + ".app" == app.bundlePath) pids.insert(p.pid);
    }
    return pids;
}

std::optional<AppEntry> pickAppToQuit(const std::vector<AppEntry>& apps, const std::vector<TrackedProcess>& processes,
                                      const PlanTools& tools) {
    std::vector<const AppEntry*> candidates;
    for (const auto& app : apps)
        if (app.totalGB >= 0.5) candidates.push_back(&app);
    auto free = [&](const AppEntry& app) {
        for (std::int32_t pid : bundlePids(app, processes, tools.appOf))
            if (tools.holdsUserFileForWriting && tools.holdsUserFileForWriting(pid)) return false;
        return true;
    };
    for (const AppEntry* app : candidates)
        if (app->hidden && free(*app)) return *app;
    for (const AppEntry* app : candidates)
        if (free(*app)) return *app;
    return std::nullopt;
}

MemoryPlan assembleMemoryPlan(std::vector<MemoryPlanItem> items, const std::vector<AppEntry>& apps,
                              const std::vector<TrackedProcess>& processes, const PlanTools& tools) {
    auto sum = [&] {
        double total = 0;
        for (const auto& item : items) total += item.gb;
        return total;
    };
    std::optional<AppEntry> app;
    if (items.empty() || sum() < 0.5) {
        app = pickAppToQuit(apps, processes, tools);
        if (app)
            items.push_back(MemoryPlanItem{static_cast<int>(app->pid), app->name, app->totalGB,
                                           app->hidden ? "hidden \u2014 not on screen" : "biggest memory user", true, 0,
                                           "reopen from the dock or panel", std::nullopt});
    }
    std::stable_sort(items.begin(), items.end(), [](const auto& a, const auto& b) { return a.gb > b.gb; });
    MemoryPlan plan;
    plan.totalGB = sum();
    if (items.empty())
        plan.note = "Nothing safe to free right now \u2014 your apps have open files or unsaved work.";
    else if (app)
        plan.note = app->name + " is asked to quit. Any unsaved work may be lost.";
    for (const auto& item : items)
        if (!item.isApp && !item.managedBy) plan.selected.insert(item.id);
    plan.items = std::move(items);
    return plan;
}

BuiltMemoryPlan buildMemoryPlan(const std::vector<TrackedProcess>& processes,
                                const std::optional<ProcessSnapshot>& snapshot, const std::vector<AppEntry>& apps,
                                const PlanTools& tools) {
    BuiltMemoryPlan built;
    std::vector<MemoryPlanItem> items;
    auto add = [&](const Leftover& leftover, const char* reason) {
        int pid = static_cast<int>(leftover.pid);
        items.push_back(MemoryPlanItem{pid, leftover.label, leftover.footprintGB, reason, false, leftover.ageSeconds,
                                       restartHint(leftover.label, false), editorOwner(pid, snapshot, tools)});
        built.startTimes[pid] = leftover.startTime;
    };
    if (tools.idleLeftovers)
        for (const auto& leftover : tools.idleLeftovers(processes)) add(leftover, "leftover \u00b7 idle");
    if (tools.idleServers)
        for (const auto& leftover : tools.idleServers(processes, 6, 0.5)) {
            bool known = std::any_of(items.begin(), items.end(), [&](auto& i) { return i.id == leftover.pid; });
            if (!known) add(leftover, "idle dev server");
        }
    built.plan = assembleMemoryPlan(std::move(items), apps, processes, tools);
    for (const auto& item : built.plan.items) {
        if (!item.isApp) continue;
        for (const auto& p : processes)
            if (p.pid == item.id) built.startTimes[item.id] = p.startTime;
    }
    return built;
}

std::string joinedNames(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    std::string out;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i) out += " & ";
        out += names[i];
    }
    return out;
}

FreeOutcome closeIdleProcesses(const std::vector<ProcessToken>& processes, const std::set<std::string>& editors,
                               const std::vector<ProcessToken>& apps, double freeBefore, const std::string& appNames,
                               const FreeUpTools& tools) {
    if (!processes.empty() && tools.terminate) (void)tools.terminate(processes, false, 0.6);
    if (tools.sleep) tools.sleep(editors.empty() ? 0.3 : 1.0);

    auto running = [&] {
        std::vector<ProcessToken> still;
        for (const auto& app : apps)
            if (tools.isRunning && tools.isRunning(app)) still.push_back(app);
        return still;
    };
    auto still = running();
    if (!still.empty() && tools.monotonicSeconds && tools.sleep) {
        double start = tools.monotonicSeconds();
        while (!still.empty() && tools.monotonicSeconds() - start < 1.5) {
            tools.sleep(0.1);
            still = running();
        }
    }

    double after = readFree(tools);
    double gain = std::max(after - freeBefore, 0.0);
    FreeOutcome outcome;
    outcome.freeNow = formatSizeGB(after, locale(tools));
    outcome.gb = gain;
    std::string editorNames = joinedNames({editors.begin(), editors.end()});
    if (apps.empty()) {
        if (worthReporting(gain)) {
            outcome.title = freedTitle(gain, tools);
            outcome.hold = "Closed idle apps & servers \u2014 they relaunch when you need them. Nothing of yours was deleted.";
            outcome.auditLabel = "freed";
        } else if (editors.empty()) {
            outcome.title = "Closed idle processes";
            outcome.hold = "Closed the processes, but the system hadn't reclaimed the pages yet. Free memory will catch up shortly.";
            outcome.auditLabel = "closed-idle-processes";
        } else {
            outcome.title = "Memory came back";
            outcome.hold = editorNames + " re-spawned the language servers right after closing \u2014 that's why free "
                           "memory didn't move. Close the project in " + editorNames +
                           " instead, or deselect editor-managed items next time.";
            outcome.auditLabel = "memory-came-back";
        }
    } else if (still.empty()) {
        if (worthReporting(gain)) {
            outcome.title = freedTitle(gain, tools);
            outcome.hold = "Closed " + appNames + ". Reopen it from the dock or panel when you need it.";
            outcome.auditLabel = "freed";
        } else {
            outcome.title = "Closed " + appNames;
            outcome.hold = "Reopen it from the dock or panel when you need it. Free memory will catch up shortly.";
            outcome.auditLabel = "closed-app";
        }
    } else {
        outcome.title = appNames + " is still open";
        outcome.hold = "It may be asking you to save something first. Check its window, then try again.";
        outcome.auditLabel = "app-still-open";
    }
    return outcome;
}

}  // namespace vantry

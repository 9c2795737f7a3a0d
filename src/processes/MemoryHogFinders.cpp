/*
 * Picks processes and apps worth showing for their memory use, all from one list of tracked
 * processes. findHogs ranks single processes, and restartableHog chooses from its result;
 * appEntries adds processes up per running app instead. findIdleLeftovers and findIdleServers look
 * for development tools that the user may pause and that hold no user file open, the first among
 * orphans, the second among the largest. In both, the cheap tests on the list run before the
 * per-process probes.
 */
#include "processes/MemoryHogFinders.h"

#include "base/PathText.h"
#include "base/TextCase.h"
#include "model/AppBundlePaths.h"
#include "processes/DevServerNames.h"
#include "processes/ProcessProbes.h"
#include "processes/RelaunchedProcesses.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <map>
#include <numeric>
#include <set>
#include <string_view>

namespace vantry {

namespace {

constexpr double kSmallestHogGB = 0.1;
constexpr std::size_t kHogCount = 5;
constexpr double kSmallestRestartableGB = 0.5;
constexpr double kSmallestAppEntryGB = 0.05;
constexpr double kWakeupEnergyWeight = 0.04;
constexpr std::size_t kIdleServersConsidered = 20;

constexpr std::array<std::string_view, 24> kDevToolTokens{
    "node",     "deno",    "bun",    "ts-node",  "tsserver", "esbuild",  "webpack",       "vite",
    "next-server", "nodemon", "rollup", "turbo",  "parcel",   "jest",     "vitest",        "eslint_d",
    "watchman", "rust-analyzer", "gopls", "pylsp", "pyright", "clangd", "sourcekit-lsp", "typescript-language-server"};

constexpr std::array<std::string_view, 10> kScriptRuntimeTokens{"node", "deno", "bun",  "ts-node", "tsx",
                                                                "python", "ruby", "java", "php",    "perl"};

std::string baseName(const TrackedProcess& process) { return lowercased(process.displayName()); }

bool isDevTool(const TrackedProcess& process) {
    // Tokens may occur anywhere in the lowercased display name, so "node" also covers names such
    // as "node-20".
    const std::string name = baseName(process);
    return std::any_of(kDevToolTokens.begin(), kDevToolTokens.end(),
                       [&](std::string_view token) { return name.find(token) != std::string::npos; });
}

// Indexes of the `count` largest footprints, largest first; ties keep input order.
std::vector<std::size_t> largestByFootprint(const std::vector<const TrackedProcess*>& candidates, std::size_t count) {
    std::vector<std::size_t> order(candidates.size());
    std::iota(order.begin(), order.end(), 0);
    auto larger = [&](std::size_t a, std::size_t b) {
        if (candidates[a]->footprintGB != candidates[b]->footprintGB) {
            return candidates[a]->footprintGB > candidates[b]->footprintGB;
        }
        // partial_sort does not keep equal elements in order, so the index breaks ties and makes
        // the result repeatable.
        return a < b;
    };
    // Capped at the number of candidates, because partial_sort must not be given a middle beyond
    // the end.
    std::size_t wanted = std::min(count, order.size());
    std::partial_sort(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(wanted), order.end(), larger);
    order.resize(wanted);
    return order;
}

}  // namespace

bool isScriptRuntime(const std::string& lowerName) {
    // Expects a name that is already lowercased; the tokens are compared as they stand.
    return std::any_of(kScriptRuntimeTokens.begin(), kScriptRuntimeTokens.end(),
                       [&](std::string_view token) { return lowerName.find(token) != std::string::npos; });
}

std::string shortCommand(const std::string& args) {
    std::string result;
    std::size_t start = 0;
    while (start <= args.size()) {
        std::size_t space = args.find(' ', start);
        if (space == std::string::npos) space = args.size();
        if (space > start) {
            std::string piece = args.substr(start, space - start);
            // "/usr/bin/node --config=/srv/a.json /srv/shop/server.js" becomes "node
            // --config=/srv/a.json server.js": paths shrink to their last part, while options stay
            // whole.
            if (!piece.starts_with('-') && piece.find('/') != std::string::npos) piece = lastPathComponent(piece);
            if (!result.empty()) result += ' ';
            result += piece;
        }
        start = space + 1;
    }
    return result;
}

std::string hogName(const TrackedProcess& process, const std::optional<std::string>& bundlePath) {
    // A caller that already knows the bundle passes it in and saves the lookup. The bundle's name
    // is preferred, then a system alias, then the plain display name.
    std::optional<std::string> bundle = bundlePath ? bundlePath : owningAppBundlePath(process.executablePath, {});
    if (bundle) {
        std::string name = lastPathComponent(*bundle);
        if (name.ends_with(".app")) name.resize(name.size() - 4);
        return name;
    }
    std::string name = process.displayName();
    if (auto alias = systemProcessAlias(name)) return *alias;
    return name;
}

std::vector<Hog> findHogs(const std::vector<TrackedProcess>& processes) {
    // Points into `processes`, so the list must not change while candidates are in use.
    std::vector<const TrackedProcess*> candidates;
    for (const auto& process : processes) {
        if (process.footprintGB >= kSmallestHogGB) candidates.push_back(&process);
    }
    std::vector<Hog> hogs;
    for (std::size_t index : largestByFootprint(candidates, kHogCount)) {
        const TrackedProcess& process = *candidates[index];
        Hog hog;
        hog.iconPath = owningAppBundlePath(process.executablePath, {});
        hog.name = hogName(process, hog.iconPath);
        hog.gb = process.footprintGB;
        hog.pid = process.pid;
        // Only script runtimes get a detail, and restartableHog skips hogs without one, so this
        // test also decides what can be offered for a restart.
        if (isScriptRuntime(baseName(process))) {
            hog.detail = devServerLabel(process);
            if (!process.args.empty()) hog.command = shortCommand(process.args);
        }
        hogs.push_back(std::move(hog));
    }
    return hogs;
}

std::optional<Hog> restartableHog(const std::vector<Hog>& hogs) {
    const Hog* best = nullptr;
    for (const auto& hog : hogs) {
        if (!hog.detail || hog.gb < kSmallestRestartableGB) continue;
        // The strict comparison keeps the earlier of two equal hogs. The pointer refers into
        // `hogs`; the result is a copy.
        if (!best || hog.gb > best->gb) best = &hog;
    }
    if (!best) return std::nullopt;
    return *best;
}

std::vector<AppEntry> appEntries(const std::vector<RunningAppInfo>& apps, const std::vector<TrackedProcess>& processes,
                                 const std::map<std::int32_t, std::string>& appOf) {
    // The running apps' paths are handed to the bundle lookup along with each executable path.
    std::set<std::string> known;
    for (const auto& app : apps) known.insert(app.path);
    struct Totals {
        double memory = 0;
        double cpu = 0;
        double energy = 0;
        bool hasEnergy = false;
    };
    std::map<std::string, Totals> byBundle;
    for (const auto& process : processes) {
        auto bundle = owningAppBundlePath(process.executablePath, known);
        if (!bundle) {
            // A process whose path leads to no bundle can still be credited to an app by its pid;
            // with neither it is left out of the totals.
            if (auto member = appOf.find(process.pid); member != appOf.end()) bundle = member->second;
        }
        if (!bundle) continue;
        Totals& totals = byBundle[*bundle];
        totals.memory += process.footprintGB;
        totals.cpu += process.cpuPct;
        if (process.wakeupsPerSec) {
            // With 10 percent CPU and 50 wakeups per second this adds 10 + 0.04 * 50 = 12.
            // Processes without a wakeup reading add nothing, not even their CPU share.
            totals.energy += process.cpuPct + kWakeupEnergyWeight * *process.wakeupsPerSec;
            totals.hasEnergy = true;
        }
    }
    std::vector<AppEntry> entries;
    std::set<std::string> used;
    std::set<std::int64_t> session;
    for (const auto& process : processes)
        if (process.sessionPart) session.insert(process.pid);
    for (const auto& app : apps) {
        // An app the session itself runs (the terminal this app was started from) is never offered.
        if (session.contains(app.pid) || !used.insert(app.path).second) continue;
        // An app with no credited process gets zero totals and then falls below the size limit.
        const Totals totals = byBundle.contains(app.path) ? byBundle.at(app.path) : Totals{};
        AppEntry entry;
        entry.bundlePath = app.path;
        entry.name = app.name;
        entry.pid = static_cast<int>(app.pid);
        entry.hidden = app.hidden;
        entry.totalGB = totals.memory;
        entry.cpuPct = totals.cpu;
        // Left unset when no process had a reading, so that unknown is not shown as zero.
        if (totals.hasEnergy) entry.energyImpact = totals.energy;
        if (entry.totalGB >= kSmallestAppEntryGB) entries.push_back(std::move(entry));
    }
    // Stable, so apps of equal size keep the order of `apps`.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const AppEntry& a, const AppEntry& b) { return a.totalGB > b.totalGB; });
    return entries;
}

bool isAdoptedOrphan(const TrackedProcess& process, const std::vector<TrackedProcess>& processes, uid_t user) {
    return isAdoptedOrphan(process, processes, user, ProcessTable::system());
}

bool isAdoptedOrphan(const TrackedProcess& process, const std::vector<TrackedProcess>& processes, uid_t user,
                     const ProcessTable& table) {
    // What the app itself started again is detached on purpose, not left behind.
    if (wasRelaunched(process.token())) return false;
    // A unit's process is the unit's: its manager keeps it on purpose.
    if (process.unitManaged) return false;
    // Process 1 adopts a process whose parent has ended when no nearer subreaper takes it.
    if (process.ppid == 1) return true;
    for (const auto& candidate : processes) {
        if (candidate.pid != process.ppid) continue;
        // The user's service manager, a child subreaper, adopts the orphans
        // of the session; the services it runs are its own children.
        if (candidate.comm != "systemd" || candidate.uid != user) return false;
        // Both kinds have the same parent, so the control group tells them apart: a path ending in
        // ".service" belongs to a unit, while one ending in ".scope" counts as an orphan.
        return !table.readControlGroup(process.pid).ends_with(".service");
    }
    // The parent is not in the list, so nothing shows who it is, and the process is not treated as
    // an orphan.
    return false;
}

std::vector<Leftover> findIdleLeftovers(const std::vector<TrackedProcess>& processes, const ProcessTable& table) {
    const uid_t user = ::getuid();
    std::vector<Leftover> leftovers;
    for (const auto& process : processes) {
        // Cheap tests first; the descriptor walk last.
        if (!isUserPausable(process, user) || !isDevTool(process)) continue;
        if (!isAdoptedOrphan(process, processes, user)) continue;
        if (holdsOpenUserFile(process.pid, table)) continue;
        // Without a tool or project the label falls back to the display name. The start time goes
        // along with the pid, since the system can give a pid to a new process later.
        leftovers.push_back(Leftover{process.pid, devServerLabel(process).value_or(process.displayName()),
                                     processAgeSeconds(process.pid, table), process.footprintGB, process.startTime});
    }
    return leftovers;
}

std::vector<Leftover> findIdleServers(const std::vector<TrackedProcess>& processes, int limit, double smallestGB,
                                      const ProcessTable& table) {
    std::vector<const TrackedProcess*> candidates;
    for (const auto& process : processes) {
        if (process.footprintGB >= smallestGB && isDevTool(process) && isUserPausable(process, ::getuid())) {
            candidates.push_back(&process);
        }
    }
    std::vector<Leftover> servers;
    // Also protects the cast below, where a negative limit would become a huge unsigned number.
    if (limit <= 0) return servers;
    // Only the largest twenty are examined, which bounds the number of descriptor walks. If many
    // of them hold files open, the result can be shorter than `limit` even though smaller
    // candidates exist.
    for (std::size_t index : largestByFootprint(candidates, kIdleServersConsidered)) {
        const TrackedProcess& process = *candidates[index];
        if (holdsOpenUserFile(process.pid, table)) continue;
        servers.push_back(Leftover{process.pid, devServerLabel(process).value_or(hogName(process, std::nullopt)),
                                   processAgeSeconds(process.pid, table), process.footprintGB, process.startTime});
        // Candidates come largest first, so stopping here keeps the biggest servers that passed.
        if (servers.size() >= static_cast<std::size_t>(limit)) break;
    }
    return servers;
}

}  // namespace vantry

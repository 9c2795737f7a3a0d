/*
 * Folds a process list into one record per app, ranks the records by summed memory and moves the
 * first few out as usages. An enclosing bundle decides a process's app; the passed-in lookup is
 * asked only when there is none, and it may be empty. The desktop lookup built here is one such
 * function, holding a matcher and the process table between calls.
 */
#include "processes/AppUsageGathering.h"

#include "model/AppBundlePaths.h"
#include "processes/DesktopAppMatcher.h"

#include <algorithm>
#include <map>
#include <memory>

namespace vantry {

namespace {

struct Gathered {
    std::string bundlePath;
    std::string name;
    double total = 0;
    double peak = 0;
    std::int32_t peakPid = 0;
    std::uint64_t peakStartTime = 0;
    std::vector<std::int32_t> pids;
    std::vector<std::uint64_t> startTimes;
};

// "/opt/Foo.app" gives "Foo". Without a slash, npos + 1 wraps to 0 and the whole string is kept.
std::string bundleName(const std::string& bundlePath) {
    std::string name = bundlePath.substr(bundlePath.rfind('/') + 1);
    if (name.ends_with(".app")) name.resize(name.size() - 4);
    return name;
}

}  // namespace

std::vector<AppUsage> topAppsByFootprint(const std::vector<TrackedProcess>& processes, std::size_t limit,
                                         const ProcessAppLookup& desktopApp, std::int32_t ownPid) {
    std::map<std::string, std::size_t> byBundle;
    std::vector<Gathered> records;
    for (const TrackedProcess& process : processes) {
        // The footprint test is negated so that a NaN is dropped along with zero and negative
        // values.
        if (process.pid == ownPid || process.sessionPart || !(process.footprintGB > 0)) continue;
        std::optional<ProcessApp> app;
        if (auto bundle = firstAppBundle(process.executablePath)) {
            app = ProcessApp{*bundle, bundleName(*bundle)};
        } else if (desktopApp) {
            app = desktopApp(process);
        }
        if (!app) continue;

        // The map holds indexes, not pointers, because records may reallocate as it grows. They
        // hold only until the sort below reorders the records.
        auto [at, inserted] = byBundle.try_emplace(app->bundlePath, records.size());
        if (inserted) {
            records.push_back({app->bundlePath, app->name, process.footprintGB, process.footprintGB, process.pid,
                               process.startTime, {process.pid}, {process.startTime}});
            continue;
        }
        Gathered& record = records[at->second];
        record.total += process.footprintGB;
        record.pids.push_back(process.pid);
        record.startTimes.push_back(process.startTime);
        // With footprints 0.5, 0.7 and 0.7, >= leaves the third process as the peak.
        if (process.footprintGB >= record.peak) {
            record.peak = process.footprintGB;
            record.peakPid = process.pid;
            record.peakStartTime = process.startTime;
        }
    }

    const std::size_t kept = std::min(limit, records.size());
    auto heavier = [](const Gathered& a, const Gathered& b) { return a.total > b.total; };
    // Only the front needs ordering when few are kept: a limit of 5 takes this branch with 60
    // records (5 < 6) but not with 50 (5 < 5 fails).
    if (kept < records.size() / 10) {
        std::partial_sort(records.begin(), records.begin() + static_cast<std::ptrdiff_t>(kept), records.end(), heavier);
    } else {
        std::stable_sort(records.begin(), records.end(), heavier);
    }

    std::vector<AppUsage> usages;
    usages.reserve(kept);
    for (std::size_t i = 0; i < kept; ++i) {
        Gathered& record = records[i];
        usages.push_back({std::move(record.bundlePath), std::move(record.name), record.peakPid, std::move(record.pids),
                          record.peakStartTime, std::move(record.startTimes)});
    }
    return usages;
}

// The returned function refers to `table`, which must outlive it; copies of the function share one
// matcher.
ProcessAppLookup desktopAppLookup(const ProcessTable& table, const DesktopApplications& applications,
                                  const std::string& searchPath) {
    auto matcher = std::make_shared<const DesktopAppMatcher>(applications, searchPath);
    return [&table, matcher](const TrackedProcess& process) -> std::optional<ProcessApp> {
        // The group is read now: only while the pid is still the process the scan saw.
        const bool same = readProcessStartTime(process.pid, table.root()) == process.startTime;
        // A pid that now belongs to another process passes an empty control group, leaving the
        // executable path to decide.
        if (auto entry = matcher->entryFor(same ? table.readControlGroup(process.pid) : std::string(),
                                           process.executablePath)) {
            return ProcessApp{entry->path, entry->name};
        }
        return std::nullopt;
    };
}

}  // namespace vantry

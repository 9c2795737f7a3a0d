#include "running/AppStanding.h"

#include "model/AppBundlePaths.h"
#include "running/RunningApp.h"

#include <map>

namespace vantry {

std::optional<ProcessApp> owningApp(const TrackedProcess& process, const ProcessAppLookup& desktopApp) {
    if (auto bundle = owningAppBundlePath(process.executablePath, {})) {
        return ProcessApp{*bundle, runningAppName(*bundle)};
    }
    if (desktopApp) return desktopApp(process);
    return std::nullopt;
}

namespace {

std::optional<AppStanding> standing(const std::string& bundlePath, const std::optional<ProcessSnapshot>& snapshot,
                                    const ProcessAppLookup& desktopApp, double TrackedProcess::*measure) {
    if (!snapshot) return std::nullopt;
    std::map<std::string, double> sums;
    // Ranked among the apps the page shows, the session's own never one of them.
    for (const auto& process : snapshot->processes()) {
        if (!countsTowardApps(process)) continue;
        if (auto app = owningApp(process, desktopApp)) sums[app->bundlePath] += process.*measure;
    }
    auto mine = sums.find(bundlePath);
    if (sums.size() < 2 || mine == sums.end()) return std::nullopt;
    AppStanding result;
    result.total = static_cast<int>(sums.size());
    for (const auto& [path, sum] : sums) {
        if (sum > mine->second) ++result.position;
    }
    return result;
}

}  // namespace

std::optional<AppStanding> AppStanding::byMemory(const std::string& bundlePath,
                                                 const std::optional<ProcessSnapshot>& snapshot,
                                                 const ProcessAppLookup& desktopApp) {
    return standing(bundlePath, snapshot, desktopApp, &TrackedProcess::residentGB);
}

std::optional<AppStanding> AppStanding::byProcessor(const std::string& bundlePath,
                                                    const std::optional<ProcessSnapshot>& snapshot,
                                                    const ProcessAppLookup& desktopApp) {
    return standing(bundlePath, snapshot, desktopApp, &TrackedProcess::cpuPct);
}

}  // namespace vantry

#include "running/ProcessorTrailRecording.h"

#include "model/AppBundlePaths.h"
#include "running/RunningApp.h"

#include <algorithm>

namespace vantry {

std::map<std::string, double> processorTrailSamples(const ProcessSnapshot& snapshot, std::int32_t ownPid,
                                                    const ProcessAppLookup& desktopApp) {
    std::map<std::string, double> out;
    for (const auto& process : snapshot.processes()) {
        if (!countsTowardApps(process, ownPid)) continue;
        std::optional<std::string> bundle = owningAppBundlePath(process.executablePath, {});
        if (!bundle && desktopApp) {
            if (auto app = desktopApp(process)) bundle = app->bundlePath;
        }
        if (!bundle) continue;
        out[*bundle] += process.cpuPct;
    }
    return out;
}

void recordProcessorTrail(AppProcessorTrail& trail, const std::map<std::string, double>& sample) {
    std::map<std::string, std::vector<double>> next;
    for (const auto& [path, value] : sample) {
        std::vector<double> list;
        if (auto found = trail.readings.find(path); found != trail.readings.end()) list = std::move(found->second);
        list.push_back(std::max(0.0, value));
        if (list.size() > kProcessorTrailLimit) {
            list.erase(list.begin(), list.end() - static_cast<std::ptrdiff_t>(kProcessorTrailLimit));
        }
        next.emplace(path, std::move(list));
    }
    trail.readings = std::move(next);
}

}  // namespace vantry

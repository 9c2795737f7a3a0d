#include "running/AppDetailContent.h"

#include "base/CountWording.h"
#include "processes/TrackedProcess.h"
#include "running/RunningApp.h"
#include "ui/ValueFormatting.h"

#include <algorithm>
#include <cmath>

namespace vantry {

std::vector<ProcessToken> AppReading::tokens(const std::vector<std::int32_t>& pids) const {
    std::vector<ProcessToken> out;
    for (std::int32_t pid : pids) {
        for (std::size_t i = 0; i < allPids.size(); ++i) {
            if (allPids[i] != pid) continue;
            out.push_back({pid, i < startTimes.size() ? startTimes[i] : 0});
            break;
        }
    }
    return out;
}

std::optional<AppReading> AppReading::gather(const std::string& bundlePath,
                                             const std::optional<ProcessSnapshot>& snapshot,
                                             const std::set<std::int32_t>& suspended,
                                             const ProcessAppLookup& desktopApp, std::uint32_t userID) {
    if (!snapshot) return std::nullopt;
    AppReading reading;
    reading.bundlePath = bundlePath;
    bool first = true;
    bool allSampled = true;
    for (const auto& process : snapshot->processes()) {
        // The session's own processes are nobody's app to pause or quit.
        if (!countsTowardApps(process)) continue;
        auto app = owningApp(process, desktopApp);
        if (!app || app->bundlePath != bundlePath) continue;
        if (first) reading.name = app->name;
        reading.residentGB += process.residentGB;
        reading.cpuPct += process.cpuPct;
        allSampled = allSampled && process.cpuSampled;
        reading.idleSeconds = first ? process.idleSeconds : std::min(reading.idleSeconds, process.idleSeconds);
        first = false;
        reading.allPids.push_back(process.pid);
        reading.startTimes.push_back(process.startTime);
        const bool paused = suspended.contains(process.pid);
        if (paused) reading.pausedPids.push_back(process.pid);
        if (!paused && isUserPausable(process, userID)) reading.pausablePids.push_back(process.pid);
        if (isUserPausable(process, userID)) reading.quittablePids.push_back(process.pid);
    }
    if (reading.allPids.empty()) return std::nullopt;
    reading.cpuSampled = allSampled;
    reading.helpers = static_cast<int>(reading.allPids.size());
    reading.isPaused = !reading.pausedPids.empty();
    reading.canPause = !reading.pausablePids.empty();
    return reading;
}

std::string ordinalText(int value) { return ordinalCount(value); }

AppDetailContent AppDetailContent::compose(const AppReading& reading, const std::optional<AppStanding>& memory,
                                           const std::optional<AppStanding>& processor) {
    using Kind = Action::Kind;
    const std::string size = formatSizeGB(reading.residentGB);
    const std::string pct = std::to_string(static_cast<long long>(std::round(reading.cpuPct)));
    const std::optional<AppStanding> busy = reading.cpuSampled ? processor : std::nullopt;

    AppDetailContent content;
    content.eyebrow = reading.isPaused ? "Application, paused" : "Application";
    content.title = reading.name;
    content.headline = reading.cpuSampled
                           ? "Holding " + size + " of memory and using " + pct + "% of the processor."
                           : "Holding " + size + " of memory.";

    content.readings.push_back(
        {"Memory held", size,
         memory ? "The " + ordinalText(memory->position) + " heaviest of the " + std::to_string(memory->total) +
                      " apps you have running."
                : "Memory your computer cannot give to anything else.",
         memory, std::nullopt});

    std::string processorDetail;
    if (!reading.cpuSampled) {
        processorDetail = "A processor reading needs two looks a moment apart.";
    } else if (!busy) {
        processorDetail = "A share of one pass of the processor, across all its cores.";
    } else if (reading.cpuPct >= 50) {
        processorDetail = "The " + ordinalText(busy->position) + " busiest of your " + std::to_string(busy->total) +
                          " apps, and enough to warm the computer up.";
    } else {
        processorDetail = "The " + ordinalText(busy->position) + " busiest of the " + std::to_string(busy->total) +
                          " apps you have running.";
    }
    content.readings.push_back(
        {"Processor", reading.cpuSampled ? pct + "%" : "Not read yet", processorDetail, busy, std::nullopt});

    content.readings.push_back(
        {"Helpers", std::to_string(reading.helpers),
         reading.helpers < 2 ? "It runs as a single process."
                             : "This app runs as " + std::to_string(reading.helpers) +
                                   " separate processes. The memory above is all of them together.",
         std::nullopt, reading.helpers});

    if (reading.idleSeconds >= 60) {
        const std::string ago = reading.idleSeconds >= 3600 ? std::to_string(reading.idleSeconds / 3600) + " h ago"
                                                            : std::to_string(reading.idleSeconds / 60) + " min ago";
        content.readings.push_back(
            {"Last used", ago, "It has not been used in a while and is still holding what it holds.", std::nullopt,
             std::nullopt});
    }

    if (reading.isPaused) {
        content.actions.push_back(
            {Kind::resume, "Resume " + reading.name, "It carries on exactly where it was. Nothing was lost."});
    } else if (reading.canPause) {
        content.actions.push_back({Kind::pause, "Pause " + reading.name,
                                   "Stops it using the processor without closing it. It keeps its memory and your "
                                   "work, and you can resume it from here."});
    }
    // Quitting asks the app to close its windows first, so it can offer to
    // save; an app none of whose processes is the user's to end has no quit.
    if (!reading.quittablePids.empty()) {
        content.actions.push_back(
            {Kind::quit, "Quit " + reading.name,
             "Gives back " + size + ". It is asked to close first, so it can offer to save your work."});
    }

    content.about = reading.isPaused
                        ? "This app is paused. It is still in memory and still has your work in it. It just is not "
                          "being given any processor time until you resume it."
                        : "An app holding a lot of memory is not misbehaving on its own. It only matters when your "
                          "computer runs short and starts moving memory to the disk to cope, which is what makes "
                          "everything feel slow.";
    content.provenance = reading.cpuSampled ? "Memory and processor read from the running processes, totalled per app."
                                            : "Memory read from the running processes. Processor not read yet.";
    return content;
}

}  // namespace vantry

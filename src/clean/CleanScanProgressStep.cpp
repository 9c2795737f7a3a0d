#include "clean/CleanScanProgressStep.h"

#include "model/ScanCrumbs.h"

#include <algorithm>
#include <cmath>

namespace vantry {

bool CleanProgressGate::admit(double now, bool forced) {
    ++ticks;
    bool publish = forceNext || ticks >= limit || now - lastPublishedAt >= interval || forced;
    if (!publish) return false;
    ticks = 0;
    lastPublishedAt = now;
    forceNext = false;
    return true;
}

std::optional<CleanScanProgress> CleanScanProgressStep::step(const Look& look, double now, Event, CleanTarget eventTarget,
                                                             bool force,
                                                             const std::function<std::int64_t()>& headlineBytes) {
    if (!gate.admit(now, force)) return std::nullopt;

    auto targetOf = [&](int lane) -> std::optional<CleanTarget> {
        auto found = look.targetByIndex.find(lane);
        if (found == look.targetByIndex.end()) return std::nullopt;
        return found->second;
    };

    auto place = look.beacon->withState([](const ScanBeacon::State& state) { return state.current(); });
    const std::int64_t headline = headlineBytes();
    const std::int64_t inFlight = look.beacon->withState([&](const ScanBeacon::State& state) {
        std::int64_t sum = 0;
        for (int lane : state.order) {
            auto target = targetOf(lane);
            if (!target || *target == CleanTarget::purgeableSpace) continue;
            if (auto bytes = state.bytes.find(lane); bytes != state.bytes.end()) sum += bytes->second;
        }
        return sum;
    });

    std::vector<ScanDurationEstimate::RunningTarget> running;
    auto ages = look.beacon->withState([&](const ScanBeacon::State& state) { return state.ages(now); });
    auto order = look.beacon->withState([](const ScanBeacon::State& state) { return state.order; });
    for (int lane : order) {
        auto target = targetOf(lane);
        if (!target) continue;
        double elapsed = ages.contains(lane) ? ages.at(lane) : 0.0;
        if (!std::isfinite(elapsed) || elapsed < 0) elapsed = 0;
        running.push_back({*target, elapsed});
    }
    std::vector<CleanTarget> waiting;
    for (std::size_t index = std::min(look.nextPosition, look.runnableTargets.size());
         index < look.runnableTargets.size(); ++index) {
        waiting.push_back(look.runnableTargets[index]);
    }
    const auto remaining = look.recorded.remaining(running, waiting);

    const double completedShare = look.fleetSize > 0 ? static_cast<double>(look.completed) / look.fleetSize : 0.0;
    ratchet.advance(remaining, look.upfrontEstimate, look.completed >= look.fleetSize, now - look.startUptime,
                    completedShare);

    CleanScanProgress progress;
    progress.currentTarget = eventTarget;
    if (place) {
        if (auto target = targetOf(place->lane)) progress.currentTarget = *target;
        if (place->folder) {
            progress.currentFolder = ScanPlaceWording::path(*place->folder, look.home);
            progress.currentCrumbs = ScanCrumbs::from(*place->folder, look.home);
        }
        progress.currentFile = place->file;
    }
    progress.secondsRemaining = remaining;
    progress.completedTargets = look.completed;
    progress.openTargets = look.beacon->withState([](const ScanBeacon::State& state) {
        return static_cast<int>(state.order.size());
    });
    progress.totalTargets = look.fleetSize;
    progress.foundBytes = headline + inFlight;
    progress.filesSeen = look.beacon->withState([](const ScanBeacon::State& state) {
        return static_cast<int>(std::min<std::int64_t>(state.walked, INT32_MAX));
    });
    progress.scanFraction = ratchet.highest;
    return progress;
}

}  // namespace vantry

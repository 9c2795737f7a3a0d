#include "running/AppTile.h"

#include "apps/LocalizedNameOrder.h"
#include "ui/ValueFormatting.h"

#include <algorithm>
#include <cmath>

namespace vantry {

namespace {

double conditionWeight(AppCondition::Kind kind) {
    switch (kind) {
        case AppCondition::Kind::forgotten:
        case AppCondition::Kind::keepingAwake: return 2'000'000;
        case AppCondition::Kind::playing:
        case AppCondition::Kind::inUse:
        case AppCondition::Kind::working: return 1'000'000;
        case AppCondition::Kind::quiet: return 0;
    }
    return 0;
}

AppTileSize sizeOf(AppCondition::Kind kind) {
    const double weight = conditionWeight(kind);
    return weight >= 2'000'000 ? AppTileSize::doubleSize : weight > 0 ? AppTileSize::single : AppTileSize::half;
}

double metric(const RunningApp& app, RunningReading reading) {
    switch (reading) {
        case RunningReading::memory: return app.residentGB;
        case RunningReading::processor: return app.cpuPct;
        case RunningReading::battery: return app.energyImpact;
    }
    return 0;
}

std::optional<std::string> shortSentenceOf(AppCondition::Kind kind) {
    switch (kind) {
        case AppCondition::Kind::playing: return "Playing";
        case AppCondition::Kind::inUse: return "You were just in it";
        case AppCondition::Kind::working: return "Working";
        default: return std::nullopt;
    }
}

}  // namespace

std::vector<AppTile> composeAppTiles(const std::vector<RunningApp>& apps, const AppBentoEvidence& evidence,
                                     RunningReading reading, Date now) {
    struct Keyed {
        AppTile tile;
        double key;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(apps.size());
    for (const auto& app : apps) {
        AppTile tile{app, AppCondition::decide(app, evidence, now), formatSizeGB(app.residentGB), AppTileSize::half};
        tile.size = sizeOf(tile.condition.kind);
        tile.shortSentence = shortSentenceOf(tile.condition.kind);
        const double key = conditionWeight(tile.condition.kind) +
                           (app.pause.paused.empty() ? metric(app, reading) * 1000 : -1);
        keyed.push_back({std::move(tile), key});
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        if (a.key != b.key) return a.key > b.key;
        return compareLocalizedStandard(a.tile.app.name, b.tile.app.name) < 0;
    });
    std::vector<AppTile> tiles;
    tiles.reserve(keyed.size());
    for (auto& entry : keyed) tiles.push_back(std::move(entry.tile));
    return tiles;
}

RunningStripFit fitStripTiles(double width, int running, int paused) {
    RunningStripFit fit;
    fit.pausedSlot = paused > 0 ? 1 : 0;
    int columns = 1;
    if (width >= 0) {
        const double left = paused > 0 ? width - 205 : width;
        if (left >= 164) columns = std::max(1, static_cast<int>(std::floor((left + 16) / 180)));
    }
    const int rest = paused - fit.pausedSlot;
    if (columns >= running && rest == 0) {
        fit.shown = running;
        return fit;
    }
    fit.shown = std::min(std::max(columns, 2) - 1, running);
    fit.overflows = true;
    fit.hidden = std::max(running - fit.shown, 0) + rest;
    return fit;
}

}  // namespace vantry

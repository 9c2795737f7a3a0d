#include "running/AppTile.h"

#include "base/CountWording.h"
#include "base/LocalizedNameOrder.h"
#include "apps/RecencyPhrases.h"
#include "running/TilePhrases.h"
#include "ui/ValueFormatting.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace vantry {

namespace {

using Kind = AppCondition::Kind;

double conditionWeight(Kind kind) {
    switch (kind) {
        case Kind::forgotten:
        case Kind::keepingAwake: return 2'000'000;
        case Kind::playing:
        case Kind::inUse:
        case Kind::working: return 1'000'000;
        case Kind::quiet: return 0;
    }
    return 0;
}

AppTileSize sizeOf(Kind kind) {
    switch (kind) {
        case Kind::forgotten:
        case Kind::keepingAwake: return AppTileSize::doubleSize;
        case Kind::playing:
        case Kind::inUse:
        case Kind::working: return AppTileSize::single;
        case Kind::quiet: return AppTileSize::half;
    }
    return AppTileSize::half;
}

double metric(const RunningApp& app, RunningReading reading) {
    switch (reading) {
        case RunningReading::memory: return app.residentGB;
        case RunningReading::processor: return app.cpuPct;
        case RunningReading::battery: return app.energyImpact;
    }
    return 0;
}

const std::string& notReadYet() {
    static const std::string text = "not read yet";
    return text;
}

AppTileReading memoryReading(const RunningApp& app, double installedGB) {
    return {formatSizeGB(app.residentGB), memorySharePhrase(memoryShare(app.residentGB, installedGB)), false};
}

AppTileReading processorReading(const RunningApp& app) {
    if (!app.cpuSampled) return {"—", notReadYet(), false};
    return {std::to_string(static_cast<long long>(std::round(app.cpuPct))) + "%", workingPhrase(app.cpuPct), false};
}

AppTileReading batteryReading(const RunningApp& app) {
    if (!app.energySampled) return {"—", notReadYet(), false};
    return {batteryAmountPhrase(app.energyImpact), batteryShareSuffix(), false};
}

std::vector<double> lookup(const std::map<std::string, std::vector<double>>& map, const std::string& key) {
    auto found = map.find(key);
    return found == map.end() ? std::vector<double>{} : found->second;
}

AppTile compose(const RunningApp& app, const AppBentoEvidence& evidence, RunningReading reading, Date now,
                const icu::Calendar& calendar) {
    AppTile tile;
    tile.app = app;
    tile.condition = AppCondition::decide(app, evidence, now);
    const Kind kind = tile.condition.kind;

    const AppTileReading memory = memoryReading(app, evidence.installedGB);
    switch (reading) {
        case RunningReading::memory:
            tile.lead = memory;
            tile.second = processorReading(app);
            break;
        case RunningReading::processor:
            tile.lead = processorReading(app);
            tile.second = memory;
            break;
        case RunningReading::battery:
            tile.lead = batteryReading(app);
            tile.lead.isJudgement = true;
            tile.second = memory;
            break;
    }
    if (kind == Kind::keepingAwake) {
        // The held time leads; the metric lead steps down, its judgement kept.
        tile.second = tile.lead;
        tile.lead = {awakeDurationText(tile.condition.held), "your computer has been awake for this", false};
    }

    const std::string size = formatSizeGB(app.residentGB);
    if (kind == Kind::forgotten) {
        tile.payoff = AppPayoff{"Closing it gives that memory back", "Closing it gives " + size + " back"};
    } else if (kind == Kind::keepingAwake) {
        tile.payoff = AppPayoff{"Closing it lets your computer sleep", "Closing it lets your computer sleep"};
    }

    if (app.lastInFront) {
        std::string note = RecencyPhrases::lastOpenPhrase(*app.lastInFront, now, calendar);
        if (kind == Kind::forgotten && app.pids.size() >= 2) {
            note += formatCountMessage(
                "{count, plural, one { · # background process} other { · # background processes}}",
                static_cast<std::int64_t>(app.pids.size() - 1));
        }
        tile.note = std::move(note);
    }

    switch (kind) {
        case Kind::forgotten:
            tile.sentence = RecencyPhrases::notOpenedSincePhrase(tile.condition.since, now, calendar);
            tile.shortSentence = RecencyPhrases::sincePhrase(tile.condition.since, now, calendar);
            tile.instrument =
                AppInstrument::since(std::max(0.0, std::chrono::duration<double>(now - tile.condition.since).count() / 3600));
            break;
        case Kind::keepingAwake:
            tile.sentence = RecencyPhrases::keptAwakeSincePhrase(tile.condition.since, calendar);
            tile.shortSentence = "Awake " + awakeDurationText(tile.condition.held);
            tile.instrument = AppInstrument::awake(lookup(evidence.awakeHours, app.bundlePath));
            break;
        case Kind::playing:
            tile.sentence = tile.shortSentence = "Playing";
            tile.instrument = AppInstrument::of(AppInstrument::Kind::waveform);
            break;
        case Kind::inUse:
            tile.sentence = tile.shortSentence = "You were just in it";
            tile.instrument = AppInstrument::trail(lookup(evidence.processorTrail, app.bundlePath));
            break;
        case Kind::working:
            tile.sentence = tile.shortSentence = "Working";
            tile.instrument = AppInstrument::of(AppInstrument::Kind::ring);
            break;
        case Kind::quiet: tile.instrument = AppInstrument::of(AppInstrument::Kind::none); break;
    }
    tile.value = size;
    tile.size = sizeOf(kind);
    return tile;
}

}  // namespace

BentoSpan span(AppTileSize size) {
    switch (size) {
        case AppTileSize::doubleSize: return {2, 2};
        case AppTileSize::single: return {1, 2};
        case AppTileSize::half: return {1, 1};
    }
    return {1, 1};
}

std::vector<AppTile> composeAppTiles(const std::vector<RunningApp>& apps, const AppBentoEvidence& evidence,
                                     RunningReading reading, Date now, const icu::Calendar& calendar) {
    struct Keyed {
        AppTile tile;
        double key;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(apps.size());
    for (const auto& app : apps) {
        AppTile tile = compose(app, evidence, reading, now, calendar);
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

std::vector<AppTile> composeAppTiles(const std::vector<RunningApp>& apps, const AppBentoEvidence& evidence,
                                     RunningReading reading, Date now) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(status));
    if (U_FAILURE(status) || !calendar) {
        status = U_ZERO_ERROR;
        calendar.reset(icu::Calendar::createInstance(icu::TimeZone::getGMT()->clone(), status));
    }
    return composeAppTiles(apps, evidence, reading, now, *calendar);
}

RunningStripFit fitStripTiles(double width, int running, int paused) {
    RunningStripFit fit;
    fit.pausedSlot = paused > 0 ? 1 : 0;
    int columns = 1;
    if (width >= 0) {
        // The paused group is a gap, the separator, a gap and its tile.
        const double left = paused > 0 ? width - 221 : width;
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

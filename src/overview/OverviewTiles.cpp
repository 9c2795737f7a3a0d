#include "overview/OverviewTiles.h"

#include "files/DiskFormat.h"
#include "base/CountWording.h"

#include "overview/MetricSheetBuilders.h"

#include "overview/MetricTile.h"
#include "overview/BenchReading.h"
#include "monitoring/HealthScore.h"
#include "overview/OverviewRowReadings.h"
#include "overview/RestartMonth.h"
#include "system/CalendarMath.h"
#include "ui/ValueFormatting.h"


#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <memory>
#include <set>

namespace vantry::OverviewTiles {

namespace {

using Weight = MetricSubject::Weight;

constexpr const char* kSettingsAppPath = "/System/Applications/System Settings.app";

double clamp01(double value) { return std::isfinite(value) ? std::clamp(value, 0.0, 1.0) : 0.0; }

std::vector<double> mapped(const std::deque<double>& values, auto transform) {
    std::vector<double> out;
    out.reserve(values.size());
    for (double value : values) out.push_back(clamp01(transform(value)));
    return out;
}

MetricSubject subject(std::string name, std::optional<std::string> value, Weight weight,
                      std::optional<std::string> iconPath = std::nullopt, bool measured = false) {
    return {std::move(iconPath), std::move(name), std::move(value), weight, measured};
}

std::string percentText(double percent) {
    return std::to_string(static_cast<long long>(std::round(percent))) + "%";
}

// The clock time in the user's locale and zone, as the metric sheets write it.
std::string shortTime(Date date) { return sheetClockTime(date, {}, {}); }

Color monthColor(MonthDay day) {
    switch (day) {
        case MonthDay::beforeRun: return Color(tokens::inkPrimary).opacity(0.10);
        case MonthDay::inRun: return Color(tokens::inkPrimary).opacity(0.30);
        case MonthDay::today: return Color(tokens::brand2);
        case MonthDay::ahead: break;
    }
    return Color(tokens::inkPrimary).opacity(0.06);
}

}  // namespace

MetricDomain Slot::id() const {
    if (const auto* tile = ready()) return tile->domain;
    return std::get<MetricDomain>(value);
}

const std::vector<MetricDomain>& tileOrder() {
    using enum MetricDomain;
    static const std::vector<MetricDomain> order{speed,   network,     storage, temperature, battery,
                                                 devices, restart,     updates, wifi,        permissions,
                                                 photos,  trash,       downloads, sleep,     backup};
    return order;
}

std::int64_t gigabytesToBytes(double gigabytes) {
    const double bytes = gigabytes * 1'000'000'000.0;
    if (!std::isfinite(bytes) || bytes <= 0) return 0;
    if (bytes >= static_cast<double>(std::numeric_limits<std::int64_t>::max())) return 0;
    return static_cast<std::int64_t>(bytes);
}

std::optional<ConsumerRanking::Item> topConsumer(const std::vector<ConsumerRanking::Item>& consumers) {
    const ConsumerRanking::Item* best = nullptr;
    for (const auto& item : consumers) {
        if (!best || item.residentGB > best->residentGB) best = &item;
    }
    if (!best) return std::nullopt;
    return *best;
}

// MARK: - Vital signs

std::string rateText(double bytesPerSecond) { return vantry::rateText(bytesPerSecond, currentLocale()); }

std::string fanSentence(std::optional<int> rpm, bool hasFans) {
    if (!hasFans || !rpm) return "No fan to run";
    if (*rpm < 1) return "Fan is off";
    if (*rpm < 2'000) return "Fan is idling";
    if (*rpm < 4'000) return "Fan at half";
    return "Fan at full";
}

MetricSubject bandwidthSubject(const AppBandwidth& app) {
    return subject(app.name, rateText(app.downBps + app.upBps), Weight::plain, app.bundlePath);
}

std::optional<MetricTile> speedTile(const Snapshot& memory, const std::deque<double>& memUsed,
                                    const std::optional<ConsumerRanking::Item>& consumer) {
    if (!(memory.totalGB > 0)) return std::nullopt;
    MetricTile tile;
    tile.domain = MetricDomain::speed;
    switch (memory.pressureLevel) {
        case MemoryPressureLevel::warn: tile.verdict = "Starting to feel slow"; break;
        case MemoryPressureLevel::critical: tile.verdict = "Slower than usual"; break;
        case MemoryPressureLevel::normal:
        case MemoryPressureLevel::unknown:
            tile.verdict = memory.swapUsedGB > 0 ? "Keeping up" : "Plenty of room";
            break;
    }
    MetricInstrument::Level level;
    for (double used : memUsed) level.points.push_back(used * memory.totalGB / 100);
    level.ceiling = memory.totalGB;
    tile.instrument.kind = level;
    AreaSeries series;
    series.id = "speed";
    series.points = mapped(memUsed, [](double used) { return used / 100; });
    series.hue = "metric-speed";
    series.fillAlpha = 0.3;
    series.stroke = 1.8;
    series.filled = true;
    tile.chart = TileChart::Area{{series}, 0.5, std::nullopt};
    if (consumer) {
        tile.subject = subject(consumer->app.name, formatSizeGB(consumer->residentGB), Weight::plain,
                               consumer->app.bundlePath);
    }
    return tile;
}

MetricTile networkTile(const std::deque<double>& netUp, const std::deque<double>& netDown,
                       const std::vector<AppBandwidth>& usage, double downBps, double upBps) {
    std::vector<const AppBandwidth*> active;
    for (const auto& app : usage) {
        if (app.downBps + app.upBps > 0) active.push_back(&app);
    }
    const AppBandwidth* top = nullptr;
    for (const AppBandwidth* app : active) {
        if (!top || app->downBps + app->upBps > top->downBps + top->upBps) top = app;
    }
    MetricTile tile;
    tile.domain = MetricDomain::network;
    if (active.size() > 1) {
        tile.verdict = std::to_string(active.size()) + " apps are online";
    } else if (active.size() == 1) {
        tile.verdict = "One app is online";
    } else if (!usage.empty()) {
        tile.verdict = "Nothing is online";
    } else {
        const double total = downBps + upBps;
        tile.verdict = std::isfinite(total) && total > 1'024 ? "Busy right now" : "Quiet";
    }
    double ceiling = 1;
    for (double value : netUp) {
        if (std::isfinite(value)) ceiling = std::max(ceiling, value);
    }
    for (double value : netDown) {
        if (std::isfinite(value)) ceiling = std::max(ceiling, value);
    }
    MetricInstrument::Duplex duplex;
    duplex.up.assign(netUp.begin(), netUp.end());
    duplex.down.assign(netDown.begin(), netDown.end());
    duplex.ceiling = ceiling;
    tile.instrument.kind = duplex;
    AreaSeries up;
    up.id = "Upload";
    up.points = MetricInstrument::normalized(duplex.up, ceiling);
    up.hue = tokens::metricSlate;
    up.fillAlpha = 0.4;
    up.stroke = 1.6;
    up.reading = rateText(netUp.empty() ? 0 : netUp.back());
    AreaSeries down;
    down.id = "Download";
    down.points = MetricInstrument::normalized(duplex.down, ceiling);
    down.hue = "metric-network";
    down.fillAlpha = 0.32;
    down.stroke = 1.8;
    down.reading = rateText(netDown.empty() ? 0 : netDown.back());
    tile.chart = TileChart::Area{{up, down}, std::nullopt, std::nullopt};
    if (top) tile.subject = bandwidthSubject(*top);
    return tile;
}

std::optional<MetricTile> storageTile(const std::vector<StorageSegment>& segments, double usedGB, double freeGB,
                                      double totalGB) {
    if (!(totalGB > 0) || !std::isfinite(totalGB)) return std::nullopt;
    const double r = freeGB / totalGB;
    MetricTile tile;
    tile.domain = MetricDomain::storage;
    if (r >= 0.25) {
        tile.verdict = "Room to spare";
    } else if (r >= 0.1) {
        tile.verdict = "Filling up";
    } else {
        tile.verdict = "Nearly full";
    }
    std::vector<const StorageSegment*> largest;
    for (const auto& segment : segments) {
        if (segment.sizeGB > 0) largest.push_back(&segment);
    }
    std::stable_sort(largest.begin(), largest.end(),
                     [](const StorageSegment* a, const StorageSegment* b) { return a->sizeGB > b->sizeGB; });
    if (largest.size() > 3) largest.resize(3);
    double sum = 0;
    MetricInstrument::Composition composition;
    for (const StorageSegment* segment : largest) {
        composition.shares.push_back(segment->sizeGB);
        sum += segment->sizeGB;
    }
    const double free = std::isfinite(freeGB) ? std::max(freeGB, 0.0) : 0;
    const double used = std::isfinite(usedGB) ? std::max(usedGB, 0.0) : 0;
    composition.shares.push_back(std::max(0.0, used - sum));
    composition.shares.push_back(free);
    tile.instrument.kind = composition;
    tile.chart = TileChart::Composition{used + free > 0 ? clamp01(used / (used + free)) : 0.0};
    const Weight weight = r >= 0.1 ? Weight::plain : Weight::attention;
    if (!largest.empty()) {
        tile.subject = subject(largest.front()->label, formatSizeGB(largest.front()->sizeGB), weight);
    } else {
        tile.subject = subject("Free space", volumeBytesText(bytesOfGigabytes(free)), weight);
    }
    return tile;
}

std::optional<MetricTile> temperatureTile(const VitalsSnapshot& vitals, const VitalsHistory& history) {
    if (!vitals.cpuTempC || !std::isfinite(*vitals.cpuTempC)) return std::nullopt;
    const double t = *vitals.cpuTempC;
    const ThermalLevel level = thermalLevel(t, vitals.chip);
    MetricTile tile;
    tile.domain = MetricDomain::temperature;
    switch (level) {
        case ThermalLevel::hot: tile.verdict = "Hot, working hard"; break;
        case ThermalLevel::tooHot: tile.verdict = "Too hot, slowing down"; break;
        case ThermalLevel::normal:
        case ThermalLevel::unknown: tile.verdict = "Warm, but normal"; break;
    }
    std::string lowered = vitals.chip;
    std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const double scale = lowered.find("apple") != std::string::npos ? 70 : 65;
    tile.instrument.kind = MetricInstrument::Range{(t - 35) / scale, 8};
    std::vector<AreaSeries> series;
    AreaSeries heat;
    heat.id = "Temperature";
    heat.points = mapped(history.tempC, [scale](double value) { return (value - 35) / scale; });
    heat.hue = "metric-temperature";
    heat.fillAlpha = 0.3;
    heat.stroke = 1.8;
    heat.reading = formatTemperature(t);
    if (heat.points.size() >= 2) series.push_back(heat);
    AreaSeries fan;
    fan.id = vitals.fanCount < 2 ? "Fan speed" : "Fastest fan";
    fan.points = mapped(history.fanRPM, [](double value) { return value / 6'000; });
    fan.hue = tokens::metricSlate;
    fan.fillAlpha = 0.3;
    fan.stroke = 2.0;
    fan.filled = false;
    if (vitals.fanRPM) fan.reading = std::to_string(*vitals.fanRPM) + " rpm";
    if (fan.points.size() >= 2) series.push_back(fan);
    tile.chart = TileChart::Area{series, std::nullopt, std::nullopt};
    tile.subject = subject(fanSentence(vitals.fanRPM, vitals.fanCount > 0), formatTemperature(t),
                           level == ThermalLevel::tooHot ? Weight::attention : Weight::plain);
    return tile;
}

// MARK: - Awake

std::optional<MetricTile> awakeTile(const Inputs& inputs, Date now, const icu::Calendar& calendar,
                                    const Lookups& lookups) {
    if (!inputs.sleepHolders) return std::nullopt;
    std::optional<std::string> until;
    if (inputs.keepAwakeOn && inputs.keepAwakeUntil && *inputs.keepAwakeUntil > now) {
        until = "Until " + shortTime(*inputs.keepAwakeUntil);
    }
    MetricTile tile;
    tile.domain = MetricDomain::sleep;
    const auto top = SleepAssertions::topPreventer(*inputs.sleepHolders);
    if (!top) {
        tile.verdict = "Sleeping normally";
        tile.instrument.kind = MetricInstrument::Timeline{DayStrip::awakeSlots(std::nullopt, now, calendar)};
        tile.chart = TileChart::Day{
            DayStrip::dayHours(std::nullopt, std::nullopt, std::nullopt, now, calendar, lookups.accents)};
        tile.subject = subject("Nothing is holding it awake", std::nullopt, Weight::plain);
        return tile;
    }
    const double held = std::isfinite(top->held) ? std::max(top->held, 0.0) : 0.0;
    const Date since = now - std::chrono::duration_cast<Date::duration>(std::chrono::duration<double>(held));
    const auto identity = DayStrip::holderIdentity(top->pid, top->process, lookups.apps);
    tile.instrument.kind = MetricInstrument::Timeline{DayStrip::awakeSlots(since, now, calendar)};
    tile.chart =
        TileChart::Day{DayStrip::dayHours(since, identity.name, identity.iconPath, now, calendar, lookups.accents)};
    const std::string duration = DayStrip::holdDuration(held);
    if (top->pid == inputs.ownPid) {
        tile.verdict = "Kept awake by you";
        tile.subject = subject(until.value_or("Until you switch it off"), duration, Weight::link);
    } else {
        tile.verdict = DayStrip::awakeSentence(since, now, calendar, held);
        tile.subject = subject(identity.name, duration, Weight::plain, identity.iconPath);
    }
    return tile;
}

// MARK: - Folders

std::optional<MetricTile> photosTile(const std::optional<BenchFolder>& photos, std::int64_t capacityBytes,
                                     std::int64_t freeBytes) {
    const auto reading = BenchReading::photos(photos ? std::optional(photos->bytes) : std::nullopt, capacityBytes,
                                              freeBytes);
    if (!reading) return std::nullopt;
    return MetricTile{MetricDomain::photos, reading->headline, MetricInstrument{},
                      TileChart::Composition{clamp01(reading->share.value_or(0))},
                      subject(reading->subjectName, reading->subjectValue, Weight::plain)};
}

std::optional<MetricTile> trashTile(const std::optional<BenchFolder>& trash, std::int64_t capacityBytes) {
    const auto reading = BenchReading::trash(trash);
    if (!reading) return std::nullopt;
    double ratio = 0;
    if (trash && trash->bytes >= 1 && capacityBytes >= 1) {
        ratio = clamp01(static_cast<double>(trash->bytes) / static_cast<double>(capacityBytes));
    }
    return MetricTile{MetricDomain::trash, reading->headline, MetricInstrument{}, TileChart::Composition{ratio},
                      subject(reading->subjectName, reading->subjectValue, Weight::link)};
}

std::optional<MetricTile> downloadsTile(const std::optional<BenchFolder>& downloads) {
    const auto reading = BenchReading::downloads(downloads);
    if (!reading) return std::nullopt;
    TileChart chart = TileChart::Composition{clamp01(reading->share.value_or(0))};
    if (reading->shares.size() >= 2) {
        chart = TileChart::Segments{{SegmentedBarPart{"old", reading->shares[0], Color("metric-storage")},
                                     SegmentedBarPart{"rest", reading->shares[1], Color(tokens::metricSlate)}}};
    }
    return MetricTile{MetricDomain::downloads, reading->headline, MetricInstrument{}, chart,
                      subject(reading->subjectName, reading->subjectValue, Weight::plain)};
}

// MARK: - Day cards

std::optional<MetricTile> batteryTile(const std::optional<BatteryInfo>& battery, std::optional<EnergyMode> mode,
                                      const std::vector<double>& history) {
    if (!battery || !std::isfinite(battery->percent)) return std::nullopt;
    const double p = battery->percent;
    const bool lowPower = mode == EnergyMode::lowPower;
    MetricTile tile;
    tile.domain = MetricDomain::battery;
    bool low = false;
    bool saving = false;
    if (p <= 20 && !battery->charging) {
        tile.verdict = "Running low";
        low = true;
        saving = lowPower;
    } else if (lowPower) {
        tile.verdict = "Low Power Mode is on";
        saving = true;
    } else if (battery->isCharged) {
        tile.verdict = "Plugged in and full";
    } else if (battery->charging) {
        tile.verdict = "Charging";
    } else {
        tile.verdict = "Plenty of charge";
    }
    tile.instrument.kind = MetricInstrument::Rings{{MetricRing{"mac", clamp01(p / 100), low, saving}}};
    std::vector<double> points;
    for (double percent : history) points.push_back(clamp01(percent / 100));
    if (points.size() >= 2) {
        AreaSeries series;
        series.id = "battery";
        series.points = points;
        series.hue = low || saving ? Color(tokens::amber) : Color(tokens::greenAccent);
        series.fillAlpha = 0.3;
        series.stroke = 2;
        tile.chart = TileChart::Area{{series}, std::nullopt, TrendLine{points.front(), points.back()}};
    }
    tile.subject = subject(batteryLine(*battery), percentText(p), low ? Weight::attention : Weight::plain,
                           std::nullopt, true);
    return tile;
}

std::optional<MetricTile> devicesTile(const std::vector<BluetoothDevice>& devices) {
    const auto charged = OverviewRowReadings::chargedDevices(devices);
    if (charged.empty()) return std::nullopt;
    const BluetoothDevice& first = charged.front();
    const bool needsCharging = !first.charging && OverviewRowReadings::isLow(first);
    MetricTile tile;
    tile.domain = MetricDomain::devices;
    tile.verdict = needsCharging ? first.name + " needs charging" : "Everything is charged";
    TileChart::Rings rings;
    for (std::size_t i = 0; i < charged.size() && i < 4; ++i) {
        rings.rings.push_back(OverviewRowReadings::deviceRing(charged[i]));
    }
    tile.chart = rings;
    tile.subject = subject(first.name, std::to_string(first.battery.value_or(0)) + "%",
                           needsCharging ? Weight::attention : Weight::plain);
    return tile;
}

std::optional<MetricTile> restartTile(std::optional<Date> bootTime, Date now, const icu::Calendar& calendar) {
    const auto month = restartMonth(bootTime, now, calendar);
    if (!month) return std::nullopt;
    MetricTile tile;
    tile.domain = MetricDomain::restart;
    tile.verdict = restartHeadline(month->days);
    TileChart::Month cells;
    for (MonthDay day : month->cells) cells.cells.push_back(monthColor(day));
    tile.chart = cells;
    if (auto advice = restartAdvice(month->days)) tile.subject = subject(*advice, std::nullopt, Weight::link);
    return tile;
}

std::vector<std::string> updateIconPaths(const std::vector<PendingUpdate>& pending,
                                         const std::vector<AppUpdate>& apps,
                                         const std::function<bool(const std::string&)>& fileExists) {
    std::vector<std::string> paths;
    std::set<std::string> seen;
    const bool system = std::any_of(pending.begin(), pending.end(), [](const auto& u) { return u.isSystemUpdate; });
    if (system && fileExists && fileExists(kSettingsAppPath)) {
        paths.push_back(kSettingsAppPath);
        seen.insert(kSettingsAppPath);
    }
    for (const AppUpdate& app : apps) {
        if (app.openPath && seen.insert(*app.openPath).second) paths.push_back(*app.openPath);
    }
    return paths;
}

std::string updatesWaitingText(long long count) {
    return formatCountMessage("{count, plural, =1 {One update is waiting} other {# updates are waiting}}", count);
}

std::optional<std::string> updatesTotalText(const std::vector<PendingUpdate>& pending) {
    const auto sum = waitingDownloadBytes(pending);
    if (!sum) return std::nullopt;
    // Decimal gigabytes, like every other size the app writes.
    return formatSizeGB(static_cast<double>(*sum) / 1'000'000'000.0);
}

std::optional<MetricTile> updatesTile(const std::vector<PendingUpdate>& pending, const std::vector<AppUpdate>& apps,
                                      const std::function<bool(const std::string&)>& fileExists) {
    if (pending.empty()) return std::nullopt;
    const auto n = static_cast<long long>(pending.size());
    MetricTile tile;
    tile.domain = MetricDomain::updates;
    const auto system = std::find_if(pending.begin(), pending.end(), [](const auto& u) { return u.isSystemUpdate; });
    tile.verdict = system != pending.end() ? system->name + " is waiting" : updatesWaitingText(n);
    const auto paths = updateIconPaths(pending, apps, fileExists);
    if (!paths.empty()) tile.chart = TileChart::Icons{paths, updatesTotalText(pending)};
    tile.subject =
        subject(formatCountMessage("{count, plural, =1 {Waiting to install} other {# waiting to install}}", n),
                std::nullopt, Weight::link);
    return tile;
}

std::optional<MetricTile> wifiTile(const std::optional<WiFiReading>& reading, const std::vector<double>& trail) {
    if (!reading) return std::nullopt;
    MetricTile tile;
    tile.domain = MetricDomain::wifi;
    tile.verdict = std::string(phrase(reading->band));
    std::vector<double> points;
    for (double dbm : trail) points.push_back(clamp01((dbm + 90) / 60));
    if (points.size() >= 2) {
        AreaSeries series;
        series.id = "wifi";
        series.points = points;
        series.hue = "metric-network";
        series.fillAlpha = 0.3;
        series.stroke = 2;
        tile.chart = TileChart::Area{{series}, std::nullopt, std::nullopt};
    }
    if (auto link = detailLine(reading->frequency, reading->rateMbps)) {
        const bool weak = reading->band == WiFiSignalBand::weak || reading->band == WiFiSignalBand::veryWeak;
        tile.subject = subject(*link, std::nullopt, weak ? Weight::attention : Weight::plain, std::nullopt, true);
    }
    return tile;
}

std::string backupAgePhrase(double days) {
    if (days < 1) return "today";
    if (days < 2) return "yesterday";
    return std::to_string(static_cast<long long>(std::floor(days))) + " days ago";
}

std::string shortAge(double days) {
    if (days < 1) return "today";
    return std::to_string(static_cast<long long>(std::floor(days))) + "d ago";
}

std::optional<MetricTile> backupTile(const std::optional<BackupStatus>& status, Date now) {
    if (!status) return std::nullopt;
    MetricTile tile;
    tile.domain = MetricDomain::backup;
    if (const auto* running = std::get_if<BackupStates::Running>(&*status)) {
        tile.verdict = "Backing up now";
        const std::optional<double> progress =
            running->progress && std::isfinite(*running->progress) ? running->progress : std::nullopt;
        tile.instrument.kind = MetricInstrument::Progress{clamp01(progress.value_or(0))};
        tile.subject = subject("Backups", progress ? std::optional(percentText(*progress * 100)) : std::nullopt,
                               Weight::plain);
        return tile;
    }
    if (const auto* idle = std::get_if<BackupStates::Idle>(&*status)) {
        const double days = std::chrono::duration<double>(now - idle->latest).count() / 86'400;
        tile.verdict = "Last backed up " + backupAgePhrase(days);
        tile.instrument.kind = MetricInstrument::Gauge{clamp01(1 - days / 7), 7};
        tile.subject = subject("Backups", shortAge(days), days >= 7 ? Weight::attention : Weight::plain);
        return tile;
    }
    if (std::holds_alternative<BackupStates::NotConfigured>(*status)) {
        tile.verdict = "Nothing is backed up";
        tile.subject = subject("Set up backups", std::nullopt, Weight::link);
        return tile;
    }
    return std::nullopt;
}

std::optional<MetricTile> permissionsTile(const std::vector<PermissionGrant>& grants, bool fullDiskAccessGranted) {
    const auto reading = PermissionsReading::make(grants, fullDiskAccessGranted, 4);
    if (!reading) return std::nullopt;
    MetricTile tile;
    tile.domain = MetricDomain::permissions;
    tile.verdict = reading->headline;
    tile.chart = TileChart::Icons{reading->iconPaths, reading->laneTrailing};
    tile.subject = subject("Review who has access", std::nullopt, Weight::link);
    return tile;
}

// MARK: - Assembly

std::vector<Slot> tileSlots(const Inputs& inputs, Date now, const icu::Calendar& calendar, const Lookups& lookups) {
    const VitalsSnapshot& vitals = inputs.vitals;
    const bool vitalsIn = vitals.ramGB > 0;
    const std::int64_t capacity = gigabytesToBytes(vitals.diskTotalGB);
    const std::int64_t free = gigabytesToBytes(vitals.diskFreeGB);
    std::vector<Slot> result;
    auto add = [&](MetricDomain domain, bool pending, auto build) {
        if (pending) {
            result.push_back({domain});
        } else if (std::optional<MetricTile> tile = build()) {
            result.push_back({std::move(*tile)});
        }
    };
    using enum MetricDomain;
    add(speed, !(inputs.memory.totalGB > 0),
        [&] { return speedTile(inputs.memory, inputs.history->memUsed, topConsumer(inputs.consumers)); });
    add(network, !vitalsIn, [&] {
        return std::optional(
            networkTile(inputs.history->netUp, inputs.history->netDown, inputs.usage, vitals.netDownBps, vitals.netUpBps));
    });
    add(storage, !(vitals.diskTotalGB > 0),
        [&] { return storageTile(inputs.storageSegments, vitals.diskUsedGB, vitals.diskFreeGB, vitals.diskTotalGB); });
    add(temperature, !vitalsIn, [&] { return temperatureTile(vitals, inputs.history); });
    add(battery, !vitalsIn || !inputs.devicesScanned,
        [&] { return batteryTile(vitals.battery, inputs.energyMode, {}); });
    add(devices, !inputs.devicesScanned, [&] { return devicesTile(inputs.bluetooth); });
    add(restart, !vitalsIn, [&] { return restartTile(vitals.bootTime, now, calendar); });
    add(updates, !inputs.updatesReadAt,
        [&] { return updatesTile(inputs.pendingUpdates, inputs.appUpdates, lookups.fileExists); });
    add(wifi, !inputs.readAt, [&] { return wifiTile(inputs.wifi, inputs.wifiTrail); });
    add(permissions, !inputs.readAt,
        [&] { return permissionsTile(inputs.permissionGrants, inputs.fullDiskAccessGranted); });
    add(photos, !inputs.benchReadAt, [&] { return photosTile(inputs.photos, capacity, free); });
    add(trash, !inputs.binReadAt, [&] { return trashTile(inputs.trash, capacity); });
    add(downloads, !inputs.benchReadAt, [&] { return downloadsTile(inputs.downloads); });
    add(sleep, !inputs.readAt, [&] { return awakeTile(inputs, now, calendar, lookups); });
    add(backup, !inputs.readAt, [&] { return backupTile(inputs.backup, now); });
    return result;
}

}  // namespace vantry::OverviewTiles

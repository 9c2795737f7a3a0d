#include "overview/OverviewRowReadings.h"

#include "devices/BluetoothDeviceClass.h"
#include "overview/MetricTile.h"
#include "ui/ConjunctionList.h"
#include "ui/ValueFormatting.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace vantry::OverviewRowReadings {

namespace {

const std::vector<BaselineDay>& daysOf(const OverviewBaselines::Table& table, const std::string& id) {
    static const std::vector<BaselineDay> none;
    const auto found = table.find(id);
    return found == table.end() ? none : found->second;
}

// The base sentence with the better or worse clause when the standing has one.
std::string withBand(std::string base, Usual::Standing standing, const char* better, const char* worse) {
    if (standing.kind == Usual::Standing::Kind::better) return base + ", " + better;
    if (standing.kind == Usual::Standing::Kind::worse) return base + ", " + worse;
    return base;
}

int chargeOf(const BluetoothDevice& device) { return device.battery.value_or(0); }

}  // namespace

MetricDomain Slot::id() const {
    if (const auto* row = ready()) return row->domain;
    return std::get<MetricDomain>(value);
}

UsualReading usualReading(double concern, const Usual::Band& band) {
    UsualReading reading;
    reading.concern = std::isfinite(concern) ? std::clamp(concern, 0.0, 1.0) : 0.0;
    reading.usual = band.median;
    reading.standing = Usual::standing(concern, band);
    return reading;
}

UsualReading usualReading(double concern, const std::vector<BaselineDay>& days, Date now,
                          const icu::Calendar& calendar) {
    return usualReading(concern, Usual::band(days, Usual::window(now, calendar)));
}

std::optional<RowConcern> spaceConcern(double freeFraction, Usual::Standing standing) {
    if (freeFraction < 0.05) return RowConcern::trouble("space has almost run out");
    if (freeFraction < 0.1) return RowConcern::trouble("space is running out");
    if (standing.kind == Usual::Standing::Kind::worse) return RowConcern::watch("space is tighter than usual");
    return std::nullopt;
}

std::optional<OverviewRowReading> storageRow(double freeGB, double totalGB, const Usual::Band& band) {
    if (!(totalGB > 0) || !std::isfinite(totalGB) || !std::isfinite(freeGB)) return std::nullopt;
    const double free = freeGB / totalGB;
    const UsualReading reading = usualReading(1 - free, band);
    OverviewRowReading row;
    row.domain = MetricDomain::storage;
    row.sentence = withBand(formatSizeGB(freeGB) + " free", reading.standing, "more room than usual",
                            "tighter than usual");
    row.instrument = RowInstrument{reading};
    row.link = "What's using it";
    row.concern = spaceConcern(free, reading.standing);
    return row;
}

std::optional<OverviewRowReading> speedRow(const Snapshot& memory, const Usual::Band& band) {
    if (!(memory.totalGB > 0)) return std::nullopt;
    std::string base;
    double concern = 0;
    switch (memory.pressureLevel) {
        case MemoryPressureLevel::critical: base = "Slow right now. Memory is full"; concern = 0.9; break;
        case MemoryPressureLevel::warn: base = "Starting to feel slow"; concern = 0.65; break;
        case MemoryPressureLevel::normal:
        case MemoryPressureLevel::unknown:
            if (memory.swapUsedGB > 0) {
                base = "Using the disk to keep up";
                concern = 0.35;
            } else {
                base = "Nothing is slowing it down";
                concern = 0.15;
            }
            break;
    }
    const UsualReading reading = usualReading(concern, band);
    const bool calm =
        memory.pressureLevel == MemoryPressureLevel::normal || memory.pressureLevel == MemoryPressureLevel::unknown;
    OverviewRowReading row;
    row.domain = MetricDomain::speed;
    row.sentence = calm ? withBand(base, reading.standing, "better than usual", "slower than usual") : base;
    row.instrument = RowInstrument{reading};
    if (memory.pressureLevel == MemoryPressureLevel::critical) {
        row.concern = RowConcern::trouble("it is slow right now");
    } else if (memory.pressureLevel == MemoryPressureLevel::warn) {
        row.concern = RowConcern::trouble("it is starting to feel slow");
    } else if (reading.standing.kind == Usual::Standing::Kind::worse) {
        row.concern = RowConcern::watch("it is working harder than usual");
    }
    return row;
}

std::optional<OverviewRowReading> batteryRow(const std::optional<BatteryInfo>& battery, const Usual::Band& band) {
    if (!battery || !std::isfinite(battery->percent)) return std::nullopt;
    const UsualReading reading = usualReading(1 - battery->percent / 100, band);
    OverviewRowReading row;
    row.domain = MetricDomain::battery;
    row.sentence = withBand(batteryLine(*battery), reading.standing, "higher than usual", "lower than usual");
    row.instrument = RowInstrument{reading};
    if (!battery->charging && battery->percent <= 20) {
        row.concern = RowConcern::trouble("the battery is running low");
    } else if (!battery->charging && reading.standing.kind == Usual::Standing::Kind::worse) {
        row.concern = RowConcern::watch("the battery is lower than usual");
    }
    return row;
}

std::optional<OverviewRowReading> storageRow(double freeGB, double totalGB, const std::vector<BaselineDay>& days,
                                             Date now, const icu::Calendar& calendar) {
    return storageRow(freeGB, totalGB, Usual::band(days, Usual::window(now, calendar)));
}

std::optional<OverviewRowReading> speedRow(const Snapshot& memory, const std::vector<BaselineDay>& days, Date now,
                                           const icu::Calendar& calendar) {
    return speedRow(memory, Usual::band(days, Usual::window(now, calendar)));
}

std::optional<OverviewRowReading> batteryRow(const std::optional<BatteryInfo>& battery,
                                             const std::vector<BaselineDay>& days, Date now,
                                             const icu::Calendar& calendar) {
    return batteryRow(battery, Usual::band(days, Usual::window(now, calendar)));
}

std::vector<std::pair<std::string, std::string>> topHolders(const std::vector<AwakeHour>& hours) {
    const std::map<std::string, double> totals = AwakeDay::heldHours(hours);
    std::map<std::string, std::string> names;
    for (const AwakeHour& hour : hours)
        for (const AwakeHour::Share& share : hour.holders) names[share.id] = share.name;
    std::vector<std::pair<std::string, double>> ranked(totals.begin(), totals.end());
    std::sort(ranked.begin(), ranked.end(), [&](const auto& a, const auto& b) {
        if (a.second != b.second) return a.second > b.second;
        return names[a.first] < names[b.first];
    });
    std::vector<std::pair<std::string, std::string>> top;
    for (std::size_t i = 0; i < ranked.size() && i < 2; ++i) {
        const auto name = names.find(ranked[i].first);
        if (name == names.end()) continue;
        top.emplace_back(ranked[i].first, name->second);
    }
    return top;
}

std::optional<OverviewRowReading> awakeRow(const std::vector<AwakeHour>& hours) {
    std::vector<AwakeHour> night;
    std::vector<AwakeHour> awakeHours;
    bool anyKnown = false;
    for (const AwakeHour& hour : hours) {
        if (!hour.known) continue;
        anyKnown = true;
        if (hour.hour < 6) night.push_back(hour);
        if (hour.awake > 0) awakeHours.push_back(hour);
    }
    if (!anyKnown) return std::nullopt;
    const auto n = static_cast<long long>(awakeHours.size());
    const bool allNight = AwakeDay::awakeAllNight(hours);
    const auto holders = topHolders(night.empty() ? awakeHours : night);
    std::vector<std::string> nameList;
    std::vector<std::string> ids;
    for (const auto& [id, name] : holders) {
        ids.push_back(id);
        nameList.push_back(name);
    }
    const std::string names = formatConjunctionList(nameList);

    OverviewRowReading row;
    row.domain = MetricDomain::sleep;
    if (n == 0) {
        row.sentence = "Asleep so far today";
    } else if (allNight) {
        row.sentence = names.empty() ? "Awake all night" : "Awake all night, kept up by " + names;
    } else if (n == 1) {
        row.sentence = names.empty() ? "Awake for 1 hour today" : "Awake for 1 hour today, kept up by " + names;
    } else {
        row.sentence = "Awake for " + std::to_string(n) + " hours today";
        if (!names.empty()) row.sentence += ", kept up by " + names;
    }
    if (n > 0) row.icons = ids;
    row.instrument = RowInstrument{RowInstrument::Day{hours}};
    row.link = "See why";
    if (allNight) row.concern = RowConcern::trouble("it stayed awake all night");
    return row;
}

bool isLow(const BluetoothDevice& device) {
    const int level = chargeOf(device);
    return device.lowWarnLevel ? level <= *device.lowWarnLevel : level <= 20;
}

std::vector<BluetoothDevice> chargedDevices(const std::vector<BluetoothDevice>& devices) {
    std::vector<BluetoothDevice> kept;
    std::set<std::string> seen;
    for (const BluetoothDevice& device : devices) {
        if (!device.connected || !device.battery) continue;
        if (!seen.insert(device.id).second) continue;
        kept.push_back(device);
    }
    std::stable_sort(kept.begin(), kept.end(),
                     [](const BluetoothDevice& a, const BluetoothDevice& b) { return chargeOf(a) < chargeOf(b); });
    return kept;
}

DeviceRing deviceRing(const BluetoothDevice& device) {
    DeviceRing ring;
    ring.id = device.id;
    ring.fraction = std::clamp(chargeOf(device) / 100.0, 0.0, 1.0);
    ring.hue = device.battery && !device.charging && isLow(device) ? Color(tokens::amber) : Color(tokens::greenAccent);
    ring.glyph = std::string(symbol(classifyDevice(device.kind)));
    ring.spoken = device.name + " " + std::to_string(chargeOf(device)) + "%";
    return ring;
}

std::optional<OverviewRowReading> devicesRow(const std::vector<BluetoothDevice>& devices) {
    const auto charged = chargedDevices(devices);
    if (charged.empty()) return std::nullopt;
    const BluetoothDevice& lowest = charged.front();
    const bool needsCharging = isLow(lowest) && !lowest.charging;
    OverviewRowReading row;
    row.domain = MetricDomain::devices;
    if (needsCharging) {
        row.sentence = lowest.name + " needs charging";
        row.concern = RowConcern::trouble(row.sentence, lowest.name);
    } else if (charged.size() == 1) {
        row.sentence = lowest.name + " is at " + std::to_string(chargeOf(lowest)) + "%";
    } else {
        row.sentence = "All charged, " + lowest.name + " lowest at " + std::to_string(chargeOf(lowest)) + "%";
    }
    RowInstrument::Rings rings;
    for (std::size_t i = 0; i < charged.size() && i < 4; ++i) rings.rings.push_back(deviceRing(charged[i]));
    row.instrument = RowInstrument{rings};
    return row;
}

namespace {

// Each row built directly, or through the memo's kept results.
std::vector<Slot> slotsOf(const Inputs& inputs, const Usual::Window& window, Memo* memo) {
    std::vector<Slot> result;
    const VitalsSnapshot& vitals = inputs.vitals;
    const OverviewBaselines::Table& baselines = inputs.baselines;
    using Kept = LastBuilt<Usual::Band, std::vector<BaselineDay>, Usual::Window>;
    const auto band = [&](const char* id, Kept Memo::*kept) {
        const auto& days = daysOf(baselines, id);
        if (!memo) return Usual::band(days, window);
        return (memo->*kept)([&] { return Usual::band(days, window); }, days, window);
    };
    // Storage: a total of 0 (or not a number) has not been measured yet.
    const Usual::Band storageBand = band("storage", &Memo::storageBand);
    const auto buildStorage = [&] { return storageRow(vitals.diskFreeGB, vitals.diskTotalGB, storageBand); };
    if (auto row = memo ? memo->storage(buildStorage, vitals.diskFreeGB, vitals.diskTotalGB, storageBand)
                        : buildStorage()) {
        result.push_back({std::move(*row)});
    } else {
        result.push_back({MetricDomain::storage});
    }
    if (!inputs.awakeReadAt) {
        result.push_back({MetricDomain::sleep});
    } else if (inputs.awake) {
        const auto build = [&] { return awakeRow(*inputs.awake); };
        if (auto row = memo ? memo->awake(build, *inputs.awake) : build()) result.push_back({std::move(*row)});
    }
    if (!(inputs.memory.totalGB > 0)) {
        result.push_back({MetricDomain::speed});
    } else if (auto row = speedRow(inputs.memory, band("speed", &Memo::speedBand))) {
        result.push_back({std::move(*row)});
    }
    if (!(vitals.ramGB > 0)) {
        result.push_back({MetricDomain::battery});
    } else {
        const Usual::Band batteryBand = band("battery", &Memo::batteryBand);
        const auto build = [&] { return batteryRow(vitals.battery, batteryBand); };
        if (auto row = memo ? memo->battery(build, vitals.battery, batteryBand) : build()) {
            result.push_back({std::move(*row)});
        }
    }
    if (!inputs.devicesScanned) {
        result.push_back({MetricDomain::devices});
    } else {
        const auto build = [&] { return devicesRow(inputs.bluetooth); };
        if (auto row = memo ? memo->devices(build, inputs.bluetooth) : build()) result.push_back({std::move(*row)});
    }
    return result;
}

}  // namespace

std::vector<Slot> rowSlots(const Inputs& inputs, const Usual::Window& window) {
    return slotsOf(inputs, window, nullptr);
}

std::vector<Slot> rowSlots(const Inputs& inputs, const Usual::Window& window, Memo& memo) {
    return slotsOf(inputs, window, &memo);
}

std::vector<Slot> rowSlots(const Inputs& inputs, Date now, const icu::Calendar& calendar) {
    return rowSlots(inputs, Usual::window(now, calendar));
}

Arranged arranged(std::vector<Slot> slots, const std::vector<MetricDomain>& order,
                  const std::set<MetricDomain>& hidden) {
    std::set<MetricDomain> present;
    std::map<MetricDomain, Slot*> byDomain;
    for (Slot& slot : slots) {
        present.insert(slot.id());
        byDomain.emplace(slot.id(), &slot);
    }
    // A slot moves into place; a domain the order repeats copies the slot
    // it placed first.
    std::map<MetricDomain, std::size_t> placed;
    Arranged result;
    for (MetricDomain domain : shownInOrder(present, order, hidden)) {
        if (const auto earlier = placed.find(domain); earlier != placed.end()) {
            result.shown.push_back(Slot(result.shown[earlier->second]));
        } else if (const auto found = byDomain.find(domain); found != byDomain.end()) {
            placed.emplace(domain, result.shown.size());
            result.shown.push_back(std::move(*found->second));
        }
    }
    result.hidden = hiddenInOrder(present, order, hidden);
    return result;
}

std::vector<RowConcern> concerns(const Arranged& arranged) {
    std::vector<RowConcern> out;
    for (const Slot& slot : arranged.shown) {
        if (const auto* row = slot.ready(); row && row->concern) out.push_back(*row->concern);
    }
    return out;
}

}  // namespace vantry::OverviewRowReadings

/*
 * Turns the current measurements into short readings and picks or prints them for a prompt. The
 * domain functions append to one shared list, in the order the caller names the domains, and skip
 * what was not measured. Before that, the health score is computed once and its dominant cause
 * passed to the domains that use it to mark a reading for attention. Afterwards one pass removes
 * routes to pages whose feature is off. The digest builds on this: all domains, attention first,
 * cut to a limit, one line each.
 */
#include "ask/AskReadings.h"

#include "base/CountWording.h"
#include "monitoring/HealthScore.h"
#include "ui/ValueFormatting.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace vantry {

namespace {

using Cause = std::optional<HealthPenalty>;

std::string fixed1(double value) { return fmt::format("{:.1f}", value); }
std::string fixed0(double value) { return fmt::format("{:.0f}", value); }
// Nearest whole number, halves away from zero, plain digits.
std::string rounded(double value) { return std::to_string(std::lround(value)); }
std::string count(std::size_t value) { return std::to_string(value); }
// The unit word in the form the count takes ("item", "items").
std::string plural(std::size_t value, const char* pattern) {
    return formatCountMessage(pattern, static_cast<std::int64_t>(value));
}
AskTone toneWhen(bool attention) { return attention ? AskTone::attention : AskTone::neutral; }

// The return fills AskReading by position, so this list has to follow the order of its members.
// Five neighbouring parameters are strings, and swapping two of them still compiles.
AskReading make(std::string id, AskDomain domain, std::string title, std::string symbol, std::string value,
                std::string unit, std::string detail, AskTone tone, std::optional<DesktopSection> route) {
    return {std::move(id), domain, std::move(title), std::move(symbol), std::move(value),
            std::move(unit), std::move(detail), tone, route};
}
// A reading whose value is a size, its number and unit by the one byte rule.
AskReading sized(std::string id, AskDomain domain, std::string title, std::string symbol, double gigabytes,
                 std::string detail, AskTone tone, std::optional<DesktopSection> route) {
    // The bindings are not const, so the number and unit can be moved into the reading.
    auto [number, unit] = sizePartsGB(gigabytes);
    return make(std::move(id), domain, std::move(title), std::move(symbol), std::move(number), std::move(unit),
                std::move(detail), tone, route);
}

void memory(const AskReadingInputs& in, Cause cause, std::vector<AskReading>& out) {
    const Snapshot& snapshot = in.memory;
    // A total of zero stands for no memory measurement and drops the whole domain, the app holders
    // included.
    if (snapshot.totalGB <= 0) return;
    // Pressure takes its tone from the snapshot's health, while swap below takes it from the
    // score's dominant cause. Either can ask for attention without the other.
    const bool flowing = snapshot.health == Health::flowing;
    out.push_back(make("memory.pressure", AskDomain::memory, "Memory pressure", "memorychip",
                       pressureLevelWord(snapshot.pressureLevel), "", flowing ? "Comfortable" : "Leaning on the disk",
                       toneWhen(!flowing), DesktopSection::dashboard));
    out.push_back(sized("memory.inUse", AskDomain::memory, "Memory in use", "square.stack.3d.up",
                        snapshot.inUseGB(),
                        "Of " + formatSizeGB(snapshot.totalGB) + " installed", AskTone::neutral,
                        DesktopSection::dashboard));
    if (snapshot.swapUsedGB > 0) {
        // The rate decides the wording and the cause decides the tone. At 1.2 MB/s the detail is
        // "Still growing", at exactly 1.0 it is "Steady", and both can stay neutral.
        out.push_back(sized("memory.swap", AskDomain::memory, "Swap in use", "arrow.down.circle", snapshot.swapUsedGB,
                            in.swapRateMBs > 1.0 ? "Still growing" : "Steady",
                            toneWhen(cause == HealthPenalty::swapping), DesktopSection::dashboard));
    }
    const auto& holders = in.rankings.topAppsByMemory;
    // Takes the first two apps in the ranking's own order, or fewer when the list is shorter. The
    // template argument is needed because size() and the literal 2 have different types, which
    // std::min cannot deduce.
    for (std::size_t index = 0; index < std::min<std::size_t>(holders.size(), 2); ++index) {
        const RankedApp& app = holders[index];
        // Several processes of one app.
        const std::string detail =
            app.pids.size() < 2 ? "Holding memory" : "Running as " + count(app.pids.size()) + " processes";
        // The id carries the rank, not the app: memory.holder1 names whichever app leads now, so
        // the same id can mean another app in the next set of readings.
        out.push_back(sized("memory.holder" + count(index + 1), AskDomain::memory, app.name, "app.badge",
                            app.footprintGB, detail, AskTone::neutral, DesktopSection::appsRunning));
    }
}

void processor(const AskReadingInputs& in, Cause cause, std::vector<AskReading>& out) {
    const VitalsSnapshot& vitals = in.vitals;
    if (vitals.cpuPct) {
        // A core count below one is treated as unknown, which keeps "Across 0 cores" out of the
        // text.
        const std::string detail =
            vitals.coresLogical < 1 ? "In use" : "Across " + std::to_string(vitals.coresLogical) + " cores";
        out.push_back(make("processor.busy", AskDomain::processor, "Processor", "cpu", rounded(*vitals.cpuPct), "%",
                           detail, toneWhen(cause == HealthPenalty::cpuLoad), DesktopSection::appsRunning));
    }
    // Load is tested apart from the percentage, so either reading can appear without the other.
    if (vitals.load1) {
        out.push_back(make("processor.load", AskDomain::processor, "Load average", "waveform.path.ecg",
                           fixed1(*vitals.load1), "", "Work waiting to run", AskTone::neutral,
                           DesktopSection::appsRunning));
    }
    const auto& busiest = in.rankings.topAppsByCPU;
    for (std::size_t index = 0; index < std::min<std::size_t>(busiest.size(), 2); ++index) {
        const RankedApp& app = busiest[index];
        // The percentage is measured against a single core, as the detail says, so 250.0 means two
        // and a half cores' worth and is not comparable with the processor reading above.
        out.push_back(make("processor.busiest" + count(index + 1), AskDomain::processor, app.name, "bolt",
                           fixed1(app.cpuPct), "%", "Of one core's worth of work", AskTone::neutral,
                           DesktopSection::appsRunning));
    }
}

void storage(const AskReadingInputs& in, Cause cause, std::vector<AskReading>& out) {
    const VitalsSnapshot& vitals = in.vitals;
    // Without a drive size the free space and the percentage mean nothing, so the reclaimable
    // space is dropped along with them.
    if (vitals.diskTotalGB <= 0) return;
    // formatSizeGB returns number and unit as one text, so the unit field stays empty; filling it
    // too would make line() print the unit twice.
    out.push_back(make("storage.free", AskDomain::storage, "Free space", "internaldrive",
                       formatSizeGB(vitals.diskFreeGB), "", rounded(vitals.diskUsedPct) + "% of the drive is used",
                       toneWhen(cause == HealthPenalty::diskAlmostFull), DesktopSection::disk));
    // Amounts under a tenth of a gigabyte are left out: 0.05 gives no reading, 0.1 does.
    if (in.cleanableGB >= 0.1) {
        out.push_back(make("storage.reclaimable", AskDomain::storage, "Space you can free", "sparkles",
                           formatSizeGB(in.cleanableGB), "",
                           "Scratch files your computer makes again when it needs them", AskTone::neutral,
                           DesktopSection::disk));
    }
}

void startup(const AskReadingInputs& in, std::vector<AskReading>& out) {
    if (!in.startupItems.empty()) {
        // Orphans change the detail but not the count. With 12 items of which 3 are orphans, the
        // reading says 12 items and "3 point at software you removed".
        const auto orphans = static_cast<std::size_t>(
            std::count_if(in.startupItems.begin(), in.startupItems.end(), [](const BTMItem& item) { return item.isOrphan; }));
        const std::size_t items = in.startupItems.size();
        out.push_back(make("startup.openAtLogin", AskDomain::startup, "Opens at login", "power", count(items),
                           plural(items, "{count, plural, one {item} other {items}}"),
                           orphans == 0 ? "All still installed" : count(orphans) + " point at software you removed",
                           AskTone::neutral, DesktopSection::apps));
    }
    // The test is on the list, not on the enabled count: with services present but none enabled
    // the reading still appears, with the value 0.
    if (!in.backgroundServices.empty()) {
        const auto enabled = static_cast<std::size_t>(std::count_if(
            in.backgroundServices.begin(), in.backgroundServices.end(), [](const StartupItem& item) { return item.enabled; }));
        out.push_back(make("startup.background", AskDomain::startup, "Background services", "gearshape.2",
                           count(enabled), "running", "Services the system starts for you", AskTone::neutral,
                           DesktopSection::apps));
    }
}

void network(const AskReadingInputs& in, std::vector<AskReading>& out) {
    // Holds pointers into in.usage rather than copies; they stay valid because the inputs outlive
    // this call and are not changed by it.
    std::vector<const AppBandwidth*> active;
    for (const AppBandwidth& app : in.usage) {
        // Both directions are added, so an app that only sends counts as active, while one with no
        // traffic is passed over.
        if (app.downBps + app.upBps > 0) active.push_back(&app);
    }
    if (!active.empty()) {
        // The first active app is named as the busiest without sorting here, so the wording relies
        // on usage arriving busiest first.
        out.push_back(make("network.talking", AskDomain::network, "Talking to the internet",
                           "antenna.radiowaves.left.and.right", count(active.size()),
                           plural(active.size(), "{count, plural, one {app} other {apps}}"),
                           "Busiest is " + active.front()->name, AskTone::neutral, DesktopSection::network));
    }
    const VitalsSnapshot& vitals = in.vitals;
    // One moving direction is enough. With uploads alone the reading still appears, showing a zero
    // rate coming in and the upload in its detail.
    if (vitals.netDownBps > 0 || vitals.netUpBps > 0) {
        const auto [value, unit] = rateParts(vitals.netDownBps);
        out.push_back(make("network.rate", AskDomain::network, "Coming in", "arrow.down", value, unit,
                           "Going out " + formatCompactBytes(vitals.netUpBps), AskTone::neutral,
                           DesktopSection::network));
    }
    const auto listening = static_cast<std::size_t>(std::count_if(
        in.sockets.begin(), in.sockets.end(), [](const NetworkSocket& socket) { return socket.state == NetworkState::listening; }));
    // A count of zero drops the reading, unlike the background services above.
    if (listening > 0) {
        out.push_back(make("network.ports", AskDomain::network, "Ports held open",
                           "point.3.connected.trianglepath.dotted", count(listening),
                           plural(listening, "{count, plural, one {port} other {ports}}"),
                           "Waiting for connections on this computer", AskTone::neutral, DesktopSection::network));
    }
}

void power(const AskReadingInputs& in, std::vector<AskReading>& out) {
    // A machine that reports no battery gets no power readings at all.
    if (!in.vitals.battery) return;
    const BatteryInfo& battery = *in.vitals.battery;
    // The detail is settled from the general to the specific: charging wins over a remaining time,
    // and the time is read only when it is present. A value of 1 gives "About 1 minute left", 95
    // gives "About 95 minutes left".
    std::string detail = "On battery";
    if (battery.charging) {
        detail = "Charging";
    } else if (battery.timeRemainingMin) {
        detail = formatCountMessage("{count, plural, one {About # minute left} other {About # minutes left}}",
                                    *battery.timeRemainingMin);
    }
    out.push_back(make("power.level", AskDomain::power, "Battery", "battery.100", rounded(battery.percent), "%", detail,
                       AskTone::neutral, DesktopSection::devices));
    // Health and draw are each optional and tested apart, so the charge level can stand alone. The
    // cycle count is shown only with a health value, as its detail.
    if (battery.healthPct) {
        out.push_back(make("power.health", AskDomain::power, "Battery health", "heart", rounded(*battery.healthPct), "%",
                           battery.cycleCount ? formatCountMessage("{count, plural, one {After # charge cycle} other "
                                                                     "{After # charge cycles}}",
                                                                     *battery.cycleCount)
                                              : "Of its original capacity",
                           AskTone::neutral, DesktopSection::devices));
    }
    if (battery.powerW) {
        out.push_back(make("power.draw", AskDomain::power, "Power coming in", "bolt.fill", fixed0(*battery.powerW), "W",
                           "From the adapter", AskTone::neutral, DesktopSection::devices));
    }
}

void cooling(const AskReadingInputs& in, Cause cause, std::vector<AskReading>& out) {
    const VitalsSnapshot& vitals = in.vitals;
    // Needs both a fan and a speed: a fanless machine gives no reading, nor does a fan whose speed
    // could not be read. A measured speed of 0 is still shown.
    if (vitals.fanCount > 0 && vitals.fanRPM) {
        out.push_back(make("cooling.fan", AskDomain::cooling, "Fan", "fan", std::to_string(*vitals.fanRPM), "rpm",
                           "Moving air through the case", AskTone::neutral, DesktopSection::dashboard));
    }
    if (vitals.cpuTempC) {
        // Tone and wording follow the dominant cause, not the temperature itself. When another
        // penalty dominates, the reading stays neutral whatever the number is.
        const bool hot = cause == HealthPenalty::runningHot;
        out.push_back(make("cooling.processor", AskDomain::cooling, "Processor temperature", "thermometer",
                           formatTemperature(vitals.cpuTempC), "", hot ? "Hot enough to slow down" : "Nothing slowed down",
                           toneWhen(hot), DesktopSection::dashboard));
    }
}

// These readings describe the machine rather than a state that changes, so they carry no route and
// stay neutral. Each field is tested by itself, since any of them can be unknown while the others
// are there.
void hardware(const AskReadingInputs& in, std::vector<AskReading>& out) {
    const VitalsSnapshot& vitals = in.vitals;
    if (!in.computerName.empty()) {
        out.push_back(make("hardware.machine", AskDomain::hardware, "This Computer", "laptopcomputer", in.computerName, "",
                           "What the system calls it", AskTone::neutral, std::nullopt));
    }
    if (!vitals.chip.empty()) {
        out.push_back(make("hardware.chip", AskDomain::hardware, "Chip", "cpu", vitals.chip, "",
                           vitals.coresLogical < 1 ? "The processor inside" : std::to_string(vitals.coresLogical) + " cores",
                           AskTone::neutral, std::nullopt));
    }
    if (vitals.ramGB > 0) {
        out.push_back(sized("hardware.memoryInstalled", AskDomain::hardware, "Memory installed", "memorychip",
                            vitals.ramGB, "What everything running has to share", AskTone::neutral, std::nullopt));
    }
    if (!vitals.macOS.empty()) {
        out.push_back(make("hardware.system", AskDomain::hardware, "System", "macwindow", vitals.macOS, "",
                           "The version running now", AskTone::neutral, std::nullopt));
    }
}

// Pages behind a feature flag lose the route while the flag is off.
std::optional<FeatureFlag> gate(DesktopSection section) {
    switch (section) {
        case DesktopSection::fleet: return FeatureFlag::aiTab;
        case DesktopSection::network: return FeatureFlag::network;
        case DesktopSection::developer: return FeatureFlag::developer;
        // The remaining pages have no flag, so their readings keep the route whatever the feature
        // set holds.
        default: return std::nullopt;
    }
}

}  // namespace

std::vector<AskReading> AskReadings::readings(const AskReadingInputs& inputs, std::span<const AskDomain> domains) {
    const HealthScore score = HealthScore::compute(inputs.vitals);
    // At most one cause comes out, so among the readings toned by cause only those matching that
    // one penalty are marked. When there is none, the empty optional equals no penalty and they
    // stay neutral.
    const Cause cause = HealthScore::dominantCause(score.breakdown);
    std::vector<AskReading> out;
    // The caller's order is kept and repeats are not removed: naming a domain twice gives its
    // readings twice, with the same ids.
    for (AskDomain domain : domains) {
        switch (domain) {
            case AskDomain::memory: memory(inputs, cause, out); break;
            case AskDomain::processor: processor(inputs, cause, out); break;
            case AskDomain::storage: storage(inputs, cause, out); break;
            case AskDomain::startup: startup(inputs, out); break;
            case AskDomain::network: network(inputs, out); break;
            case AskDomain::power: power(inputs, out); break;
            case AskDomain::cooling: cooling(inputs, cause, out); break;
            case AskDomain::hardware: hardware(inputs, out); break;
        }
    }
    // Runs over the finished list so the domain functions need not know about flags. With the
    // network flag off, "network.rate" is still offered with its value but no longer leads to a
    // page.
    for (AskReading& reading : out) {
        if (!reading.route) continue;
        if (const auto flag = gate(*reading.route); flag && !inputs.features.contains(*flag)) reading.route.reset();
    }
    return out;
}

std::vector<AskReading> AskReadings::readings(const AskReadingInputs& inputs) { return readings(inputs, kAllAskDomains); }

std::vector<AskReading> AskReadings::attentionFirst(const std::vector<AskReading>& readings, std::size_t limit) {
    // Two passes keep each group in its original order. With neutral A, attention B, neutral C,
    // attention D and a limit of 3, the result is B, D, A.
    std::vector<AskReading> ordered;
    for (const AskReading& reading : readings) {
        if (reading.tone == AskTone::attention) ordered.push_back(reading);
    }
    for (const AskReading& reading : readings) {
        if (reading.tone != AskTone::attention) ordered.push_back(reading);
    }
    // The size check matters because resize would otherwise lengthen a short list with blank
    // readings. A limit of 0 gives an empty list.
    if (ordered.size() > limit) ordered.resize(limit);
    return ordered;
}

std::string AskReadings::line(const AskReading& reading) {
    std::string text = reading.title + " is " + reading.value;
    // The unit brings its own leading space, so a reading without one leaves no double space. For
    // example "Processor is 42 % · Across 8 cores", but "Load average is 1.7 · Work waiting to
    // run".
    if (!reading.unit.empty()) text += " " + reading.unit;
    return text + " \u00B7 " + reading.detail;
}

std::string AskReadings::digest(const AskReadingInputs& inputs, std::size_t limit) {
    std::string text;
    // The cut falls after the reordering, so a late domain's attention reading can displace an
    // early neutral one. attentionFirst returns its own copies; references into the temporary list
    // passed to it could dangle during the loop.
    for (const AskReading& reading : attentionFirst(readings(inputs), limit)) {
        // Breaks go between lines and not after the last, so no readings or a limit of 0 gives an
        // empty text.
        if (!text.empty()) text += '\n';
        text += line(reading);
    }
    return text;
}

}  // namespace vantry

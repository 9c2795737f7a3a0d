#pragma once

#include "ask/AskReadings.h"

namespace vantry::test {

// A calm machine with something in every domain: 16 GB of memory, 2.5 GB
// of swap, one busy app, a drive three quarters full, a battery, a fan and
// the network flag on.
inline AskReadingInputs calmMachine() {
    AskReadingInputs in;
    in.memory.totalGB = 16;
    in.memory.freeGB = 4;
    in.memory.cachedGB = 2;
    in.memory.swapUsedGB = 2.5;
    in.memory.pressureLevel = MemoryPressureLevel::normal;
    in.memory.health = Health::flowing;
    in.swapRateMBs = 0.4;
    RankedApp browser;
    browser.name = "Firefox";
    browser.pids = {10, 11, 12};
    browser.footprintGB = 3.24;
    browser.cpuPct = 41.26;
    in.rankings.topAppsByMemory = {browser};
    in.rankings.topAppsByCPU = {browser};
    in.vitals.cpuPct = 37.5;
    in.vitals.coresLogical = 8;
    in.vitals.load1 = 1.25;
    in.vitals.diskTotalGB = 500;
    in.vitals.diskFreeGB = 120;
    in.vitals.diskUsedPct = 76;
    in.vitals.chip = "Ryzen 7 7840U";
    in.vitals.ramGB = 16;
    in.vitals.macOS = "Debian GNU/Linux 12 (bookworm)";
    in.vitals.fanCount = 1;
    in.vitals.fanRPM = 2400;
    in.vitals.cpuTempC = 52;
    BatteryInfo battery;
    battery.percent = 81.6;
    battery.timeRemainingMin = 190;
    in.vitals.battery = battery;
    in.cleanableGB = 3.2;
    in.features = {FeatureFlag::network};
    in.computerName = "atlas";
    return in;
}

inline AskReading reading(std::string id, AskDomain domain, std::string value, std::string unit = {},
                          std::string detail = {}, AskTone tone = AskTone::neutral,
                          std::optional<DesktopSection> route = std::nullopt) {
    return {std::move(id), domain, "Reading " + std::string(rawValue(domain)), "cpu", std::move(value),
            std::move(unit), std::move(detail), tone, route};
}

// The readings' ids, in order.
inline std::vector<std::string> readingIds(const std::vector<AskReading>& readings) {
    std::vector<std::string> found;
    for (const AskReading& reading : readings) found.push_back(reading.id);
    return found;
}

}  // namespace vantry::test

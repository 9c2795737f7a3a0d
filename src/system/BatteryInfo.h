#pragma once

#include "platform/PowerSources.h"
#include "system/BatteryHealthMirror.h"

#include <optional>
#include <string_view>
#include <vector>

namespace vantry {

// The machine's own battery: charge, charging state, time left, health,
// cycles, present draw and temperature.
struct BatteryInfo {
    double percent = 0;  // 0-100, not clamped
    bool charging = false;
    bool isCharged = false;
    std::optional<int> timeRemainingMin;  // to full while charging, else to empty; at least 1
    std::optional<double> healthPct;      // at most 100
    std::optional<int> cycleCount;
    std::optional<double> powerW;  // always 0 or more
    std::optional<double> tempC;

    friend bool operator==(const BatteryInfo&, const BatteryInfo&) = default;

    // The machine's battery now; nothing without a power source. Safe on any
    // thread; may start the health mirror's background refresh.
    static std::optional<BatteryInfo> read();
    static std::optional<BatteryInfo> read(std::string_view root, BatteryHealthMirror& mirror);

    // The rules over readings already taken: the power-source descriptions,
    // the smart battery's properties and its health reading.
    static std::optional<BatteryInfo> fromReadings(const std::optional<std::vector<PowerDictionary>>& descriptions,
                                                   const std::optional<PowerDictionary>& smartBattery,
                                                   const std::optional<SmartBatteryReading>& health);

    // Adds what the smart battery publishes (cycles, temperature, a time
    // fallback and the power draw); leaves the record as it is without one.
    static void addSmartBatteryReadings(BatteryInfo& info, const std::optional<PowerDictionary>& smartBattery);
};

// The small battery glyph: body outline, level bar and terminal, in the
// glyph's own points with the origin at its top-left corner.
struct GlyphRect {
    double x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const GlyphRect&, const GlyphRect&) = default;
};

struct BatteryGlyphLayout {
    GlyphRect body;
    double bodyCornerRadius = 0;
    double outlineWidth = 0;
    GlyphRect fill;
    double fillCornerRadius = 0;
    GlyphRect terminal;
    double terminalCornerRadius = 0;
};

BatteryGlyphLayout batteryGlyphLayout(double width, double height, double fraction);

}  // namespace vantry

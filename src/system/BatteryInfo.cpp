/*
 * Builds one battery record from the power-source description, the smart battery's properties and
 * the health reading, and lays out the battery glyph. read collects the inputs and fromReadings
 * applies the rules, so the rules can run on readings taken elsewhere. The description is used
 * first; addSmartBatteryReadings then adds further figures and fills in a missing time.
 * batteryGlyphLayout is separate, pure geometry.
 */
#include "system/BatteryInfo.h"

#include <algorithm>
#include <cmath>

namespace vantry {

std::optional<BatteryInfo> BatteryInfo::read() { return read({}, BatteryHealthMirror::shared()); }

std::optional<BatteryInfo> BatteryInfo::read(std::string_view root, BatteryHealthMirror& mirror) {
    auto descriptions = copyPowerSourceDescriptions(root);
    if (!descriptions || descriptions->empty()) return std::nullopt;
    // The properties are read once and used for both health and the other figures, so the two
    // describe the same moment.
    auto smartBattery = copySmartBatteryProperties(root);
    auto health = mirror.smartBattery(smartBattery);
    return fromReadings(descriptions, smartBattery, health);
}

std::optional<BatteryInfo> BatteryInfo::fromReadings(const std::optional<std::vector<PowerDictionary>>& descriptions,
                                                     const std::optional<PowerDictionary>& smartBattery,
                                                     const std::optional<SmartBatteryReading>& health) {
    if (!descriptions || descriptions->empty()) return std::nullopt;
    const auto& source = descriptions->front();
    BatteryInfo info;

    auto current = static_cast<double>(powerInteger(source, "Current Capacity").value_or(0));
    if (auto maximum = powerInteger(source, "Max Capacity")) {
        // A charge of 4000 out of 5000 gives 80. A maximum of zero gives 0 instead of a division
        // by zero; with no maximum at all, the current figure is taken as the percentage itself.
        info.percent = *maximum > 0 ? current / static_cast<double>(*maximum) * 100.0 : 0;
    } else {
        info.percent = current;
    }

    bool onMains = powerString(source, "Power Source State") == "AC Power";
    // Mains power counts as charging even when the battery is full, and this flag picks which time
    // is read below.
    info.charging = onMains || powerBool(source, "Is Charging").value_or(false);
    if (onMains) info.isCharged = powerBool(source, "Is Charged") == true || info.percent >= 100;
    auto time = powerInteger(source, info.charging ? "Time to Full Charge" : "Time to Empty");
    if (time && *time >= 1) info.timeRemainingMin = static_cast<int>(*time);

    addSmartBatteryReadings(info, smartBattery);

    if (health)
        if (auto fraction = healthFraction(*health)) info.healthPct = *fraction * 100;
    return info;
}

void BatteryInfo::addSmartBatteryReadings(BatteryInfo& info, const std::optional<PowerDictionary>& smartBattery) {
    if (!smartBattery) return;
    const auto& properties = *smartBattery;
    if (auto cycles = powerInteger(properties, "CycleCount")) info.cycleCount = static_cast<int>(*cycles);
    if (auto hundredths = powerInteger(properties, "Temperature")) info.tempC = static_cast<double>(*hundredths) / 100.0;

    // Relies on the charging, charged and time fields being set already. The description's own
    // time wins, and a charged battery gets none.
    if (!info.timeRemainingMin && !info.isCharged) {
        for (const char* key : {info.charging ? "AvgTimeToFull" : "AvgTimeToEmpty", "TimeRemaining"}) {
            auto minutes = powerInteger(properties, key);
            // A value outside this range is passed over and the next key is tried.
            if (minutes && *minutes >= 1 && *minutes <= 65534) {
                info.timeRemainingMin = static_cast<int>(*minutes);
                break;
            }
        }
    }

    auto voltage = powerInteger(properties, "Voltage");
    if (!voltage) return;
    auto amperage = powerInteger(properties, "InstantAmperage");
    if (!amperage) amperage = powerInteger(properties, "Amperage");
    if (!amperage) return;
    std::int64_t milliamps = *amperage;
    // Published as an unsigned 32-bit number when negative.
    if (milliamps > 2'147'483'647) milliamps -= 4'294'967'296;
    info.powerW = std::fabs(static_cast<double>(*voltage) * static_cast<double>(milliamps) / 1'000'000.0);
}

// At 26 by 12 the minimums apply: terminal 2.5, gap 1.5 and inset 2, leaving a body 22 wide and an
// inner area of 18 by 8. A fraction of 0.5 fills 9, while 0.1 would fill 1.8 and is raised to 8.
BatteryGlyphLayout batteryGlyphLayout(double width, double height, double fraction) {
    double h = std::max(height, 0.0);
    double terminalWidth = std::max(0.085 * h, 2.5);
    double gap = std::max(0.05 * h, 1.5);
    double inset = std::max(0.12 * h, 2.0);

    BatteryGlyphLayout layout;
    double bodyWidth = std::max(width - terminalWidth - gap, 0.0);
    layout.body = {0, 0, bodyWidth, h};
    layout.bodyCornerRadius = 0.32 * h;
    layout.outlineWidth = std::max(0.045 * h, 1.0);

    double innerWidth = std::max(bodyWidth - 2 * inset, 0.0);
    double innerHeight = std::max(h - 2 * inset, 0.0);
    double barWidth = 0;
    // Zero or less leaves the bar without width, and anything above 1 fills the inner width.
    if (fraction > 0) {
        barWidth = fraction > 1 ? innerWidth : fraction * innerWidth;
        // A small charge still shows a square.
        barWidth = std::max(barWidth, std::min(innerWidth, innerHeight));
        barWidth = std::min(barWidth, innerWidth);
    }
    layout.fill = {inset, inset, barWidth, innerHeight};
    layout.fillCornerRadius = std::max(0.32 * h - 0.7 * inset, 0.0);
    layout.terminal = {gap + bodyWidth, 0.25 * h, terminalWidth, 0.5 * h};
    layout.terminalCornerRadius = 0.45 * terminalWidth;
    return layout;
}

}  // namespace vantry

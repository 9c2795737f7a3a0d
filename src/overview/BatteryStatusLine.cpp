#include "overview/BatteryStatusLine.h"

#include <cmath>
#include <cstdio>

namespace vantry {

namespace {

std::string minutesText(int minutes) {
    if (minutes < 60) return std::to_string(minutes) + "m";
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%d:%02d", minutes / 60, minutes % 60);
    return buffer;
}

}  // namespace

std::string batteryStatusLine(const BatteryInfo& battery) {
    if (!battery.charging) {
        if (!battery.timeRemainingMin) return "Estimating…";
        return minutesText(*battery.timeRemainingMin) + " remaining";
    }
    if (battery.isCharged) return "Charged";
    if (battery.powerW && std::isfinite(*battery.powerW) && *battery.powerW > 0.1) {
        return "Charging at " + std::to_string(static_cast<long long>(std::round(*battery.powerW))) + "W";
    }
    if (battery.timeRemainingMin) return "Full in " + minutesText(*battery.timeRemainingMin);
    return "Charging";
}

}  // namespace vantry

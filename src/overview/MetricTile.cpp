#include "overview/MetricTile.h"

#include <cmath>
#include <cstdio>

namespace vantry {

std::string_view title(MetricDomain domain) {
    switch (domain) {
        case MetricDomain::storage: return "Space";
        case MetricDomain::speed: return "Speed";
        case MetricDomain::battery: return "Battery";
        case MetricDomain::restart: return "Restart";
        case MetricDomain::updates: return "Updates";
        case MetricDomain::wifi: return "Wi-Fi";
        case MetricDomain::devices: return "Devices";
        case MetricDomain::backup: return "Backup";
        case MetricDomain::sleep: return "Awake";
        case MetricDomain::permissions: return "Permissions";
        case MetricDomain::network: return "Network";
        case MetricDomain::temperature: return "Temperature";
        case MetricDomain::photos: return "Photos";
        case MetricDomain::trash: return "Trash";
        case MetricDomain::downloads: return "Downloads";
    }
    return "";
}

std::string_view symbol(MetricDomain domain) {
    switch (domain) {
        case MetricDomain::storage: return "internaldrive";
        case MetricDomain::speed: return "bolt";
        case MetricDomain::battery: return "battery.75";
        case MetricDomain::restart: return "restart";
        case MetricDomain::updates: return "arrow.down.circle";
        case MetricDomain::wifi: return "wifi";
        case MetricDomain::devices: return "computermouse";
        case MetricDomain::backup: return "clock.arrow.circlepath";
        case MetricDomain::sleep: return "moon";
        case MetricDomain::permissions: return "eye";
        case MetricDomain::network: return "globe";
        case MetricDomain::temperature: return "thermometer.medium";
        case MetricDomain::photos: return "photo";
        case MetricDomain::trash: return "trash";
        case MetricDomain::downloads: return "tray.and.arrow.down";
    }
    return "";
}

ColorToken color(MetricDomain domain) {
    switch (domain) {
        case MetricDomain::storage:
        case MetricDomain::trash:
        case MetricDomain::downloads:
        // No photo library is read here, so nothing is drawn in a colour of
        // its own: photos shares its folder siblings' colour.
        case MetricDomain::photos: return "metric-storage";
        case MetricDomain::speed: return "metric-speed";
        case MetricDomain::battery: return "green-accent";
        case MetricDomain::wifi:
        case MetricDomain::network: return "metric-network";
        case MetricDomain::backup: return "metric-backup";
        case MetricDomain::sleep: return "metric-sleep";
        case MetricDomain::temperature: return "metric-temperature";
        case MetricDomain::restart:
        case MetricDomain::updates:
        case MetricDomain::devices:
        case MetricDomain::permissions: return "metric-slate";
    }
    return "metric-slate";
}

std::string durationWording(int minutes) {
    if (minutes < 60) return std::to_string(minutes) + "m";
    char rest[8];
    std::snprintf(rest, sizeof rest, "%02d", minutes % 60);
    return std::to_string(minutes / 60) + ":" + rest;
}

std::string batteryLine(const BatteryInfo& battery) {
    std::optional<std::string> time;
    if (battery.timeRemainingMin) time = durationWording(*battery.timeRemainingMin);
    if (!battery.charging) return time ? *time + " remaining" : "Estimating\u2026";
    if (battery.isCharged) return "Charged";
    if (battery.powerW && *battery.powerW > 0.1)
        return "Charging at " + std::to_string(static_cast<long long>(std::round(*battery.powerW))) + "W";
    return time ? "Full in " + *time : "Charging";
}

}  // namespace vantry

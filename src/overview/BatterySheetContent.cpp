#include "overview/MetricSheetBuilders.h"

#include <cmath>
#include <set>

namespace vantry {

namespace {

std::string percentText(double percent) { return std::to_string(std::lround(percent)) + "%"; }

}  // namespace

MetricSheetContent batteryContent(const MetricTile& tile, const BatterySheetReadings& in) {
    // Connected devices, the first of each id, in the list's order.
    std::vector<const BluetoothDevice*> connected;
    std::set<std::string> seen;
    for (const auto& device : in.devices)
        if (device.connected && seen.insert(device.id).second) connected.push_back(&device);
    const BluetoothDevice* emptiest = nullptr;
    for (const auto* device : connected)
        if (device->battery && (!emptiest || *device->battery < *emptiest->battery)) emptiest = device;
    const bool lowPower = !in.energyModes.empty() && in.energyMode == EnergyMode::lowPower;
    const std::optional<BatteryInfo>& own = in.battery;

    MetricSheetContent content;
    if (emptiest && !emptiest->charging && *emptiest->battery <= emptiest->lowWarnLevel.value_or(20)) {
        content.cause = emptiest->name + " is nearly empty";
        content.consequence = "It will stop working without warning. Plug it in when you finish up.";
    } else if (own && own->percent <= 20 && !own->charging) {
        content.cause = "This computer is running low";
        content.consequence = "Find a charger in the next little while.";
    } else {
        content.cause = "Everything has charge";
        content.consequence = "Nothing here needs plugging in yet.";
    }

    MetricSheetContent::Chart chart{.label = "Charge",
                                    .instrument = tile.instrument,
                                    .axis = {},
                                    .legend = "One ring per device, emptiest first."};
    if (own) {
        chart.value = percentText(own->percent);
        chart.ceiling = "on this computer";
    }
    content.chart = std::move(chart);

    content.breakdownLabel = "Every battery";
    if (own) {
        content.breakdown.push_back({"mac", "This Computer", percentText(own->percent), batteryLine(*own), false});
        if (lowPower)
            content.breakdown.push_back({"mode", "Low Power Mode", "On",
                                         "The computer runs slower and dims the screen to make the charge last.", true});
    }
    for (const auto* device : connected) {
        if (device->battery)
            content.breakdown.push_back(
                {device->id, device->name, std::to_string(*device->battery) + "%", std::nullopt, false});
        else
            content.breakdown.push_back({device->id, device->name, std::nullopt, "Does not report its charge", false});
    }
    if (own && own->healthPct) {
        // The note follows the reading itself, not its rounded figure.
        const bool worn = *own->healthPct < 80;
        content.breakdown.push_back({"health", "Holds this much of a new one", percentText(*own->healthPct),
                                     worn ? std::optional<std::string>("Battery makers suggest a service check below 80%.")
                                          : std::nullopt,
                                     worn});
    }
    if (own && own->cycleCount)
        content.breakdown.push_back(
            {"cycles", "Full charges so far", std::to_string(*own->cycleCount), std::nullopt, false});

    content.energyModeLabel = "How this computer uses power";
    content.about = "This watches the charge in this computer and in anything connected to it. A battery that holds "
                    "less than it used to is normal wear, not a fault. Nothing is broken.";
    content.provenance = "/sys/class/power_supply · BlueZ · read-only";
    content.linkTitle = "Show devices";
    return content;
}

}  // namespace vantry

#include "platform/PowerSources.h"

#include "base/Text.h"
#include "platform/HostKernel.h"

#include <dirent.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace vantry {

std::optional<std::int64_t> powerInteger(const PowerDictionary& dictionary, std::string_view key) {
    auto found = dictionary.find(key);
    if (found == dictionary.end()) return std::nullopt;
    if (auto* value = std::get_if<std::int64_t>(&found->second)) return *value;
    return std::nullopt;
}

std::optional<bool> powerBool(const PowerDictionary& dictionary, std::string_view key) {
    auto found = dictionary.find(key);
    if (found == dictionary.end()) return std::nullopt;
    if (auto* value = std::get_if<bool>(&found->second)) return *value;
    return std::nullopt;
}

std::optional<std::string> powerString(const PowerDictionary& dictionary, std::string_view key) {
    auto found = dictionary.find(key);
    if (found == dictionary.end()) return std::nullopt;
    if (auto* value = std::get_if<std::string>(&found->second)) return *value;
    return std::nullopt;
}

bool powerHasKey(const PowerDictionary& dictionary, std::string_view key) { return dictionary.contains(key); }

namespace {

constexpr std::int64_t kNoEstimate = 65535;

// One entry of the power-supply class with the attribute files it has.
class Supply {
public:
    Supply(std::string name, std::string folder) : name_(std::move(name)), folder_(std::move(folder)) {}

    const std::string& name() const { return name_; }

    std::optional<std::string> text(std::string_view attribute) const {
        auto value = readKernelFile(folder_ + "/" + std::string(attribute));
        if (!value) return std::nullopt;
        while (!value->empty() && (value->back() == '\n' || value->back() == ' ' || value->back() == '\r'))
            value->pop_back();
        auto start = value->find_first_not_of(" \t");
        if (start == std::string::npos) return std::string();
        return value->substr(start);
    }

    std::optional<std::int64_t> number(std::string_view attribute) const {
        auto value = text(attribute);
        if (!value) return std::nullopt;
        return wholeNumber<std::int64_t>(*value);
    }

    std::string type() const { return text("type").value_or(""); }
    bool isDevice() const { return text("scope").value_or("") == "Device"; }
    bool isInternalBattery() const { return type() == "Battery" && !isDevice(); }
    bool isUps() const { return type() == "UPS" && !isDevice(); }
    bool isExternalSupply() const {
        auto kind = type();
        return !isDevice() && kind != "Battery" && kind != "UPS";
    }

private:
    std::string name_;
    std::string folder_;
};

std::optional<std::vector<Supply>> listSupplies(std::string_view root) {
    auto classFolder = underRoot(root, "/sys/class/power_supply");
    DIR* dir = ::opendir(classFolder.c_str());
    if (!dir) return std::nullopt;
    std::vector<std::string> names;
    while (auto* entry = ::readdir(dir)) {
        if (entry->d_name[0] == '.') continue;
        names.emplace_back(entry->d_name);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    std::vector<Supply> supplies;
    for (auto& name : names) {
        auto folder = classFolder + "/" + name;
        supplies.emplace_back(std::move(name), std::move(folder));
    }
    return supplies;
}

bool onMains(const std::vector<Supply>& supplies) {
    return std::any_of(supplies.begin(), supplies.end(),
                       [](const Supply& supply) { return supply.isExternalSupply() && supply.number("online") == 1; });
}

// Charge counters (µAh) when the driver has them, else energy counters (µWh).
struct CapacityCounters {
    std::optional<std::int64_t> now, full, design;
};
CapacityCounters capacityCounters(const Supply& supply) {
    if (supply.number("charge_full")) {
        return {supply.number("charge_now"), supply.number("charge_full"), supply.number("charge_full_design")};
    }
    return {supply.number("energy_now"), supply.number("energy_full"), supply.number("energy_full_design")};
}

std::optional<std::int64_t> chargePercent(const Supply& supply) {
    if (auto capacity = supply.number("capacity")) return capacity;
    auto counters = capacityCounters(supply);
    if (counters.now && counters.full && *counters.full > 0)
        return std::llround(static_cast<double>(*counters.now) / static_cast<double>(*counters.full) * 100.0);
    return std::nullopt;
}

void addCommonKeys(PowerDictionary& description, const Supply& supply) {
    if (auto present = supply.number("present")) description["Is Present"] = *present != 0;
    if (auto percent = chargePercent(supply)) {
        description["Current Capacity"] = *percent;
        description["Max Capacity"] = std::int64_t{100};
    }
    description["Is Charging"] = supply.text("status").value_or("") == "Charging";
}

PowerDictionary machineDescription(const Supply& supply, bool mains) {
    PowerDictionary description;
    description["Type"] = std::string(supply.isUps() ? "UPS" : "InternalBattery");
    description["Name"] = supply.name();
    addCommonKeys(description, supply);
    auto status = supply.text("status").value_or("");
    description["Is Charged"] = status == "Full";
    description["Power Source State"] = std::string(mains ? "AC Power" : "Battery Power");
    if (auto seconds = supply.number("time_to_empty_now"); seconds && status == "Discharging")
        description["Time to Empty"] = *seconds / 60;
    if (auto seconds = supply.number("time_to_full_now"); seconds && status == "Charging")
        description["Time to Full Charge"] = *seconds / 60;
    return description;
}

PowerDictionary accessoryDescription(const Supply& supply) {
    PowerDictionary description;
    description["Type"] = supply.type();
    auto model = supply.text("model_name").value_or("");
    description["Name"] = model.empty() ? supply.name() : model;
    addCommonKeys(description, supply);
    if (auto level = supply.number("capacity_alert_min")) description["Low Warn Level"] = *level;
    if (auto serial = supply.text("serial_number")) description["Accessory Identifier"] = *serial;
    return description;
}

}  // namespace

std::optional<std::vector<PowerDictionary>> copyPowerSourceDescriptions(std::string_view root) {
    auto supplies = listSupplies(root);
    if (!supplies) return std::nullopt;
    bool mains = onMains(*supplies);
    std::vector<PowerDictionary> descriptions;
    for (const auto& supply : *supplies)
        if (supply.isInternalBattery()) descriptions.push_back(machineDescription(supply, mains));
    for (const auto& supply : *supplies)
        if (supply.isUps()) descriptions.push_back(machineDescription(supply, mains));
    return descriptions;
}

std::optional<std::vector<PowerDictionary>> copyPowerSourcesByType(std::string_view root) {
    auto supplies = listSupplies(root);
    if (!supplies) return std::nullopt;
    auto descriptions = copyPowerSourceDescriptions(root).value_or(std::vector<PowerDictionary>{});
    for (const auto& supply : *supplies)
        if (supply.isDevice()) descriptions.push_back(accessoryDescription(supply));
    return descriptions;
}

std::optional<PowerDictionary> copySmartBatteryProperties(std::string_view root) {
    auto supplies = listSupplies(root);
    if (!supplies) return std::nullopt;
    auto battery = std::find_if(supplies->begin(), supplies->end(),
                                [](const Supply& supply) { return supply.isInternalBattery(); });
    if (battery == supplies->end()) return std::nullopt;

    PowerDictionary properties;
    auto status = battery->text("status").value_or("");
    bool discharging = status == "Discharging";
    bool charging = status == "Charging";
    properties["IsCharging"] = charging;
    if (auto cycles = battery->number("cycle_count")) properties["CycleCount"] = *cycles;
    if (auto tenths = battery->number("temp")) properties["Temperature"] = *tenths * 10;

    auto voltage = battery->number("voltage_now");  // µV
    if (voltage) properties["Voltage"] = *voltage / 1000;
    std::optional<std::int64_t> milliamps;
    if (auto current = battery->number("current_now")) {
        milliamps = std::llabs(*current) / 1000;
    } else if (auto power = battery->number("power_now"); power && voltage && *voltage > 0) {
        milliamps = std::llround(static_cast<double>(std::llabs(*power)) / static_cast<double>(*voltage) * 1000.0);
    }
    if (milliamps) properties["InstantAmperage"] = discharging ? -*milliamps : *milliamps;

    bool usesCharge = battery->number("charge_full").has_value();
    auto counters = capacityCounters(*battery);
    if (counters.design) properties["DesignCapacity"] = *counters.design / 1000;
    if (counters.full) properties["NominalChargeCapacity"] = *counters.full / 1000;
    if (counters.now) properties["CurrentCapacity"] = *counters.now / 1000;

    // The driver's average rate: current for charge counters, power for energy.
    auto rate = usesCharge ? battery->number("current_now") : battery->number("power_now");
    std::int64_t toEmpty = kNoEstimate;
    std::int64_t toFull = kNoEstimate;
    if (rate && *rate != 0 && counters.now) {
        double perHour = static_cast<double>(std::llabs(*rate));
        if (discharging) toEmpty = std::llround(static_cast<double>(*counters.now) / perHour * 60.0);
        if (charging && counters.full && *counters.full > *counters.now)
            toFull = std::llround(static_cast<double>(*counters.full - *counters.now) / perHour * 60.0);
    }
    properties["AvgTimeToEmpty"] = std::min(toEmpty, kNoEstimate);
    properties["AvgTimeToFull"] = std::min(toFull, kNoEstimate);

    if (auto health = battery->text("health")) {
        properties["PermanentFailureStatus"] =
            std::int64_t{*health == "Dead" || *health == "Unspecified failure" ? 1 : 0};
    }
    return properties;
}

}  // namespace vantry

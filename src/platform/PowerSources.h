#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace vantry {

// A power source's description as a dictionary of string keys, shaped the
// way the power-source and smart-battery readers expect it ("Current
// Capacity", "Is Charging", "CycleCount"...). A value of the wrong kind
// counts as missing for the reader that asks for another kind.
using PowerValue = std::variant<std::int64_t, double, bool, std::string>;
using PowerDictionary = std::map<std::string, PowerValue, std::less<>>;

std::optional<std::int64_t> powerInteger(const PowerDictionary& dictionary, std::string_view key);
std::optional<bool> powerBool(const PowerDictionary& dictionary, std::string_view key);
std::optional<std::string> powerString(const PowerDictionary& dictionary, std::string_view key);
bool powerHasKey(const PowerDictionary& dictionary, std::string_view key);

// On Linux every source is an entry of /sys/class/power_supply under the
// given root; entries with scope "Device" are accessories (mice, keyboards,
// headsets), the others belong to the machine.

// The machine's power sources (internal batteries first, then UPSes), each
// described with "Type" ("InternalBattery" or "UPS"), "Name", "Is Present",
// "Current Capacity" and "Max Capacity" (percent of 100), "Is Charging",
// "Is Charged", "Power Source State" ("AC Power" while a mains, USB or
// wireless supply is online, else "Battery Power"), "Time to Empty" and
// "Time to Full Charge" (minutes, when the driver estimates them). Nothing
// when the power-supply class cannot be listed.
std::optional<std::vector<PowerDictionary>> copyPowerSourceDescriptions(std::string_view root = {});

// Every power source, accessories included: the machine's as above and each
// accessory with "Type" (the entry's type), "Name" (its model name), "Is
// Present", "Current Capacity"/"Max Capacity", "Is Charging", "Low Warn
// Level" (capacity_alert_min) and "Accessory Identifier" (serial number).
// Nothing when the power-supply class cannot be listed.
std::optional<std::vector<PowerDictionary>> copyPowerSourcesByType(std::string_view root = {});

// The smart-battery properties of the first internal battery: "CycleCount",
// "Temperature" (hundredths of a degree), "Voltage" (mV), "InstantAmperage"
// (mA, negative while discharging), "AvgTimeToEmpty"/"AvgTimeToFull"
// (minutes, 65535 when there is no estimate), "DesignCapacity",
// "NominalChargeCapacity" and "CurrentCapacity" (mAh, or mWh for batteries
// that count energy), "IsCharging" and "PermanentFailureStatus" (from the
// driver's health, when it reports one). Nothing without an internal battery.
std::optional<PowerDictionary> copySmartBatteryProperties(std::string_view root = {});

}  // namespace vantry

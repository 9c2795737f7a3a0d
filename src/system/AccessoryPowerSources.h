#pragma once

#include "platform/Log.h"
#include "platform/PowerSources.h"
#include "system/BluetoothAccessory.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantry {

// The batteries of wireless keyboards, mice, headsets and other accessories,
// one charge per accessory.
class AccessoryPowerSources {
public:
    struct Charge {
        std::string name;  // trimmed, never empty
        std::optional<std::string> category;
        int percent = 0;  // 0-100
        bool isCharging = false;
        std::optional<int> lowWarnLevel;
        std::optional<std::string> accessoryID;
        friend bool operator==(const Charge&, const Charge&) = default;
    };

    // Every accessory of the machine; empty when nothing is found or the
    // power sources cannot be listed (logged on every such call).
    static std::vector<Charge> read(std::string_view root = {});

    // The rules over a listing already taken (nothing = the listing failed).
    static std::vector<Charge> fromDescriptions(const std::optional<std::vector<PowerDictionary>>& descriptions);
    static std::optional<Charge> charge(const PowerDictionary& description);
    static std::vector<Charge> fold(const std::vector<Charge>& charges);
};

// The accessory batteries as the low-battery monitors read them, in order.
std::vector<BluetoothAccessory> bluetoothAccessories(std::string_view root = {});
std::vector<BluetoothAccessory> bluetoothAccessories(const std::vector<AccessoryPowerSources::Charge>& charges);

}  // namespace vantry

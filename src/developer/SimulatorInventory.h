#pragma once

#include "developer/DeveloperStorage.h"
#include "model/SimDevice.h"
#include "model/SimRuntime.h"
#include "platform/CommandRunner.h"

#include <map>
#include <string>
#include <vector>

namespace vantry {

struct SimScanResult {
    std::vector<SimDevice> devices;    // by name
    std::vector<SimRuntime> runtimes;  // by name
    double sizeGB = 0;                 // ~/Library/Developer/CoreSimulator
};

namespace SimulatorInventory {

// The simulator runtimes and devices `xcrun simctl` lists as JSON and the
// simulator folder's size; nothing at all runs or is measured without
// /usr/bin/xcrun (through the system root). Blocking; never throws.
SimScanResult scan(CommandRunner& runner, const std::string& home, const MeasureGB& measure);

// `simctl list runtimes -j`; anything but {"runtimes": [objects]} gives nothing.
std::vector<SimRuntime> parseRuntimes(const std::string& json);
// `simctl list devices -j`, each device under its runtime's name (the first
// name listed for an identifier, else the key made readable).
std::vector<SimDevice> parseDevices(const std::string& json, const std::vector<SimRuntime>& runtimes);

// Devices by their runtime text, each group in input order.
std::map<std::string, std::vector<SimDevice>> groupByRuntime(const std::vector<SimDevice>& devices);

}  // namespace SimulatorInventory

}  // namespace vantry

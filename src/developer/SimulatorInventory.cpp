/*
 * Reads the simulator runtimes and devices from `simctl`'s JSON and measures the simulator folder.
 * Runtimes are parsed before devices, because a device's runtime key is turned into a readable
 * name through them. The parsers answer with an empty list when the JSON lacks the expected shape,
 * and fill in defaults for single missing fields.
 */
#include "developer/SimulatorInventory.h"

#include "platform/SystemRoot.h"

#include <nlohmann/json.hpp>

#include <sys/stat.h>

#include <algorithm>

namespace vantry::SimulatorInventory {

namespace {

constexpr double kCommandSeconds = 120;

std::string stringOr(const nlohmann::json& object, const char* key, std::string fallback) {
    auto found = object.find(key);
    // A value of another type counts as missing, so a number under a text key gives the fallback
    // and `get` never meets the wrong type.
    return found != object.end() && found->is_string() ? found->get<std::string>() : fallback;
}

bool boolOr(const nlohmann::json& object, const char* key, bool fallback) {
    auto found = object.find(key);
    return found != object.end() && found->is_boolean() ? found->get<bool>() : fallback;
}

bool arrayOfObjects(const nlohmann::json& value) {
    // An empty array passes; a single element that is no object fails the whole array.
    return value.is_array() && std::all_of(value.begin(), value.end(), [](const auto& e) { return e.is_object(); });
}

std::string readableKey(std::string key) {
    const std::string prefix = "com.apple.CoreSimulator.SimRuntime.";
    // "com.apple.CoreSimulator.SimRuntime.iOS-17-0" becomes "iOS 17 0": the prefix goes first,
    // then each dash turns into a space, so the version's dots are not restored.
    for (auto at = key.find(prefix); at != std::string::npos; at = key.find(prefix)) key.erase(at, prefix.size());
    std::replace(key.begin(), key.end(), '-', ' ');
    return key;
}

}  // namespace

std::vector<SimRuntime> parseRuntimes(const std::string& json) {
    std::vector<SimRuntime> runtimes;
    auto parsed = nlohmann::json::parse(json, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) return runtimes;
    auto list = parsed.find("runtimes");
    if (list == parsed.end() || !arrayOfObjects(*list)) return runtimes;
    for (const auto& object : *list) {
        const std::string id = stringOr(object, "identifier", "");
        // A runtime without a name shows its identifier. Availability defaults to false here but
        // to true for devices.
        runtimes.push_back({id, stringOr(object, "name", id), stringOr(object, "version", ""),
                            boolOr(object, "isAvailable", false)});
    }
    return runtimes;
}

std::vector<SimDevice> parseDevices(const std::string& json, const std::vector<SimRuntime>& runtimes) {
    std::vector<SimDevice> devices;
    auto parsed = nlohmann::json::parse(json, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) return devices;
    auto byRuntime = parsed.find("devices");
    if (byRuntime == parsed.end() || !byRuntime->is_object()) return devices;
    for (const auto& [key, list] : byRuntime->items()) {
        // All lists are checked before any device is added, so one malformed list gives an empty
        // result rather than a partial one.
        if (!arrayOfObjects(list)) return {};
    }
    std::map<std::string, std::string> names;
    // `emplace` keeps the first name when an identifier occurs twice.
    for (const auto& runtime : runtimes) names.emplace(runtime.id, runtime.name);
    for (const auto& [key, list] : byRuntime->items()) {
        auto named = names.find(key);
        // The runtime's own name is preferred; the key is made readable only when no listed
        // runtime carries that identifier.
        const std::string runtime = named != names.end() ? named->second : readableKey(key);
        for (const auto& object : list) {
            const std::string udid = stringOr(object, "udid", "");
            // The udid is what identifies a device, so an entry without one is dropped, whereas
            // other missing fields get defaults.
            if (udid.empty()) continue;
            devices.push_back({udid, stringOr(object, "name", ""), runtime, stringOr(object, "state", ""),
                               boolOr(object, "isAvailable", true)});
        }
    }
    return devices;
}

std::map<std::string, std::vector<SimDevice>> groupByRuntime(const std::vector<SimDevice>& devices) {
    std::map<std::string, std::vector<SimDevice>> groups;
    // Groups are keyed by the display name, so two runtimes with the same name share one. Within a
    // group the devices keep their input order.
    for (const auto& device : devices) groups[device.runtime].push_back(device);
    return groups;
}

SimScanResult scan(CommandRunner& runner, const std::string& home, const MeasureGB& measure) {
    SimScanResult result;
    const std::string xcrun = SystemRoot::resolve("/usr/bin/xcrun");
    struct stat info {};
    // Without `xcrun` the result stays at its defaults: no command is run and the folder is not
    // measured.
    if (::stat(xcrun.c_str(), &info) != 0) return result;
    result.runtimes = parseRuntimes(runner.runToRead(xcrun, {"simctl", "list", "runtimes", "-j"}, kCommandSeconds).out);
    result.devices =
        parseDevices(runner.runToRead(xcrun, {"simctl", "list", "devices", "-j"}, kCommandSeconds).out, result.runtimes);
    auto byName = [](const auto& a, const auto& b) { return a.name < b.name; };
    // Stable, so devices of the same name, common across runtimes, stay in the order they were
    // parsed.
    std::stable_sort(result.devices.begin(), result.devices.end(), byName);
    std::stable_sort(result.runtimes.begin(), result.runtimes.end(), byName);
    result.sizeGB = measure(home + "/Library/Developer/CoreSimulator");
    return result;
}

}  // namespace vantry::SimulatorInventory

#include "platform/Hwmon.h"
#include "base/Text.h"

#include "platform/HostKernel.h"

#include <dirent.h>

#include <algorithm>
#include <cstring>

namespace vantry {

namespace {

// "tempN_input" -> N for the given prefix; 0 when the name does not match.
int sensorIndex(std::string_view name, std::string_view prefix) {
    if (!name.starts_with(prefix) || !name.ends_with("_input")) return 0;
    auto digits = name.substr(prefix.size(), name.size() - prefix.size() - 6);
    const auto index = wholeNumber<int>(digits);
    if (!index || *index < 1) return 0;
    return *index;
}

std::vector<std::string> listFolder(const std::string& path) {
    std::vector<std::string> names;
    DIR* dir = ::opendir(path.c_str());
    if (!dir) return names;
    while (auto* entry = ::readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
        names.emplace_back(entry->d_name);
    }
    ::closedir(dir);
    return names;
}

HwmonSensor makeSensor(const std::string& folder, std::string_view prefix, int index) {
    HwmonSensor sensor;
    sensor.index = index;
    auto base = folder + "/" + std::string(prefix) + std::to_string(index);
    sensor.inputPath = base + "_input";
    if (auto label = readKernelFile(base + "_label")) sensor.label = trimmed(*label);
    return sensor;
}

}  // namespace

std::optional<std::vector<HwmonChip>> listHwmonChips(std::string_view root) {
    auto classFolder = underRoot(root, "/sys/class/hwmon");
    DIR* dir = ::opendir(classFolder.c_str());
    if (!dir) return std::nullopt;
    ::closedir(dir);

    std::vector<std::pair<int, std::string>> entries;
    for (auto& name : listFolder(classFolder)) {
        if (!name.starts_with("hwmon")) continue;
        const auto number = wholeNumber<int>(std::string_view(name).substr(5));
        if (!number) continue;
        entries.emplace_back(*number, name);
    }
    std::sort(entries.begin(), entries.end());

    std::vector<HwmonChip> chips;
    for (const auto& [number, name] : entries) {
        HwmonChip chip;
        chip.folder = classFolder + "/" + name;
        auto chipName = readKernelFile(chip.folder + "/name");
        if (!chipName) continue;
        chip.name = trimmed(*chipName);
        std::vector<int> temps;
        std::vector<int> fans;
        for (const auto& file : listFolder(chip.folder)) {
            if (int index = sensorIndex(file, "temp")) temps.push_back(index);
            else if (int index = sensorIndex(file, "fan")) fans.push_back(index);
        }
        std::sort(temps.begin(), temps.end());
        std::sort(fans.begin(), fans.end());
        for (int index : temps) chip.temperatures.push_back(makeSensor(chip.folder, "temp", index));
        for (int index : fans) chip.fans.push_back(makeSensor(chip.folder, "fan", index));
        chips.push_back(std::move(chip));
    }
    return chips;
}

bool isProcessorChip(std::string_view name) {
    return name == "coretemp" || name == "k10temp" || name == "zenpower" || name == "cpu_thermal";
}

std::optional<double> processorTemperatureLimit(std::string_view root) {
    auto chips = listHwmonChips(root);
    if (!chips) return std::nullopt;
    std::optional<long long> lowest;
    for (const auto& chip : *chips) {
        if (!isProcessorChip(chip.name)) continue;
        for (const auto& sensor : chip.temperatures) {
            const std::string base = chip.folder + "/temp" + std::to_string(sensor.index);
            auto limit = readHwmonValue(base + "_crit");
            if (!limit || *limit <= 0) limit = readHwmonValue(base + "_max");
            if (!limit || *limit <= 0) continue;
            lowest = lowest ? std::min(*lowest, *limit) : *limit;
        }
    }
    if (!lowest) return std::nullopt;
    return static_cast<double>(*lowest) / 1000.0;
}

std::optional<long long> readHwmonValue(const std::string& inputPath) {
    auto text = readKernelFile(inputPath);
    if (!text) return std::nullopt;
    std::string_view value = *text;
    while (!value.empty() && (value.back() == '\n' || value.back() == ' ')) value.remove_suffix(1);
    return wholeNumber<long long>(value);
}

}  // namespace vantry

#include "platform/TimeshiftSetup.h"

#include "platform/FolderNames.h"
#include "platform/HostKernel.h"
#include "platform/MountTable.h"
#include "platform/RootStorage.h"

#include <nlohmann/json.hpp>

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <sstream>

namespace vantry {

namespace {

std::optional<std::string> settingsText(const std::string& path) {
    std::ifstream in(path);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Timeshift writes its flags as the strings "true" and "false".
bool flag(const nlohmann::json& settings, const char* key) {
    auto found = settings.find(key);
    if (found == settings.end()) return false;
    if (found->is_boolean()) return found->get<bool>();
    return found->is_string() && found->get<std::string>() == "true";
}

// The sysfs name of the device a UUID names: the target of /dev/disk/by-uuid/<uuid>.
std::optional<std::string> deviceOfUuid(std::string_view root, const std::string& uuid) {
    if (uuid.empty() || uuid.find('/') != std::string::npos || uuid == "." || uuid == "..") return std::nullopt;
    const std::string link = underRoot(root, "/dev/disk/by-uuid/" + uuid);
    char target[PATH_MAX];
    const ssize_t length = ::readlink(link.c_str(), target, sizeof target - 1);
    if (length <= 0) return std::nullopt;
    std::string name(target, static_cast<std::size_t>(length));
    name = name.substr(name.rfind('/') + 1);
    if (name.empty()) return std::nullopt;
    return name;
}

std::optional<Date> copyDate(const std::string& name) {
    // 2024-03-01_09-30-01
    std::tm parts{};
    int consumed = 0;
    if (std::sscanf(name.c_str(), "%4d-%2d-%2d_%2d-%2d-%2d%n", &parts.tm_year, &parts.tm_mon, &parts.tm_mday,
                    &parts.tm_hour, &parts.tm_min, &parts.tm_sec, &consumed) != 6 ||
        consumed != 19 || name.size() != 19)
        return std::nullopt;
    parts.tm_year -= 1900;
    parts.tm_mon -= 1;
    parts.tm_isdst = -1;
    const std::time_t seconds = std::mktime(&parts);
    if (seconds == -1) return std::nullopt;
    return std::chrono::system_clock::from_time_t(seconds);
}

}  // namespace

std::optional<TimeshiftSetup> TimeshiftSetup::read(std::string_view root) {
    auto text = settingsText(underRoot(root, "/etc/timeshift/timeshift.json"));
    if (!text) return std::nullopt;
    auto settings = nlohmann::json::parse(*text, nullptr, false);
    if (settings.is_discarded() || !settings.is_object()) return std::nullopt;
    TimeshiftSetup setup;
    setup.btrfsMode = flag(settings, "btrfs_mode");
    setup.deviceUuid = settings.value("backup_device_uuid", std::string());
    if (setup.deviceUuid.empty()) return std::nullopt;
    setup.device = deviceOfUuid(root, setup.deviceUuid);
    if (!setup.device) return setup;

    const auto chain = readBlockChain(root, *setup.device);
    const auto disks = disksOf(chain);
    if (auto system = readRootStorage(root)) {
        const auto systemDisks = system->disks();
        setup.onSystemDisk = std::any_of(disks.begin(), disks.end(), [&](const std::string& disk) {
            return std::find(systemDisks.begin(), systemDisks.end(), disk) != systemDisks.end();
        });
    }
    const std::string source = "/dev/" + *setup.device;
    auto number = readKernelFile(underRoot(root, "/sys/class/block/" + *setup.device + "/dev"));
    std::string deviceNumber = number ? *number : std::string();
    while (!deviceNumber.empty() && std::isspace(static_cast<unsigned char>(deviceNumber.back()))) deviceNumber.pop_back();
    for (const auto& mount : MountTable::read(root)) {
        if (mount.source == source || (!deviceNumber.empty() && mount.deviceNumber == deviceNumber)) {
            setup.mountPoint = mount.mountPoint;
            break;
        }
    }
    return setup;
}

std::vector<Date> TimeshiftSetup::recordedCopyDates(std::string_view root) {
    std::vector<Date> dates;
    const std::string folder = underRoot(root, "/var/log/timeshift");
    for (const auto& name : folderNames(folder)) {
        // 2024-03-01_09-30-01_backup.log
        if (name.size() < 25 || name.compare(19, 1, "_") != 0 || !name.ends_with(".log")) continue;
        const auto runAt = copyDate(name.substr(0, 19));
        if (!runAt) continue;
        const auto text = settingsText(folder + "/" + name);
        if (!text) continue;
        std::optional<Date> recorded;
        // The control file's path is no sentence, so it reads the same in every language.
        for (std::size_t at = text->find("/snapshots/"); at != std::string::npos; at = text->find("/snapshots/", at + 1)) {
            const std::size_t start = at + 11;
            if (start + 29 > text->size()) break;
            if (text->compare(start + 19, 10, "/info.json") != 0) continue;
            if (auto copy = copyDate(text->substr(start, 19))) recorded = recorded ? std::max(*recorded, *copy) : *copy;
        }
        if (!recorded && text->find("Snapshot saved successfully") != std::string::npos) recorded = runAt;
        if (recorded) dates.push_back(*recorded);
    }
    std::sort(dates.begin(), dates.end());
    return dates;
}

std::vector<Date> TimeshiftSetup::copyDates(std::string_view root) const {
    std::vector<Date> dates;
    if (!mountPoint) return dates;
    const std::string folder = underRoot(root, (*mountPoint == "/" ? std::string() : *mountPoint) + "/timeshift/snapshots");
    for (const auto& name : folderNames(folder))
        if (auto date = copyDate(name)) dates.push_back(*date);
    std::sort(dates.begin(), dates.end());
    return dates;
}

}  // namespace vantry

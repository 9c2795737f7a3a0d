#include "platform/AutostartEntries.h"

#include "base/Text.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

namespace vantry::AutostartEntries {

namespace {

constexpr std::string_view kSuffix = ".desktop";

std::vector<std::string> entryNames(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code error;
    for (auto it = std::filesystem::directory_iterator(folder, error);
         !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
        std::string name = it->path().filename().string();
        if (name.size() > kSuffix.size() && name.ends_with(kSuffix)) names.push_back(std::move(name));
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool belongsToSession(const DesktopEntry& entry) {
    return entry.keys.contains("X-GNOME-Autostart-Phase") || entry.keys.contains("X-GNOME-AutoRestart");
}

}  // namespace

bool startsAtLogin(const DesktopEntry& entry) {
    return entry.value("Hidden") != "true" && entry.value("X-GNOME-Autostart-enabled") != "false";
}

std::vector<std::string> folders(const DesktopApplications::Folders& folders) {
    std::vector<std::string> result{folders.configHome + "/autostart"};
    for (const auto& folder : folders.configDirs) result.push_back(folder + "/autostart");
    return result;
}

std::vector<LoginItem> list(const DesktopApplications::Folders& xdg) {
    const auto autostart = folders(xdg);
    // File name -> the entry that decides, and whether any system copy
    // belongs to the session.
    std::vector<std::string> order;
    std::map<std::string, DesktopEntry> deciding;
    std::set<std::string> sessionEntries;
    for (std::size_t index = 0; index < autostart.size(); ++index) {
        const bool systemFolder = index > 0;
        for (const auto& name : entryNames(autostart[index])) {
            auto entry = DesktopApplications::readEntry(autostart[index] + "/" + name, name, xdg.language);
            if (!entry) continue;
            if (systemFolder && belongsToSession(*entry)) sessionEntries.insert(name);
            if (deciding.contains(name)) continue;
            order.push_back(name);
            deciding.emplace(name, std::move(*entry));
        }
    }
    std::vector<LoginItem> items;
    for (const auto& name : order) {
        const DesktopEntry& entry = deciding.at(name);
        LoginItem item;
        item.path = entry.path;
        item.id = entry.path;
        item.name = trimmed(entry.name, " \t");
        if (item.name.empty()) item.name = name.substr(0, name.size() - kSuffix.size());
        item.enabled = startsAtLogin(entry);
        item.managedBySystem = sessionEntries.contains(name);
        items.push_back(std::move(item));
    }
    return items;
}

}  // namespace vantry::AutostartEntries

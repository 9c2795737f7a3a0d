#include "apps/SessionStartupItems.h"

#include "base/LocalizedNameOrder.h"
#include "platform/SystemdUnitFiles.h"

#include <algorithm>
#include <filesystem>

namespace vantry::SessionStartupItems {

namespace {

constexpr std::string_view kDesktopSuffix = ".desktop";

}  // namespace

bool isSystemdUnit(const StartupItem& item) { return !item.path.ends_with(".plist"); }

std::vector<BTMItem> list(const std::vector<StartupItem>& services, const std::vector<LoginItem>& autostart) {
    std::vector<BTMItem> items;
    for (const auto& entry : autostart) {
        if (entry.managedBySystem) continue;
        std::string desktopID = std::filesystem::path(entry.path).filename().string();
        if (desktopID.ends_with(kDesktopSuffix)) desktopID.resize(desktopID.size() - kDesktopSuffix.size());
        BTMItem item;
        item.id = entry.path;
        item.name = entry.name;
        item.identifier = desktopID;
        item.bundleID = desktopID;
        item.kind = BTMItem::Kind::loginItem;
        item.section = BTMItem::Section::openAtLogin;
        item.plistPath = entry.path;
        item.enabled = entry.enabled;
        items.push_back(std::move(item));
    }
    for (const auto& service : services) {
        if (!isSystemdUnit(service)) continue;
        BTMItem item;
        item.id = service.path;
        item.name = service.label;
        item.identifier = service.label;
        item.kind = service.kind == StartupItem::Kind::daemon ? BTMItem::Kind::daemon : BTMItem::Kind::agent;
        item.section = BTMItem::Section::allowInBackground;
        item.plistPath = service.path;
        item.enabled = service.enabled;
        if (SystemdUnitFiles::isFixedState(service.state)) item.unitState = service.state;
        items.push_back(std::move(item));
    }
    std::stable_sort(items.begin(), items.end(),
                     [](const BTMItem& a, const BTMItem& b) { return localizedCaseInsensitiveLess(a.name, b.name); });
    return items;
}

}  // namespace vantry::SessionStartupItems

// The board's roster cards and stat blocks, and the smaller readings other
// cards are built from.
#include "overview/BentoReadings.h"

#include "devices/BluetoothDeviceClass.h"
#include "ui/ValueFormatting.h"

#include <algorithm>
#include <cmath>

namespace vantry::BentoReadings {

Result neverOpenedRoster(const std::vector<std::pair<std::string, std::string>>& apps, long long count) {
    if (count < 1) return std::nullopt;
    RosterContent content;
    content.symbol = "square.grid.2x2";
    for (std::size_t i = 0; i < apps.size() && i < 4; ++i) content.subjects.push_back(WidgetArtworkRef::app(apps[i].first));
    content.more = static_cast<int>(std::max<long long>(count - static_cast<long long>(content.subjects.size()), 0));
    content.title = std::to_string(count) + " you never open";
    return Built{readingOf(BentoWidget::apps), WidgetContent(std::move(content))};
}

Result downloadsCard(const std::optional<BenchFolder>& downloads) {
    if (!downloads || downloads->itemCount < 1) return std::nullopt;
    RosterContent content;
    content.symbol = "arrow.down.circle";
    for (std::size_t i = 0; i < downloads->sample.size() && i < 4; ++i) {
        content.subjects.push_back(WidgetArtworkRef::file(downloads->sample[i]));
    }
    const int untouched = downloads->untouchedItemCount.value_or(0);
    const int base = untouched > 0 ? untouched : downloads->itemCount;
    content.more = std::max(base - static_cast<int>(content.subjects.size()), 0);
    content.title = untouched < 1 ? std::to_string(downloads->itemCount) + " in Downloads"
                                  : std::to_string(untouched) + " untouched";
    content.caption = formatByteCount(downloads->untouchedBytes.value_or(downloads->bytes));
    return Built{readingOf(BentoWidget::downloads), WidgetContent(std::move(content))};
}

Result permissionsCard(const std::vector<PermissionGrant>& grants, bool fullDiskAccessGranted) {
    if (!fullDiskAccessGranted || grants.empty()) return std::nullopt;
    std::vector<const PermissionGrant*> watched;
    std::set<std::string> seen;
    for (const PermissionGrant& grant : grants) {
        if (grant.service != PermissionGrantService::screenRecording &&
            grant.service != PermissionGrantService::microphone) {
            continue;
        }
        const std::string identity = grant.bundlePath.empty() ? "name:" + grant.appName : "path:" + grant.bundlePath;
        if (seen.insert(identity).second) watched.push_back(&grant);
    }
    RosterContent content;
    content.symbol = "eye";
    for (std::size_t i = 0; i < watched.size() && i < 4; ++i) {
        content.subjects.push_back(WidgetArtworkRef::app(watched[i]->bundlePath));
    }
    content.more = std::max(static_cast<int>(grants.size()) - static_cast<int>(content.subjects.size()), 0);
    const auto service = PermissionsReading::topService(grants);
    content.title = PermissionsReading::headlineText(*service, static_cast<int>(grants.size())).value_or("");
    return Built{readingOf(BentoWidget::permissions, !watched.empty()), WidgetContent(std::move(content))};
}

Result devicesCard(const std::vector<BluetoothDevice>& devices) {
    std::vector<BluetoothDevice> kept;
    std::set<std::string> names;
    for (const BluetoothDevice& device : devices) {
        if (!device.connected || !device.battery) continue;
        if (names.insert(device.name).second) kept.push_back(device);
    }
    std::stable_sort(kept.begin(), kept.end(), [](const BluetoothDevice& a, const BluetoothDevice& b) {
        return a.battery.value_or(100) < b.battery.value_or(100);
    });
    if (kept.empty()) return std::nullopt;
    RosterContent content;
    content.symbol = "keyboard";
    content.label = "Devices";
    bool anyLow = false;
    for (std::size_t i = 0; i < kept.size() && i < 3; ++i) {
        const BluetoothDevice& device = kept[i];
        const int level = device.battery.value_or(100);
        RosterRing ring{device.name, device.name, std::string(symbol(classifyDevice(device.kind))),
                        std::clamp(level / 100.0, 0.0, 1.0), std::to_string(level) + "%", level < 21};
        anyLow = anyLow || ring.low;
        content.rings.push_back(std::move(ring));
    }
    content.more = std::max(static_cast<int>(kept.size()) - static_cast<int>(content.rings.size()), 0);
    content.title = anyLow ? "Your " + kept.front().name + " is nearly out" : "Everything is charged";
    return Built{readingOf(BentoWidget::devices, kept.front().battery.value_or(100) < 21),
                 WidgetContent(std::move(content))};
}

// MARK: - Stat blocks

Result browsersStatBlock(const std::vector<std::string>& names, const std::vector<std::string>& appPaths) {
    if (names.empty()) return std::nullopt;
    StatBlockContent content;
    for (std::size_t i = 0; i < names.size() && i < 3; ++i) {
        content.stats.push_back({"browser-" + std::to_string(i), names[i], "—"});
    }
    for (std::size_t i = 0; i < appPaths.size() && i < 2; ++i) content.artwork.push_back(WidgetArtworkRef::app(appPaths[i]));
    content.title = "Browsers";
    content.hero = std::to_string(names.size());
    content.heroUnit = "installed";
    content.showsMark = true;
    return Built{readingOf(BentoWidget::browsers), WidgetContent(std::move(content))};
}

std::optional<std::string> fanNote(std::optional<int> speedLimit, bool throttled, bool awaitingApproval,
                                   bool anyControllable) {
    if (speedLimit && *speedLimit <= 99) return std::to_string(*speedLimit) + "% speed to stay cool";
    // Held back with no cooling device or frequency to say how far.
    if (throttled) return "Slowing itself down to stay cool";
    if (awaitingApproval) return "Vantry needs your approval to set the fans";
    if (anyControllable) return std::nullopt;
    return "This computer has no fan Vantry can set";
}

// MARK: - What other cards are built from

std::vector<InstalledApp> unusedApps(const std::vector<InstalledApp>& installed, Date now) {
    std::vector<InstalledApp> unused;
    for (const InstalledApp& app : installed) {
        if (app.lastUsed && std::chrono::duration<double>(now - *app.lastUsed).count() > 31'536'000) {
            unused.push_back(app);
        }
    }
    return unused;
}

Result appsCard(const std::vector<InstalledApp>& unused) {
    if (unused.empty()) return std::nullopt;
    std::vector<std::pair<std::string, std::string>> pairs;
    for (std::size_t i = 0; i < unused.size() && i < 3; ++i) pairs.emplace_back(unused[i].bundlePath, unused[i].name);
    return neverOpenedRoster(pairs, static_cast<long long>(unused.size()));
}

WidgetTone categoryTone(DiskCategoryID id) {
    switch (id) {
        case DiskCategoryID::photos:
        case DiskCategoryID::movies:
        case DiskCategoryID::music:
        case DiskCategoryID::screenshots: return WidgetTone::magenta;
        case DiskCategoryID::apps:
        case DiskCategoryID::archives: return WidgetTone::violet;
        case DiskCategoryID::systemData: return WidgetTone::slate;
        case DiskCategoryID::documents:
        case DiskCategoryID::desktop: return WidgetTone::blue;
        case DiskCategoryID::downloads:
        case DiskCategoryID::trash: return WidgetTone::teal;
        case DiskCategoryID::mailAttachments:
        case DiskCategoryID::messages: return WidgetTone::pink;
        case DiskCategoryID::other: break;
    }
    return WidgetTone::standard;
}

std::vector<LedgerContent::Part> spaceParts(const std::vector<CategoryTotal>& categories,
                                            std::int64_t capacityBytes) {
    if (capacityBytes <= 0) return {};
    std::vector<CategoryTotal> kept;
    for (const CategoryTotal& category : categories) {
        if (category.id != DiskCategoryID::other && category.totalBytes > 0) kept.push_back(category);
    }
    std::stable_sort(kept.begin(), kept.end(),
                     [](const CategoryTotal& a, const CategoryTotal& b) { return a.totalBytes > b.totalBytes; });
    if (kept.size() > 5) kept.resize(5);
    std::vector<LedgerContent::Part> parts;
    for (const CategoryTotal& category : kept) {
        parts.push_back({std::string(rawValue(category.id)), title(category.id), formatByteCount(category.totalBytes),
                         static_cast<double>(category.totalBytes) / static_cast<double>(capacityBytes),
                         categoryTone(category.id)});
    }
    return parts;
}

std::optional<WidgetFanControl> fanControl(const FanFacts& fans) {
    switch (fans.daemon) {
        case FanDaemonState::unavailable:
        case FanDaemonState::notRegistered: return std::nullopt;
        case FanDaemonState::requiresApproval: return WidgetFanControl{WidgetFanControl::Kind::awaitingApproval, fans.mode};
        case FanDaemonState::enabled: break;
    }
    const bool controllable = std::any_of(fans.capabilities.begin(), fans.capabilities.end(),
                                          [](const FanCapability& fan) { return fan.controllable; });
    if (!controllable) return std::nullopt;
    return WidgetFanControl{fans.busy ? WidgetFanControl::Kind::busy : WidgetFanControl::Kind::live, fans.mode};
}

Result temperatureCard(const VitalsSnapshot& snapshot, const FanFacts& fans) {
    if (!snapshot.cpuTempC || !std::isfinite(*snapshot.cpuTempC)) return std::nullopt;
    const FanCapability* range = nullptr;
    for (const FanCapability& fan : fans.capabilities) {
        if (fan.controllable) {
            range = &fan;
            break;
        }
    }
    if (!range && !fans.capabilities.empty()) range = &fans.capabilities.front();
    StatBlockContent content;
    content.symbol = "thermometer.medium";
    content.title = "Temperature";
    content.hero = std::to_string(rounded(*snapshot.cpuTempC));
    content.heroUnit = "°C";
    if (snapshot.fanRPM && snapshot.fanCount >= 1) {
        content.stats.push_back({"fan", "Fan", std::to_string(*snapshot.fanRPM) + " rpm"});
    }
    if (range && snapshot.fanRPM && range->minRPM < range->maxRPM) {
        content.arc = std::clamp(static_cast<double>(*snapshot.fanRPM - range->minRPM) /
                                     static_cast<double>(range->maxRPM - range->minRPM),
                                 0.0, 1.0);
    }
    const bool anyControllable = std::any_of(fans.capabilities.begin(), fans.capabilities.end(),
                                             [](const FanCapability& fan) { return fan.controllable; });
    content.note = fanNote(snapshot.cpuSpeedLimit, snapshot.cpuThrottled, fans.daemon == FanDaemonState::requiresApproval,
                           anyControllable);
    content.fan = fanControl(fans);
    content.showsMark = content.fan.has_value();
    const bool throttled = snapshot.cpuThrottled || (snapshot.cpuSpeedLimit && *snapshot.cpuSpeedLimit < 100);
    return Built{readingOf(BentoWidget::temperature, throttled), WidgetContent(std::move(content))};
}

std::optional<std::string> accumulation(const std::vector<std::int64_t>& bytesRemoved) {
    std::int64_t total = 0;
    for (std::int64_t bytes : bytesRemoved) total += std::max<std::int64_t>(bytes, 0);
    if (total < 1) return std::nullopt;
    return formatByteCount(total) + " freed since you installed";
}

std::string unavailableLine(BentoWidget widget) {
    switch (widget) {
        case BentoWidget::battery: return "Couldn't read the battery just now";
        case BentoWidget::apps: return "Couldn't see which apps are open just now";
        case BentoWidget::downloads: return "Couldn't look in your Downloads folder just now";
        case BentoWidget::space: return "Couldn't read this drive just now";
        case BentoWidget::awake: return "Couldn't read what kept this computer awake";
        case BentoWidget::speed: return "Couldn't tell how this computer is running just now";
        case BentoWidget::devices: return "Couldn't reach your accessories just now";
        case BentoWidget::wifi: return "Couldn't read your Wi-Fi just now";
        case BentoWidget::browsers: return "Couldn't look at your browsers just now";
        case BentoWidget::network: return "Couldn't measure what this computer is sending just now";
        case BentoWidget::restart: return "Couldn't tell when this computer last restarted";
        case BentoWidget::iCloud: return "Couldn't reach your cloud storage just now";
        case BentoWidget::temperature: return "Couldn't read this computer's temperature just now";
        case BentoWidget::updates: return "Couldn't check for updates just now";
        case BentoWidget::bin: return "Couldn't look in the Trash just now";
        case BentoWidget::permissions: return "Couldn't check what Vantry is allowed to see";
        case BentoWidget::thisMac: return "Couldn't read this computer's details just now";
        case BentoWidget::backup: return "Couldn't read your backups just now";
    }
    return {};
}

const std::string& retryNote() {
    static const std::string note = "Vantry will try again on its own.";
    return note;
}

}  // namespace vantry::BentoReadings

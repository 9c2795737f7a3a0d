#include "apps/WaitingUpdates.h"

#include <set>

namespace vantry {

namespace {

constexpr std::string_view kDebianApp = "dpkg:";
constexpr std::string_view kAptPackage = "apt:";

}  // namespace

std::string WaitingUpdates::packageOf(const AppUpdate& update) {
    if (!update.id.starts_with(kDebianApp)) return {};
    return update.id.substr(kDebianApp.size());
}

WaitingUpdates WaitingUpdates::make(const std::vector<PendingUpdate>& system, std::vector<AppUpdate> apps,
                                    std::optional<Date> checkedAt, std::optional<Date> readAt) {
    WaitingUpdates waiting;
    std::set<std::string> listed;
    waiting.packageSizesKnown = true;
    for (const PendingUpdate& update : system) {
        if (!update.isSystemUpdate) {
            waiting.firmware.push_back(update);
            continue;
        }
        waiting.packages.push_back(update);
        if (update.identifier.starts_with(kAptPackage)) listed.insert(update.identifier.substr(kAptPackage.size()));
        if (update.sizeBytes && *update.sizeBytes > 0) waiting.packageBytes += *update.sizeBytes;
        else waiting.packageSizesKnown = false;
    }
    if (waiting.packages.empty()) waiting.packageSizesKnown = false;
    waiting.all = waiting.packages;
    waiting.all.insert(waiting.all.end(), waiting.firmware.begin(), waiting.firmware.end());
    for (const AppUpdate& update : apps) {
        const std::string package = packageOf(update);
        if (!package.empty() && listed.contains(package)) continue;
        waiting.all.push_back(PendingUpdate{update.name,
                                            update.latest.empty() ? std::nullopt : std::optional(update.latest),
                                            update.id, false, std::nullopt,
                                            update.current.empty() ? std::nullopt : std::optional(update.current)});
    }
    waiting.apps = std::move(apps);
    waiting.checkedAt = checkedAt;
    waiting.readAt = readAt;
    return waiting;
}

}  // namespace vantry

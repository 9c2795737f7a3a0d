#include "overview/OverviewQueries.h"

namespace vantry {

std::vector<InstalledApp> appsUnusedFor(const std::vector<InstalledApp>& apps, Date now, double seconds) {
    std::vector<InstalledApp> unused;
    for (const auto& app : apps) {
        if (app.lastUsed && std::chrono::duration<double>(now - *app.lastUsed).count() > seconds) unused.push_back(app);
    }
    return unused;
}

std::vector<BTMItem> enabledOpenAtLogin(const std::vector<BTMItem>& items) {
    std::vector<BTMItem> enabled;
    for (const auto& item : items) {
        if (item.section == BTMItem::Section::openAtLogin && item.enabled) enabled.push_back(item);
    }
    return enabled;
}

}  // namespace vantry

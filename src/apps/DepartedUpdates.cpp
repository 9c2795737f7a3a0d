#include "apps/DepartedUpdates.h"

#include "base/TextCase.h"

namespace vantry {

namespace {

std::set<std::string> idsOf(const InstalledApp& app) {
    std::set<std::string> ids;
    if (app.package && !app.package->empty()) {
        const std::string package = app.package->substr(0, app.package->find(':'));
        switch (app.owner) {
        case AppOwner::dpkg: ids.insert("dpkg:" + package); break;
        case AppOwner::flatpakUser: ids.insert("flatpak:user:" + *app.package); break;
        case AppOwner::flatpakSystem: ids.insert("flatpak:system:" + *app.package); break;
        default: break;
        }
    }
    return ids;
}

}  // namespace

std::set<std::string> updatesOfDeparted(const std::vector<AppUpdate>& updates, const std::vector<InstalledApp>& gone) {
    std::set<std::string> exact;
    std::set<std::string> identifiers;
    for (const auto& app : gone) {
        exact.merge(idsOf(app));
        if (app.bundleId && !app.bundleId->empty()) identifiers.insert(lowercased(*app.bundleId));
    }
    std::set<std::string> out;
    for (const auto& update : updates) {
        const auto colon = update.id.rfind(':');
        const bool byIdentifier =
            colon != std::string::npos && identifiers.contains(lowercased(update.id.substr(colon + 1)));
        if (exact.contains(update.id) || byIdentifier) out.insert(update.id);
    }
    return out;
}

}  // namespace vantry

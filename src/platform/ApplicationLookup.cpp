#include "platform/ApplicationLookup.h"

namespace vantry {

std::vector<std::string> applicationsForBundleID(std::string_view bundleID, const DesktopApplications& applications) {
    std::string id(bundleID);
    if (!id.ends_with(".desktop")) id += ".desktop";
    if (auto entry = applications.entry(id)) return {entry->path};
    return {};
}

std::optional<std::string> applicationURL(std::string_view bundleID, const DesktopApplications& applications) {
    if (bundleID.empty() || bundleID.find('.') == std::string_view::npos) return std::nullopt;
    auto found = applicationsForBundleID(bundleID, applications);
    if (found.empty()) return std::nullopt;
    return found.front();
}

}  // namespace vantry

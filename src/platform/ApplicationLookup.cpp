#include "platform/ApplicationLookup.h"

#include <algorithm>

namespace vantry {

std::vector<std::string> applicationsForBundleID(std::string_view bundleID, const DesktopApplications& applications) {
    std::string id(bundleID);
    if (!id.ends_with(".desktop")) id += ".desktop";
    if (auto entry = applications.entry(id)) return {entry->path};
    return {};
}

bool isDesktopIdentifier(std::string_view identifier) {
    if (identifier.empty() || identifier.front() == '.' || identifier.front() == '-') return false;
    return std::ranges::all_of(identifier, [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
               c == '.';
    });
}

std::optional<std::string> applicationURL(std::string_view bundleID, const DesktopApplications& applications) {
    if (!isDesktopIdentifier(bundleID)) return std::nullopt;
    auto found = applicationsForBundleID(bundleID, applications);
    if (found.empty()) return std::nullopt;
    return found.front();
}

}  // namespace vantry

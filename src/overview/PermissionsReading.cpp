#include "overview/PermissionsReading.h"

#include "base/CountWording.h"

#include <algorithm>
#include <set>
#include <utility>

namespace vantry {

namespace {

constexpr std::array<const char*, 6> kWordings{{
    "{count, plural, one {# app has full access} other {# apps have full access}}",
    "{count, plural, one {# app can record your screen} other {# apps can record your screen}}",
    "{count, plural, one {# app can control your computer} other {# apps can control your computer}}",
    "{count, plural, one {# app can read your typing} other {# apps can read your typing}}",
    "{count, plural, one {# app can use your microphone} other {# apps can use your microphone}}",
    "{count, plural, one {# app can use your camera} other {# apps can use your camera}}",
}};

}  // namespace

std::optional<PermissionGrantService> PermissionsReading::topService(const std::vector<PermissionGrant>& grants) {
    if (grants.empty()) return std::nullopt;
    auto top = std::min_element(grants.begin(), grants.end(), [](const auto& a, const auto& b) {
        return std::to_underlying(a.service) < std::to_underlying(b.service);
    });
    return top->service;
}

std::optional<std::string> PermissionsReading::headlineText(PermissionGrantService service, int count) {
    if (count < 1) return std::nullopt;
    return formatCountMessage(kWordings[static_cast<std::size_t>(service)], count);
}

std::vector<PermissionGrant> PermissionsReading::grantsHolding(PermissionGrantService service,
                                                               const std::vector<PermissionGrant>& grants) {
    std::vector<PermissionGrant> holding;
    std::set<std::string> seen;
    for (const auto& grant : grants) {
        if (grant.service != service) continue;
        const std::string& key = grant.bundlePath.empty() ? grant.appName : grant.bundlePath;
        if (seen.insert(key).second) holding.push_back(grant);
    }
    return holding;
}

std::optional<PermissionsReading> PermissionsReading::make(const std::vector<PermissionGrant>& grants,
                                                           bool holdsFullDiskAccess, int iconLimit) {
    if (!holdsFullDiskAccess) return std::nullopt;
    auto service = topService(grants);
    if (!service) return std::nullopt;
    const auto holding = grantsHolding(*service, grants);
    const int count = static_cast<int>(holding.size());
    auto headline = headlineText(*service, count);
    if (!headline) return std::nullopt;

    PermissionsReading reading{*service, count, std::move(*headline), "Review who has access", {}, std::nullopt};
    const auto limit = static_cast<std::size_t>(std::max(iconLimit, 0));
    for (const auto& grant : holding) {
        if (reading.iconPaths.size() == limit) break;
        if (!grant.bundlePath.empty()) reading.iconPaths.push_back(grant.bundlePath);
    }
    const int rest = count - static_cast<int>(reading.iconPaths.size());
    if (!reading.iconPaths.empty() && rest >= 1) reading.laneTrailing = "+" + std::to_string(rest);
    return reading;
}

}  // namespace vantry

#include "model/InstalledApp.h"

#include "platform/MainBundle.h"

#include <cmath>

namespace vantry {

InstalledApp::InstalledApp(std::string id, std::string name, std::string bundlePath,
                           std::optional<std::string> bundleId, std::string version, std::int64_t appBytes,
                           std::int64_t assocBytes, std::vector<std::string> assocPaths, std::optional<Date> lastUsed,
                           std::optional<Date> installDate, bool isSystem, bool isRunning, std::string developer,
                           bool isBroken, std::optional<std::string> caskToken)
    : id(std::move(id)),
      name(std::move(name)),
      bundlePath(std::move(bundlePath)),
      bundleId(std::move(bundleId)),
      version(std::move(version)),
      appBytes(appBytes),
      assocBytes(assocBytes),
      assocPaths(std::move(assocPaths)),
      lastUsed(lastUsed),
      installDate(installDate),
      isSystem(isSystem),
      isRunning(isRunning),
      developer(std::move(developer)),
      isBroken(isBroken),
      caskToken(std::move(caskToken)) {}

bool InstalledApp::isNotSelf() const { return bundleId != MainBundle::bundleIdentifier(); }

std::vector<std::string> InstalledApp::searchKeys() const { return {name, bundleId.value_or(""), developer}; }

std::string bundleVersionText(const PropertyValue::Dictionary& info) {
    for (const char* key : {"CFBundleShortVersionString", "CFBundleVersion"}) {
        auto found = info.find(key);
        if (found != info.end() && found->second.isString()) return *found->second.asString();
    }
    return "—";
}

std::string relativeAgeText(const std::optional<Date>& date, Date now) {
    if (!date) return "unknown";
    // Each side in seconds first: the distant past and now are further apart
    // than a nanosecond difference can hold.
    using Seconds = std::chrono::duration<double>;
    double seconds = Seconds(now.time_since_epoch()).count() - Seconds(date->time_since_epoch()).count();
    auto days = static_cast<long long>(std::trunc(seconds / 86400.0));
    if (days < 1) return "today";
    if (days == 1) return "yesterday";
    if (days < 30) return std::to_string(days) + "d ago";
    if (days < 365) return std::to_string(days / 30) + "mo ago";
    return std::to_string(days / 365) + "y ago";
}

}  // namespace vantry

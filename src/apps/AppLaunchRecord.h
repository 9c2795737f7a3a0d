#pragma once

#include "apps/AppLastUse.h"
#include "base/Dates.h"
#include "base/HashCombine.h"
#include "platform/DesktopApplications.h"

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace vantry {

// What the metadata index knows of one app bundle: its identifier, when it
// was last used and how often. On Linux the identifier comes from the
// bundle's Info.plist, the last use from its executable's access time, and
// no use count is kept.
struct AppLaunchRecord {
    std::string bundleID;  // "" when the index has none
    std::string bundlePath;
    std::optional<Date> lastUsed;
    std::int64_t useCount = 0;

    friend bool operator==(const AppLaunchRecord&, const AppLaunchRecord&) = default;

    // Nothing when there is no item at the path. Its last use as `lastUse`
    // answers it for the bundle's executable; none given: this computer's.
    static std::optional<AppLaunchRecord> fromBundle(const std::string& bundlePath,
                                                     const AppLastUse* lastUse = nullptr);
};

// "/Applications", "/Applications/Utilities", ~/Applications and
// "/System/Applications", the system ones through the system root.
std::vector<std::string> applicationFolders();

using AppUsageIndex = std::unordered_map<std::string, AppLaunchRecord>;

// Bundle identifier (as the index gives it, never "") -> the record of the
// bundle last used, from the ".app" entries directly in each folder; on a
// tie the first met stays. With `desktop`, the shown desktop applications
// join under their desktop ids (without ".desktop"), their last use as
// `lastUse` answers it for the id and the program their Exec= starts (found
// on `searchPath`); none given: this computer's.
AppUsageIndex appUsageIndex(const std::vector<std::string>& folders, const DesktopApplications* desktop = nullptr,
                            const std::string& searchPath = {}, const AppLastUse* lastUse = nullptr);

}  // namespace vantry

template <>
struct std::hash<vantry::AppLaunchRecord> {
    std::size_t operator()(const vantry::AppLaunchRecord& record) const {
        std::size_t seed = std::hash<std::string>{}(record.bundleID);
        vantry::hashInto(seed, record.bundlePath);
        vantry::hashInto(seed, record.lastUsed.value_or(vantry::Date{}));
        vantry::hashInto(seed, record.useCount);
        return seed;
    }
};

#pragma once

#include "base/RawEnum.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace vantry {

// A kind of privacy grant another app can hold, most powerful first.
enum class PermissionGrantService { fullDisk, screenRecording, accessibility, inputMonitoring, microphone, camera };

template <>
struct RawNames<PermissionGrantService> {
    static constexpr std::array names{"fullDisk",        "screenRecording", "accessibility",
                                      "inputMonitoring", "microphone",      "camera"};
};

// One app holding one grant. An empty bundle path leaves the app's name to
// tell it apart.
struct PermissionGrant {
    std::string appName;
    std::string bundlePath;
    PermissionGrantService service;

    friend bool operator==(const PermissionGrant&, const PermissionGrant&) = default;
};

// The overview's reading of which apps hold the most powerful grant: the
// grant, how many apps hold it, a headline, a footnote, the first apps'
// bundle paths for their icons and "+N" for the rest.
struct PermissionsReading {
    PermissionGrantService service;
    int appCount = 0;
    std::string headline;
    std::string foot;
    std::vector<std::string> iconPaths;
    std::optional<std::string> laneTrailing;

    friend bool operator==(const PermissionsReading&, const PermissionsReading&) = default;

    // The most powerful grant in the list; nothing for an empty list.
    static std::optional<PermissionGrantService> topService(const std::vector<PermissionGrant>& grants);
    // "1 app has full access", "3 apps have full access"...; nothing below 1.
    static std::optional<std::string> headlineText(PermissionGrantService service, int count);
    // The grants of that kind, one per app (bundle path, else name), in list order.
    static std::vector<PermissionGrant> grantsHolding(PermissionGrantService service,
                                                      const std::vector<PermissionGrant>& grants);
    // Nothing unless the app itself holds Full Disk Access and the list holds
    // a grant; `iconLimit` caps the icons (a negative limit as 0).
    static std::optional<PermissionsReading> make(const std::vector<PermissionGrant>& grants, bool holdsFullDiskAccess,
                                                  int iconLimit);
};

}  // namespace vantry

#pragma once

#include "processes/AppUsageGathering.h"
#include "processes/ProcessSnapshot.h"

#include <optional>
#include <string>

namespace vantry {

// The app a process counts for: the outermost plain ".app" on its executable
// path, else the desktop application `desktopApp` names for it (decision 13).
std::optional<ProcessApp> owningApp(const TrackedProcess& process, const ProcessAppLookup& desktopApp);

// An app's place among every app of a scan: 1 for the one that takes the
// most, one more than the number of apps that take strictly more (equal
// sums share a place), of `total` apps.
struct AppStanding {
    int position = 1;
    int total = 0;

    // By summed resident memory, or by summed processor share, over every
    // process of the snapshot grouped by `owningApp`. Nothing without a
    // snapshot, with fewer than two apps, or when the app is not among them.
    static std::optional<AppStanding> byMemory(const std::string& bundlePath, const std::optional<ProcessSnapshot>& snapshot,
                                               const ProcessAppLookup& desktopApp = {});
    static std::optional<AppStanding> byProcessor(const std::string& bundlePath,
                                                  const std::optional<ProcessSnapshot>& snapshot,
                                                  const ProcessAppLookup& desktopApp = {});
    friend bool operator==(const AppStanding&, const AppStanding&) = default;
};

}  // namespace vantry

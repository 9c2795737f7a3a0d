#pragma once

#include "platform/DesktopApplications.h"
#include "platform/ProcessTable.h"
#include "processes/AppUsage.h"
#include "processes/TrackedProcess.h"

#include <unistd.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vantry {

// The app a process belongs to when no application bundle encloses its
// executable (on Linux the desktop application it was started as).
struct ProcessApp {
    std::string bundlePath;
    std::string name;
    friend bool operator==(const ProcessApp&, const ProcessApp&) = default;
};
using ProcessAppLookup = std::function<std::optional<ProcessApp>(const TrackedProcess&)>;

// The apps behind a process list, ranked by the memory their processes use
// together, heaviest first, at most `limit` of them. A process belongs to the
// ".app" bundle its executable lies in (the outermost), else to the app
// `desktopApp` names for it, else it is left out; so are this app's own
// process and processes using no memory. Each app's `pid` is its heaviest
// process (the later one on a tie) and every pid keeps the start time the
// scan read with it.
std::vector<AppUsage> topAppsByFootprint(const std::vector<TrackedProcess>& processes, std::size_t limit,
                                         const ProcessAppLookup& desktopApp = {},
                                         std::int32_t ownPid = static_cast<std::int32_t>(::getpid()));

// The desktop application a process was started as, by DesktopAppMatcher's
// rule (its app scope, else the shown entry whose Exec= starts its
// executable, found on `searchPath`). The entry file stands for the bundle
// and its Name= for the name. The scope is asked only while the pid still
// belongs to the process the scan saw.
ProcessAppLookup desktopAppLookup(const ProcessTable& table, const DesktopApplications& applications,
                                  const std::string& searchPath);

}  // namespace vantry

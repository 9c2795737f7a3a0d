#pragma once

#include "processes/AppUsageGathering.h"
#include "processes/ProcessSnapshot.h"

#include <cstdint>
#include <functional>
#include <chrono>
#include <optional>
#include <string>

namespace vantry {

class PreferenceDomain;
class ProcessState;

// Keeps ProcessState.activation current and stored: loaded once at start,
// then stamped each time another app comes to the front. Main thread.
class AppActivationTracker {
public:
    AppActivationTracker(ProcessState& state, PreferenceDomain& defaults,
                         std::function<std::chrono::system_clock::time_point()> clock = {});

    // Loads the stored log into the state; `frontmost`, when known, is noted.
    void start(const std::optional<std::string>& frontmost = std::nullopt);
    // The app already in front again writes nothing.
    void noteFrontmost(const std::string& bundlePath);
    // The app in front, or none (a window that is no app's, the bare desktop):
    // the one that held the front is stamped when it loses it either way.
    void noteFront(const std::optional<std::string>& bundlePath);

    // The app a pid runs as: the bundle owning its executable, else the
    // desktop application the lookup names; nothing for a pid the scan
    // did not see.
    static std::optional<std::string> appOfPid(const ProcessSnapshot& snapshot, std::int32_t pid,
                                               const ProcessAppLookup& desktopApp);

private:
    ProcessState& state_;
    PreferenceDomain& defaults_;
    std::function<std::chrono::system_clock::time_point()> clock_;
};

}  // namespace vantry

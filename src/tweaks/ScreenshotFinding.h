#pragma once

#include "base/RawEnum.h"
#include "tweaks/FindingSeverity.h"
#include "tweaks/ScreenshotConfiguration.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace vantry {

// A test write slower than this raises the slow-writes finding.
inline constexpr double kSlowWriteMilliseconds = 250.0;

enum class ScreenshotFindingKind { syncedDestination, slowWrites, crowdedDestination, windowShadows, thumbnailDisabled };

template <>
struct RawNames<ScreenshotFindingKind> {
    static constexpr std::array names{"syncedDestination", "slowWrites", "crowdedDestination", "windowShadows",
                                      "thumbnailDisabled"};
};

// What the findings are judged on. `writeMilliseconds` and `itemCount` are
// absent when not measured. `shadowSettingExists` is false where the desktop
// keeps no window-shadow setting: a setting that does not exist raises nothing.
struct ScreenshotFindingInput {
    ScreenshotConfiguration configuration;
    bool isUbiquitous = false;
    std::optional<double> writeMilliseconds;
    std::optional<long long> itemCount;
    bool shadowSettingExists = false;
};

// One reason taking screenshots may be slow or clumsy here, with the
// sentence shown to the user. Identified by its kind.
struct ScreenshotFinding {
    ScreenshotFindingKind kind = ScreenshotFindingKind::windowShadows;
    FindingSeverity severity = FindingSeverity::info;
    std::string evidence;

    // A synced capture folder, writes over 250 ms, 301 items or more, window
    // shadows left on, the floating preview switched off: most severe first,
    // equal severities in that order.
    static std::vector<ScreenshotFinding> diagnose(const ScreenshotFindingInput& input);

    friend bool operator==(const ScreenshotFinding&, const ScreenshotFinding&) = default;
};

// "9.9 ms" below 10 ms, whole milliseconds from there ("313 ms").
std::string formatMilliseconds(double milliseconds);

}  // namespace vantry

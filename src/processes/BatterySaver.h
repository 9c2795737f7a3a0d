#pragma once

#include "processes/ProcessSnapshot.h"
#include "processes/TrackedProcess.h"
#include "system/BatteryInfo.h"

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace vantry {

// The logic behind the Battery Saver sheet: which of the user's processes
// count as battery users, in which order, and how the figures are worded.
// Pure: no state, no side effects.
namespace BatterySaver {

// CPU percent plus 0.04 x wakeups per second (25 wakeups weigh as one percent
// of CPU); CPU percent alone where the wakeups are not known, as on Linux,
// so a busy process still ranks and shows a figure.
double drainScore(const TrackedProcess& process);

// Every paused process (pid in `paused`), then the ten highest-scoring others,
// each part by score, highest first, equal scores in scan order. Only the
// user's own processes from pid 2 on, spawned by anything but a daemon or a
// tool, are listed.
std::vector<TrackedProcess> batteryUsers(const std::optional<ProcessSnapshot>& snapshot,
                                         const std::set<std::int32_t>& paused, std::uint32_t userID);

// The score without decimals.
std::string drainScoreText(const TrackedProcess& process);
// The kit's named colour of the figure: "red-text" from 100, "amber-text-2"
// from 40, else "ink-muted".
std::string_view drainScoreColour(const TrackedProcess& process);

// The battery strip: "87%", "45m"/"2:05"/"Full", "to full"/"left", "7.4 W";
// "—" where there is no battery or no figure.
std::string chargeText(const std::optional<BatteryInfo>& battery);
std::string timeLeftText(const std::optional<BatteryInfo>& battery);
std::string timeLeftLabel(const std::optional<BatteryInfo>& battery);
std::string drawText(const std::optional<BatteryInfo>& battery);

inline constexpr std::string_view kNoFigure = "—";
inline constexpr std::size_t kUnpausedRows = 10;

}  // namespace BatterySaver

}  // namespace vantry

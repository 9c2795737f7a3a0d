/*
 * Turns a process snapshot and a battery reading into the rows and wording of a sheet. The same
 * score drives the row order, the printed figure and its colour. A missing snapshot gives no rows,
 * while a missing battery still gives text.
 */
#include "processes/BatterySaver.h"

#include "processes/ProcessRanking.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace vantry::BatterySaver {

double drainScore(const TrackedProcess& process) { return ProcessRanking::energyScore(process); }

std::vector<TrackedProcess> batteryUsers(const std::optional<ProcessSnapshot>& snapshot,
                                         const std::set<std::int32_t>& paused, std::uint32_t userID) {
    if (!snapshot) return {};
    std::vector<TrackedProcess> eligible;
    for (const auto& process : snapshot->processes()) {
        if (isUserPausable(process, userID)) eligible.push_back(process);
    }
    // Sorting before the split lets both parts inherit the order; a stable sort keeps scan order
    // on equal scores.
    std::stable_sort(eligible.begin(), eligible.end(), [](const TrackedProcess& a, const TrackedProcess& b) {
        return drainScore(a) > drainScore(b);
    });
    std::vector<TrackedProcess> rows;
    std::vector<TrackedProcess> others;
    for (auto& process : eligible) {
        if (paused.contains(process.pid)) rows.push_back(std::move(process));
        else others.push_back(std::move(process));
    }
    // The cap applies to the unpaused part alone: 3 paused and 14 others give 13 rows.
    if (others.size() > kUnpausedRows) others.resize(kUnpausedRows);
    rows.insert(rows.end(), std::make_move_iterator(others.begin()), std::make_move_iterator(others.end()));
    return rows;
}

std::string drainScoreText(const TrackedProcess& process) { return fmt::format("{:.0f}", drainScore(process)); }

// The bands test the unrounded score, so 99.6 prints as "100" and is still amber.
std::string_view drainScoreColour(const TrackedProcess& process) {
    const double score = drainScore(process);
    if (score >= 100) return "red-text";
    if (score >= 40) return "amber-text-2";
    return "ink-muted";
}

std::string chargeText(const std::optional<BatteryInfo>& battery) {
    if (!battery) return std::string(kNoFigure);
    return fmt::format("{}%", std::lround(battery->percent));
}

std::string timeLeftText(const std::optional<BatteryInfo>& battery) {
    if (!battery) return std::string(kNoFigure);
    // A known time takes precedence over isCharged. 125 minutes gives "2:05", and 60 gives "1:00".
    if (auto minutes = battery->timeRemainingMin) {
        if (*minutes < 60) return fmt::format("{}m", *minutes);
        return fmt::format("{}:{:02d}", *minutes / 60, *minutes % 60);
    }
    return battery->isCharged ? "Full" : std::string(kNoFigure);
}

std::string timeLeftLabel(const std::optional<BatteryInfo>& battery) {
    return battery && battery->charging ? "to full" : "left";
}

std::string drawText(const std::optional<BatteryInfo>& battery) {
    // This tests presence, not value: a reading of 0 shows as "0.0 W".
    if (!battery || !battery->powerW) return std::string(kNoFigure);
    return fmt::format("{:.1f} W", *battery->powerW);
}

}  // namespace vantry::BatterySaver

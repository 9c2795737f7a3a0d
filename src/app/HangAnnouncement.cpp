#include "app/HangAnnouncement.h"

#include <chrono>
#include <cmath>

namespace vantry {

std::optional<HangAnnouncement> hangAnnouncement(const HangReport& report, const HangThresholds& thresholds) {
    const auto stall = std::chrono::nanoseconds(static_cast<std::int64_t>(report.stallNanos));
    if (report.pressure.explainsStall(stall, thresholds.severeNanos)) return std::nullopt;
    const bool fatal = report.outcome == HangReport::Outcome::fatal;
    if (!fatal && report.stallNanos < thresholds.reportableNanos) return std::nullopt;
    HangAnnouncement announcement;
    announcement.logLine = std::string("announcing a ") + (fatal ? "fatal" : "recovered") + " hang of " +
                           std::to_string(report.stallNanos / 1'000'000) + "ms";
    if (fatal) {
        announcement.toast = "Vantry stopped responding the last time you used it";
        announcement.icon = "exclamationmark.triangle";
    } else {
        const long long seconds = std::llround(static_cast<double>(report.stallNanos) / 1e9);
        announcement.toast = "Vantry stopped responding for " + std::to_string(seconds) + "s, then recovered";
        announcement.icon = "clock.badge.exclamationmark";
    }
    return announcement;
}

}  // namespace vantry

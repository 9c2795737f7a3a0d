#include "processes/ScanDurationEstimate.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace vantry {

namespace {

// Longest first, each to the least-loaded lane (the lowest-numbered on ties);
// the result is the largest lane load, nothing when it is not above 0.
std::optional<double> pack(std::vector<double> lanes, std::vector<double> durations) {
    std::stable_sort(durations.begin(), durations.end(), std::greater<>());
    for (double duration : durations) {
        auto lightest = std::min_element(lanes.begin(), lanes.end());
        *lightest += duration;
    }
    double largest = lanes.empty() ? 0 : *std::max_element(lanes.begin(), lanes.end());
    if (!(largest > 0)) return std::nullopt;
    return largest;
}

std::int64_t roundHalfAway(double value) {
    double rounded = std::round(value);  // halves away from zero
    if (rounded >= static_cast<double>(std::numeric_limits<std::int64_t>::max())) {
        return std::numeric_limits<std::int64_t>::max();
    }
    return static_cast<std::int64_t>(rounded);
}

}  // namespace

std::optional<double> ScanDurationEstimate::totalSeconds(const std::vector<CleanTarget>& targets, int lanes) const {
    if (lanes < 1 || targets.empty()) return std::nullopt;
    std::vector<double> durations;
    for (CleanTarget target : targets) {
        if (auto found = recorded.find(target); found != recorded.end()) durations.push_back(found->second);
    }
    if (durations.empty() || durations.size() * 2 < targets.size()) return std::nullopt;
    return pack(std::vector<double>(static_cast<std::size_t>(lanes), 0.0), std::move(durations));
}

std::optional<double> ScanDurationEstimate::remainingSeconds(const std::vector<RunningTarget>& running,
                                                             const std::vector<CleanTarget>& pending) const {
    if (running.empty()) return pending.empty() ? std::optional<double>(0.0) : std::nullopt;
    std::size_t known = 0;
    for (const auto& run : running) {
        if (!recorded.contains(run.target)) return std::nullopt;
        ++known;
    }
    for (CleanTarget target : pending) {
        if (recorded.contains(target)) ++known;
    }
    if (known * 2 < running.size() + pending.size()) return std::nullopt;

    std::vector<double> lanes;
    for (const auto& run : running) {
        double left = recorded.at(run.target) - run.elapsed;
        lanes.push_back(left > 0 ? left : 0.0);  // a NaN counts as 0 too
    }
    std::vector<double> durations;
    for (CleanTarget target : pending) {
        if (auto found = recorded.find(target); found != recorded.end()) durations.push_back(found->second);
    }
    return pack(std::move(lanes), std::move(durations));
}

std::string LocalizableText::english() const {
    if (!argument) return key;
    std::string text = key;
    if (auto at = text.find("%lld"); at != std::string::npos) text.replace(at, 4, std::to_string(*argument));
    return text;
}

std::optional<LocalizableText> ScanDurationWording::remainingText(std::optional<double> seconds) {
    if (!seconds || !std::isfinite(*seconds)) return std::nullopt;
    if (*seconds < 8) return LocalizableText{"Nearly done", std::nullopt};
    if (*seconds < 90) return LocalizableText{"About %lld seconds left", roundHalfAway(*seconds / 5) * 5};
    return LocalizableText{"About %lld minutes left", roundHalfAway(*seconds / 60)};
}

}  // namespace vantry

/*
 * Predicts how long a clean scan takes from earlier scans, and turns the prediction into a
 * progress fraction and a short text. `record` writes each scan's durations as JSON under one
 * preference key, `loadHistory` reads them back, and `fromHistory` reduces them to one median per
 * target. `total` and `remaining` hand those medians to `pack`, which simulates the parallel
 * lanes. An estimate with too little data behind it is absent rather than guessed, and the ratchet
 * and the wording both accept an absent time.
 */
#include "processes/ScanDurationEstimate.h"

#include "platform/Log.h"
#include "platform/PreferenceDomain.h"

#include <nlohmann/json.hpp>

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
        // There must be at least one lane here, since the result is dereferenced; `total` rejects
        // fewer than one and `remaining` returns early when nothing runs. With lanes {0, 0} and
        // durations 3, 5, 4, the loads become 5 and 4, then 5 and 7, so the answer is 7.
        auto lightest = std::min_element(lanes.begin(), lanes.end());
        *lightest += duration;
    }
    double largest = lanes.empty() ? 0 : *std::max_element(lanes.begin(), lanes.end());
    if (!(largest > 0)) return std::nullopt;
    return largest;
}

std::int64_t roundHalfAway(double value) {
    double rounded = std::round(value);  // halves away from zero
    // As a double the maximum rounds up to 2^63, so `>=` catches each value too large for the cast
    // below, which would be undefined. NaN and infinity are turned away by the caller.
    if (rounded >= static_cast<double>(std::numeric_limits<std::int64_t>::max())) {
        return std::numeric_limits<std::int64_t>::max();
    }
    return static_cast<std::int64_t>(rounded);
}

bool usable(double seconds) { return std::isfinite(seconds) && seconds >= 0; }

const Log& cleanLog() {
    static const Log log("clean");
    return log;
}

}  // namespace

ScanDurationEstimate::ScanDurationEstimate(const Durations& durations) {
    for (const auto& [target, seconds] : durations) {
        if (usable(seconds)) recorded_.emplace(target, seconds);
    }
}

double ScanDurationEstimate::sanitized(double seconds) { return usable(seconds) ? seconds : 0.0; }

void ScanDurationEstimate::record(const Durations& durations, PreferenceDomain& defaults) {
    // The constructor does the filtering. It matters for storage too: JSON has no non-finite
    // numbers, so one would be dumped as null and `loadHistory` would then reject the entire
    // history.
    const Durations kept = ScanDurationEstimate(durations).recorded();
    if (kept.empty()) return;
    auto history = loadHistory(defaults);
    history.push_back(kept);
    // The oldest scans sit at the front, so those go first.
    if (history.size() > kKeptScans) history.erase(history.begin(), history.end() - kKeptScans);

    std::string text;
    try {
        nlohmann::json scans = nlohmann::json::array();
        for (const auto& scan : history) {
            nlohmann::json object = nlohmann::json::object();
            for (const auto& [target, seconds] : scan) object[std::string(rawValue(target))] = seconds;
            scans.push_back(std::move(object));
        }
        text = scans.dump();
    } catch (const nlohmann::json::exception& error) {
        cleanLog().error("scan durations failed to encode: {}", pub(error.what()));
        return;
    }
    defaults.set(kHistoryKey, PropertyValue(PropertyValue::Data(text.begin(), text.end())));
}

std::vector<ScanDurationEstimate::Durations> ScanDurationEstimate::loadHistory(const PreferenceDomain& defaults) {
    auto stored = defaults.object(kHistoryKey);
    if (!stored || !stored->isData()) return {};
    const auto& data = *stored->asData();
    // With exceptions switched off, malformed input comes back as a discarded value, which is
    // checked before anything else.
    const auto json = nlohmann::json::parse(data.begin(), data.end(), nullptr, false);
    auto undecodable = [](std::string_view why) {
        cleanLog().error("scan durations failed to decode: {}", pub(why));
        return std::vector<Durations>{};
    };
    if (json.is_discarded()) return undecodable("the data is not JSON");
    if (!json.is_array()) return undecodable("the data is not an array");
    std::vector<Durations> history;
    for (const auto& scan : json) {
        if (!scan.is_object()) return undecodable("a scan is not an object");
        Durations durations;
        for (const auto& [key, value] : scan.items()) {
            // A value of the wrong type discards the whole history, while an unknown target or a
            // negative number below costs only that entry.
            if (!value.is_number()) return undecodable("a duration is not a number");
            auto target = enumFromRaw<CleanTarget>(key);
            const double seconds = value.get<double>();
            if (target && usable(seconds)) durations.emplace(*target, seconds);
        }
        history.push_back(std::move(durations));
    }
    return history;
}

ScanDurationEstimate ScanDurationEstimate::fromHistory(const std::vector<Durations>& history) {
    std::map<CleanTarget, std::vector<double>> gathered;
    for (const auto& scan : history) {
        for (const auto& [target, seconds] : scan) gathered[target].push_back(seconds);
    }
    Durations medians;
    // Sorting makes the middle element the median; an even count averages the two middle ones, so
    // {9, 2, 4} gives 4 and {2, 4} gives 3.
    for (auto& [target, durations] : gathered) {
        std::ranges::sort(durations);
        const std::size_t middle = durations.size() / 2;
        medians[target] = durations.size() % 2 == 1 ? durations[middle]
                                                     : (durations[middle - 1] + durations[middle]) / 2;
    }
    return ScanDurationEstimate(medians);
}

std::optional<double> ScanDurationEstimate::total(const std::vector<CleanTarget>& targets, int lanes) const {
    if (lanes < 1 || targets.empty()) return std::nullopt;
    std::vector<double> durations;
    for (CleanTarget target : targets) {
        if (auto found = recorded_.find(target); found != recorded_.end()) durations.push_back(found->second);
    }
    // Doubling the count avoids the rounding of an integer half: 1 known of 3 fails (2 < 3), 2 of
    // 4 passes. Targets without a record add no time to the total.
    if (durations.empty() || durations.size() * 2 < targets.size()) return std::nullopt;
    return pack(std::vector<double>(static_cast<std::size_t>(lanes), 0.0), std::move(durations));
}

std::optional<double> ScanDurationEstimate::remaining(const std::vector<RunningTarget>& running,
                                                      const std::vector<CleanTarget>& waiting) const {
    // Lanes come from the running targets, so with none running but some waiting there is nothing
    // to pack into.
    if (running.empty()) return waiting.empty() ? std::optional<double>(0.0) : std::nullopt;
    std::size_t known = 0;
    for (const auto& run : running) {
        if (!recorded_.contains(run.target)) return std::nullopt;
        ++known;
    }
    for (CleanTarget target : waiting) {
        if (recorded_.contains(target)) ++known;
    }
    if (known * 2 < running.size() + waiting.size()) return std::nullopt;

    std::vector<double> lanes;
    for (const auto& run : running) {
        // Each lane starts with what its current target still needs: 20 s recorded and 12 s
        // elapsed leave 8, and an overdue target leaves 0. The check above guarantees that `at`
        // finds a record.
        double left = recorded_.at(run.target) - run.elapsed;
        lanes.push_back(left > 0 ? left : 0.0);  // a NaN counts as 0 too
    }
    std::vector<double> durations;
    for (CleanTarget target : waiting) {
        if (auto found = recorded_.find(target); found != recorded_.end()) durations.push_back(found->second);
    }
    return pack(std::move(lanes), std::move(durations));
}

std::string LocalizableText::english() const {
    if (!argument) return key;
    std::string text = key;
    // Only the first placeholder is replaced; 4 is its length.
    if (auto at = text.find("%lld"); at != std::string::npos) text.replace(at, 4, std::to_string(*argument));
    return text;
}

double ScanFractionRatchet::fraction(std::optional<double> remaining, std::optional<double> expected, double elapsed,
                                     double fallback) {
    const double spent = elapsed > 0 ? elapsed : 0.0;
    double value = fallback;
    if (std::isfinite(elapsed)) {
        // -1 marks an unknown remaining time, while a negative one counts as 0.
        const double left = remaining && std::isfinite(*remaining) ? std::max(*remaining, 0.0) : -1.0;
        // The sum must be above 0 to avoid dividing 0 by 0. With 30 s spent and 10 s left the
        // fraction is 0.75.
        if (left >= 0 && spent + left > 0) {
            value = spent / (spent + left);
        } else if (expected && std::isfinite(*expected) && *expected > 0) {
            value = spent / *expected;
        }
    }
    if (!std::isfinite(value) || value <= 0) return 0;
    return value > 1 ? 1 : value;
}

void ScanFractionRatchet::advance(std::optional<double> remaining, std::optional<double> expected, bool finished,
                                  double elapsed, double fallback) {
    // Only `finished` gets past the ceiling. When a new estimate is longer and the fraction drops,
    // the maximum below holds the earlier value.
    const double value = finished ? 1.0 : std::min(fraction(remaining, expected, elapsed, fallback), ceiling);
    highest = std::max(highest, value);
}

std::optional<LocalizableText> ScanDurationWording::text(std::optional<double> seconds) {
    if (!seconds || !std::isfinite(*seconds)) return std::nullopt;
    // Negative times land here as well.
    if (*seconds < 8) return LocalizableText{"Nearly done", std::nullopt};
    // Rounds to the nearest multiple of 5: 43 / 5 is 8.6, which becomes 9 and then 45.
    if (*seconds < 90) return LocalizableText{"About %lld seconds left", roundHalfAway(*seconds / 5) * 5};
    // The smallest input, 90 s, is 1.5 minutes and rounds to 2, so the plural always fits.
    return LocalizableText{"About %lld minutes left", roundHalfAway(*seconds / 60)};
}

}  // namespace vantry

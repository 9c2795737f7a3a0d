#include "monitoring/HealthScore.h"

#include "base/TextCase.h"
#include "ui/ValueFormatting.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace vantry {

namespace {

constexpr double kShownTerm = 0.5;

bool isAppleSilicon(std::string_view chip) { return lowercased(chip).find("apple") != std::string::npos; }

// Rounds halves away from zero; a value that is not a number counts as 0.
long roundedAway(double value) {
    if (!std::isfinite(value)) return 0;
    return std::lround(value);
}

}  // namespace

HealthBand healthBand(long raw) {
    if (raw > 99) return HealthBand::excellent;
    if (raw < 0) return HealthBand::poor;
    if (raw >= 85) return HealthBand::excellent;
    if (raw >= 65) return HealthBand::good;
    if (raw >= 45) return HealthBand::fair;
    return HealthBand::poor;
}

double throttlePointC(std::string_view chip) { return isAppleSilicon(chip) ? 105 : 100; }

ThermalLevel thermalLevel(std::optional<double> celsius, std::string_view chip) {
    if (!celsius) return ThermalLevel::unknown;
    const double tooHot = throttlePointC(chip);
    const double hot = isAppleSilicon(chip) ? 90 : 80;
    if (*celsius >= tooHot) return ThermalLevel::tooHot;
    if (*celsius >= hot) return ThermalLevel::hot;
    return ThermalLevel::normal;
}

namespace {

// The sample's penalty terms, each with the words that explain it only
// when `worded`: a score wanted for its number alone formats nothing.
std::vector<HealthTerm> healthTerms(const VitalsSnapshot& sample, bool worded) {
    std::vector<HealthTerm> terms;
    terms.reserve(5);
    auto words = [worded](auto&& make) { return worded ? std::string(make()) : std::string(); };

    terms.push_back({HealthPenalty::memoryPressure, sample.memPressurePct / 100.0 * 35,
                     words([&] { return std::to_string(sample.memPressurePct) + "%"; })});

    if (sample.load1 && sample.coresLogical >= 1) {
        const double ratio = *sample.load1 / static_cast<double>(sample.coresLogical);
        terms.push_back({HealthPenalty::cpuLoad, std::min(ratio, 1.0) * 25,
                         words([&] { return fmt::format("{:.1f} load", *sample.load1); })});
    }

    const double divisor = sample.ramGB > 0 ? std::max(sample.ramGB * 0.5, 4.0) : 8.0;
    terms.push_back({HealthPenalty::swapping, std::min(sample.swapGB / divisor, 1.0) * 15,
                     words([&] { return formatSizeGB(sample.swapGB) + " swap"; })});

    // No upper clamp: a full disk gives exactly 15.
    terms.push_back({HealthPenalty::diskAlmostFull, std::max((sample.diskUsedPct - 75) / 25, 0.0) * 15,
                     words([&] { return std::to_string(roundedAway(sample.diskUsedPct)) + "% used"; })});

    if (sample.cpuTempC) {
        const double t = *sample.cpuTempC;
        const double x = isAppleSilicon(sample.chip) ? (t - 90) / 15 : (t - 80) / 20;
        terms.push_back({HealthPenalty::runningHot, x >= 1 ? 10.0 : std::max(x, 0.0) * 10,
                         words([&] { return formatTemperature(sample.cpuTempC); })});
    }
    return terms;
}

// 100 less the penalties, whole, before clamping.
long rawScore(const std::vector<HealthTerm>& terms) {
    double sum = 0;
    for (const auto& term : terms) sum += term.penalty;
    return roundedAway(100 - sum);
}

}  // namespace

int HealthScore::valueOf(const VitalsSnapshot& sample) {
    return static_cast<int>(std::clamp(rawScore(healthTerms(sample, false)), 0L, 100L));
}

HealthScore HealthScore::compute(const VitalsSnapshot& sample) {
    std::vector<HealthTerm> terms = healthTerms(sample, true);
    const long raw = rawScore(terms);

    HealthScore score;
    score.value = static_cast<int>(std::clamp(raw, 0L, 100L));
    score.band = healthBand(raw);
    auto dominant = dominantCause(terms);
    score.descriptor = dominant ? std::string(healthPenaltyTitle(*dominant)) : std::string("All clear");
    for (auto& term : terms) {
        if (term.penalty >= kShownTerm) score.breakdown.push_back(std::move(term));
    }
    std::stable_sort(score.breakdown.begin(), score.breakdown.end(),
                     [](const HealthTerm& a, const HealthTerm& b) { return a.penalty > b.penalty; });
    return score;
}

}  // namespace vantry

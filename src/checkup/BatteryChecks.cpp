#include "checkup/BatteryChecks.h"

#include <algorithm>
#include <cmath>

namespace vantry {

namespace {

using Kind = Reading::ValueKind;

const ActionVerb& batterySettings() {
    static const ActionVerb verb = ActionVerb::settings(SettingsPane::battery, "Open Battery settings");
    return verb;
}

}  // namespace

ProbeResult BatteryHealthCheck::probe(const ProbeContext& context) const {
    auto battery = battery_();
    // The power-supply class names no design capacity (or 0): nothing to judge by.
    if (!battery) return std::unexpected(ProbeError::toolMissing("the battery's design capacity"));
    auto ofNew = healthFraction(*battery);
    if (!ofNew) return std::unexpected(ProbeError::toolMissing("the battery's full and design capacities"));
    double fraction = *ofNew;
    // Never shown lower than the best reading of the last 90 days.
    const Date cutOff = context.now - std::chrono::seconds(7'776'000);
    for (const auto& entry : context.history)
        if (entry.ranAt >= cutOff && entry.batteryHealthFraction) fraction = std::max(fraction, *entry.batteryHealthFraction);
    const long percent = std::lround(fraction * 100.0);
    const std::string value = std::to_string(percent) + "% of new";
    if (fraction >= 0.8)
        return judged(*this, value, "Holding " + std::to_string(percent) + "% of the charge it shipped with.",
                      Kind::measurement, Severity::info, EvidenceClass::derived);
    return judged(*this, value, "Below the level where a battery is usually due for service.", Kind::measurement,
                  Severity::warning, EvidenceClass::derived, batterySettings());
}

ProbeResult BatteryConditionCheck::probe(const ProbeContext&) const {
    auto battery = battery_();
    if (!battery || !battery->permanentFailure)
        return std::unexpected(ProbeError::toolMissing("the battery's health attribute"));
    if (!*battery->permanentFailure)
        return judged(*this, "Normal", "The system reports nothing wrong with this battery.", Kind::state,
                      Severity::info, EvidenceClass::measured);
    return judged(*this, "Service Recommended", "The system has flagged this battery for service.", Kind::state,
                  Severity::warning, EvidenceClass::measured, batterySettings());
}

ProbeResult BatteryCycleCheck::probe(const ProbeContext&) const {
    auto battery = battery_();
    if (!battery || !battery->cycleCount || *battery->cycleCount < 1)
        return std::unexpected(ProbeError::toolMissing("the battery's cycle count"));
    if (!battery->designCycleCount || *battery->designCycleCount < 1)
        return std::unexpected(ProbeError::toolMissing("the battery's rated cycle count"));
    const double ratio = static_cast<double>(*battery->cycleCount) / *battery->designCycleCount;
    const std::string value = std::to_string(*battery->cycleCount) + " of " + std::to_string(*battery->designCycleCount);
    if (ratio > 0.8)
        return judged(*this, value, "Near the rated cycle life. Capacity will fall faster from here.", Kind::measurement,
                      Severity::advisory, EvidenceClass::derived);
    return judged(*this, value, "Well inside the cycle life this battery is rated for.", Kind::measurement,
                  Severity::info, EvidenceClass::derived);
}

ProbeResult SleepAssertionCheck::probe(const ProbeContext&) const {
    auto holders = holders_();
    if (!holders) return std::unexpected(holders.error());
    std::optional<SleepAssertions::Holder> named;
    for (const auto& holder : SleepAssertions::sleepPreventers(*holders, kMinimumHold)) {
        if (isSystem_ && isSystem_(holder)) continue;
        named = holder;
        break;
    }
    if (!named)
        return judged(*this, "Nothing holding it awake", "This computer is free to sleep when you leave it.",
                      Kind::state, Severity::info, EvidenceClass::measured);
    const std::string hours = std::to_string(static_cast<long>(std::trunc(named->held / 3'600.0)));
    return judged(*this, named->process + ", " + hours + " hours",
                  named->process + " has kept this computer awake for " + hours + " hours.", Kind::state,
                  Severity::advisory, EvidenceClass::measured,
                  ActionVerb::navigate("Show me what's running", CheckupDestination::appsRunning));
}

}  // namespace vantry

#include "app/StatusItemTexts.h"

#include "ui/MascotLook.h"
#include "ui/ValueFormatting.h"

#include <cmath>

namespace vantry::StatusItemTexts {

namespace {

// Whole percent, or "—" when there is no reading or it cannot be rounded
// into a sensible integer.
std::string cpuPercent(std::optional<double> cpuPct) {
    if (!cpuPct || !std::isfinite(*cpuPct) || std::fabs(*cpuPct) > 1e9) return "\u2014";
    return std::to_string(std::llround(*cpuPct)) + "%";
}

}  // namespace

bool reclaimWorthShowing(const Snapshot& snapshot) {
    return snapshot.safeReclaimGB >= 1.0 && !snapshot.safeReclaimPids.empty();
}

std::string metricsText(const Snapshot& snapshot, std::optional<double> cpuPct) {
    if (reclaimWorthShowing(snapshot)) return "\u2193" + formatSizeGB(snapshot.safeReclaimGB) + " reclaimable";
    return "CPU " + cpuPercent(cpuPct) + " \u00b7 " + formatSizeGB(snapshot.freeGB);
}

std::optional<std::string> nudgeText(bool menuBarNudge, MenuState state, const Snapshot& snapshot) {
    if (!menuBarNudge) return std::nullopt;
    if (state != MenuState::backingUp && state != MenuState::clogged) return std::nullopt;
    if (!reclaimWorthShowing(snapshot)) return std::nullopt;
    return "\u2193" + formatSizeGB(snapshot.safeReclaimGB);
}

std::string toolTipText(MenuState state, int orphans) { return MascotLook::glyphDescription(state, orphans); }

std::string trayToolTip(MenuState state, int orphans, MenuBarDisplay display, const std::string& metrics,
                        const std::optional<std::string>& nudge) {
    std::string text = toolTipText(state, orphans);
    if (display == MenuBarDisplay::metrics) return text + "\n" + metrics;
    if (nudge) return text + "\n" + *nudge;
    return text;
}

}  // namespace vantry::StatusItemTexts

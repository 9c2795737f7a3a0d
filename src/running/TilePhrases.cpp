#include "running/TilePhrases.h"

#include <cmath>
#include <cstdint>

namespace vantry {

MemoryShare memoryShare(double appGB, double totalGB) {
    if (!(totalGB > 0)) return MemoryShare::hardlyAny;
    const double ratio = appGB / totalGB;
    if (ratio >= 0.42) return MemoryShare::half;
    if (ratio >= 0.29) return MemoryShare::third;
    if (ratio >= 0.22) return MemoryShare::quarter;
    if (ratio >= 0.18) return MemoryShare::fifth;
    if (ratio >= 0.14) return MemoryShare::sixth;
    if (ratio >= 0.11) return MemoryShare::eighth;
    if (ratio >= 0.085) return MemoryShare::tenth;
    return MemoryShare::hardlyAny;
}

std::string memorySharePhrase(MemoryShare share) {
    switch (share) {
        case MemoryShare::half: return "half of your memory";
        case MemoryShare::third: return "a third of your memory";
        case MemoryShare::quarter: return "a quarter of your memory";
        case MemoryShare::fifth: return "a fifth of your memory";
        case MemoryShare::sixth: return "a sixth of your memory";
        case MemoryShare::eighth: return "an eighth of your memory";
        case MemoryShare::tenth: return "a tenth of your memory";
        case MemoryShare::hardlyAny: return "hardly any memory";
    }
    return "hardly any memory";
}

std::string workingPhrase(double cpuPct) {
    if (cpuPct >= 8) return "working hard";
    if (cpuPct >= 2) return "working a little";
    return "hardly working";
}

std::string batteryAmountPhrase(double energyImpact) {
    if (energyImpact >= 10) return "Most of it";
    if (energyImpact >= 5) return "A fair bit";
    if (energyImpact >= 2) return "A little";
    if (energyImpact >= 0.5) return "Hardly any";
    return "None at all";
}

const std::string& batteryShareSuffix() {
    static const std::string suffix = "of your battery";
    return suffix;
}

std::string awakeDurationText(double seconds) {
    if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
    const auto whole = static_cast<std::int64_t>(seconds);
    const std::int64_t minutes = (whole % 3600) / 60;
    if (whole < 3600) return std::to_string(minutes) + " m";
    return std::to_string(whole / 3600) + " h " + std::to_string(minutes) + " m";
}

}  // namespace vantry

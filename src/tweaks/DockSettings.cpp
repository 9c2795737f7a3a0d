#include "tweaks/DockSettings.h"

#include "base/Text.h"

namespace vantry {

DockKey DockKey::minimizeEffect() {
    return {"mineffect", NativeExposure::hidden()};
}
DockKey DockKey::staticOnly() { return {"static-only", NativeExposure::hidden()}; }
DockKey DockKey::noBouncing() { return {"no-bouncing", NativeExposure::hidden()}; }
std::vector<std::string> DockKey::pageKeys() {
    return {kDelay, kAnimation, staticOnly().name, noBouncing().name, minimizeEffect().name};
}

DockRevealTiming dockRevealTiming(DockRevealSpeed speed) {
    switch (speed) {
        case DockRevealSpeed::system: return {};
        case DockRevealSpeed::fast: return {0.1, 0.5};
        case DockRevealSpeed::instant: return {0.0, 0.0};
    }
    return {};
}

DockRevealSpeed DockConfiguration::revealSpeed() const {
    if (!autohideDelay || !autohideTime) return DockRevealSpeed::system;
    // -0 equals 0 here, as it should.
    if (*autohideDelay == 0 && *autohideTime == 0) return DockRevealSpeed::instant;
    if (*autohideDelay == 0.1 && *autohideTime == 0.5) return DockRevealSpeed::fast;
    return DockRevealSpeed::system;
}

bool extensionInfoShowsEnabled(std::string_view output) {
    constexpr std::string_view kState = "'state': <";
    const auto at = output.find(kState);
    if (at == std::string_view::npos) return false;
    const auto state = leadingDecimalNumber(output.substr(at + kState.size()));
    return state && state->rest.starts_with('>') && state->value == 1;
}

}  // namespace vantry

#pragma once

#include "platform/MemoryCondition.h"
#include "ui/DesignTokens.h"

#include <string>
#include <string_view>

namespace vantry {

// How the mascot shows a menu state: its colour, its motion and the sentence
// assistive technology reads for it (also the status glyph's description).
struct MascotLook {
    enum class Motion { breathing, bobbing, still };

    ColorToken color;
    Motion motion = Motion::still;
    double halfCycle = 0;  // seconds of one breath, breathing only
    std::string_view sentence;

    static MascotLook of(MenuState state);

    // The sentence, and when there are orphans " · N agent orphans" (plural
    // for one as well).
    static std::string glyphDescription(MenuState state, int orphans);

    // How far a breath swells the figure.
    static constexpr double kBreathScale = 1.05;
};

}  // namespace vantry

#pragma once

#include "ui/DesignTokens.h"

#include <string>
#include <string_view>

namespace vantry {

// A signed percentage change as the delta pill shows it: which way it went
// (zero counts as up), whether that is the bad way, the tone, the arrow and
// the figure. Pure.
struct DeltaChange {
    double change = 0;  // percent; positive is an increase
    bool higherIsBetter = true;

    bool isIncrease() const { return change >= 0; }
    // An increase that is not wanted, or a decrease when higher is better.
    bool isBad() const { return isIncrease() != higherIsBetter; }
    ColorToken tone() const { return isBad() ? tokens::redText : tokens::greenChipInk; }
    std::string_view arrowSymbol() const { return isIncrease() ? "arrow.up.right" : "arrow.down.right"; }
    // |change| with at most one fraction digit in the locale ("12.3", "5").
    std::string magnitude(const std::string& locale) const;
};

}  // namespace vantry

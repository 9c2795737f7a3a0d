#pragma once

#include "ui/Palette.h"

#include <span>
#include <string_view>

namespace vantry {

// The colours every top-level (window, dialog, sheet, popover, menu,
// tooltip) hands its stock widgets and its own ground: one palette name for
// each role of Qt's palette, in every colour group. A sheet or popup shows
// these grounds as much as a page does, so the contrast pairs are read from
// here as well as the Qt palette.
enum class StockRole {
    window,
    windowText,
    base,
    alternateBase,
    text,
    button,
    buttonText,
    highlight,
    highlightedText,
    placeholderText,
    toolTipBase,
    toolTipText,
    link,
    mid,
};

struct StockRoleColor {
    StockRole role;
    ColorName name;
};

// Every role and its colour; the disabled inks take `kTopLevelDisabledInk`.
std::span<const StockRoleColor> topLevelPalette();
ColorName topLevelColor(StockRole role);
inline constexpr ColorName kTopLevelDisabledInk = "ink-muted";

// What a stock widget writes on what: an ink role over a ground role.
struct StockPairing {
    StockRole ink;
    StockRole ground;
    std::string_view drawnBy;
};
std::span<const StockPairing> topLevelPairings();

}  // namespace vantry

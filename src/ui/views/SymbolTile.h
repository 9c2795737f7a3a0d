#pragma once

#include "base/RawEnum.h"

#include <QColor>
#include <QIcon>

#include <optional>
#include <string>
#include <utility>

namespace vantry {

// The two grounds a symbol tile comes in, each a top-to-bottom gradient:
// orange (the system orange into the same orange 22 % toward black) and grey
// (white 0.55 into white 0.42).
enum class TileTint { orange, grey };

template <>
struct RawNames<TileTint> {
    static constexpr std::array names{"orange", "grey"};
};

// The tint's gradient, top colour then bottom colour.
std::pair<QColor, QColor> tileGradient(TileTint tint);

// A 72-point square tile: a rounded square (inset 2, continuous corners of
// 0.225 × 72) in the tint's gradient with the symbol in white aspect-fitted
// into the centred 0.54 × 72 square; drawn at whatever size it is shown.
// Cached in sharedIconCache under "tile:" + symbol + ":" + tint. Nothing
// for a symbol the symbol table does not hold. Main thread.
std::optional<QIcon> symbolTile(const std::string& symbol, TileTint tint);

inline constexpr qreal kSymbolTileEdge = 72;

}  // namespace vantry

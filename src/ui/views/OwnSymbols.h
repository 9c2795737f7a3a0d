#pragma once

#include <QByteArray>

#include <string_view>

namespace vantry {

// Our own small SVG drawings (24 × 24, black on transparent) for the symbol
// names no icon theme draws well, and the fallback glyph drawn for a name
// the symbol table does not hold.
class OwnSymbols {
public:
    // The SVG of the symbol, or an empty array when we draw none.
    static QByteArray svg(std::string_view symbol);

    static QByteArray fallbackSvg();
};

}  // namespace vantry

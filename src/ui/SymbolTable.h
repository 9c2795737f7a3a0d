#pragma once

#include <span>
#include <string_view>

namespace vantry {

// The symbol names the pages ask for, mapped to freedesktop icon names (tried
// in order in the desktop's theme, then in breeze). A symbol listed with no
// icon names is drawn from our own small SVG of that name. A page that brings
// a new symbol name adds it here.
struct SymbolEntry {
    std::string_view symbol;
    std::span<const std::string_view> iconNames;
};

// Every symbol of the table, in table order.
std::span<const SymbolEntry> symbolEntries();

// The entry of a symbol name, or nothing for a name the table does not hold.
const SymbolEntry* findSymbol(std::string_view symbol);

}  // namespace vantry

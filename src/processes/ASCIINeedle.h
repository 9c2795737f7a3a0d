#pragma once

#include <string>
#include <string_view>

namespace vantry {

// One match word of a built-in catalog, prepared once: the bytes as written
// and the bytes after full lower-casing.
struct ASCIINeedle {
    std::string raw;
    std::string lowered;
    std::string text;

    explicit ASCIINeedle(std::string_view word);
};

// Plain substring test on bytes; an empty needle occurs nowhere.
inline bool occursIn(std::string_view needle, std::string_view haystack) {
    return !needle.empty() && haystack.find(needle) != std::string_view::npos;
}

}  // namespace vantry

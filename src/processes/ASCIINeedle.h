#pragma once

#include <string>
#include <string_view>

namespace vantry {

// One match word of a built-in catalog, prepared once: the bytes as written
// and the bytes after full lower-casing, so each test is byte comparisons
// only. An empty needle occurs nowhere and starts nothing.
struct ASCIINeedle {
    std::string raw;
    std::string lowered;
    std::string text;

    explicit ASCIINeedle(std::string_view word);

    // Ignoring case, in a haystack lower-cased the same way (full lower-casing).
    bool occursInLowered(std::string_view loweredHaystack) const;
    bool startsLowered(std::string_view loweredHaystack) const;

    // Ignoring case, in raw bytes (such as a process's arguments): bytes A to
    // Z compare as a to z, every other byte as it is; the haystack is not copied.
    bool occursInBytes(std::string_view bytes) const;
    bool startsBytes(std::string_view bytes) const;

    // The bytes as written, case-sensitive.
    bool occursAsWritten(std::string_view haystack) const;
};

}  // namespace vantry

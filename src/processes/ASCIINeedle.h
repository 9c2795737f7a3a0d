#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace vantry {

// The byte values a text holds. A needle holding a byte its haystack lacks
// cannot occur in it: most of a catalog is told apart by that alone, without
// a search.
struct ByteSet {
    std::array<std::uint64_t, 4> bits{};

    ByteSet() = default;
    explicit ByteSet(std::string_view text);

    bool holdsAll(const ByteSet& needle) const {
        return (needle.bits[0] & ~bits[0]) == 0 && (needle.bits[1] & ~bits[1]) == 0 &&
               (needle.bits[2] & ~bits[2]) == 0 && (needle.bits[3] & ~bits[3]) == 0;
    }
};

// One match word of a built-in catalog, prepared once: the bytes as written
// and the bytes after full lower-casing, so each test is byte comparisons
// only. An empty needle occurs nowhere and starts nothing.
struct ASCIINeedle {
    std::string raw;
    std::string lowered;
    std::string text;
    ByteSet rawBytes;
    ByteSet loweredBytes;

    explicit ASCIINeedle(std::string_view word);

    // Ignoring case, in a haystack lower-cased the same way (full lower-casing).
    bool occursInLowered(std::string_view loweredHaystack) const;
    // The same, given the haystack's bytes as well (for a haystack tried against many needles).
    bool occursInLowered(std::string_view loweredHaystack, const ByteSet& haystackBytes) const {
        return haystackBytes.holdsAll(loweredBytes) && occursInLowered(loweredHaystack);
    }
    bool startsLowered(std::string_view loweredHaystack) const;

    // Ignoring case, in raw bytes (such as a process's arguments): bytes A to
    // Z compare as a to z, every other byte as it is; the haystack is not copied.
    bool occursInBytes(std::string_view bytes) const;
    bool startsBytes(std::string_view bytes) const;

    // The bytes as written, case-sensitive.
    bool occursAsWritten(std::string_view haystack) const;
    bool occursAsWritten(std::string_view haystack, const ByteSet& haystackBytes) const {
        return haystackBytes.holdsAll(rawBytes) && occursAsWritten(haystack);
    }
};

}  // namespace vantry

#include "processes/ASCIINeedle.h"

#include "base/TextCase.h"

namespace vantry {

namespace {

char asciiFolded(char byte) {
    return byte >= 'A' && byte <= 'Z' ? static_cast<char>(byte + 32) : byte;
}

// The plain scan: at each start position compare the first byte, and only on
// a hit the rest.
template <class Fold>
bool matchesAt(std::string_view needle, std::string_view haystack, std::size_t start, Fold fold) {
    if (fold(haystack[start]) != needle[0]) return false;
    for (std::size_t i = 1; i < needle.size(); ++i) {
        if (fold(haystack[start + i]) != needle[i]) return false;
    }
    return true;
}

template <class Fold>
bool occurs(std::string_view needle, std::string_view haystack, Fold fold) {
    if (needle.empty() || needle.size() > haystack.size()) return false;
    for (std::size_t start = 0; start + needle.size() <= haystack.size(); ++start) {
        if (matchesAt(needle, haystack, start, fold)) return true;
    }
    return false;
}

template <class Fold>
bool starts(std::string_view needle, std::string_view haystack, Fold fold) {
    return !needle.empty() && needle.size() <= haystack.size() && matchesAt(needle, haystack, 0, fold);
}

char same(char byte) {
    return byte;
}

}  // namespace

ByteSet::ByteSet(std::string_view text) {
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        bits[byte >> 6] |= std::uint64_t{1} << (byte & 63);
    }
}

ASCIINeedle::ASCIINeedle(std::string_view word)
    : raw(word), lowered(lowercased(word)), text(word), rawBytes(raw), loweredBytes(lowered) {}

// Without folding, the library's search (which skips ahead by bytes) does it.
bool ASCIINeedle::occursInLowered(std::string_view loweredHaystack) const {
    return !lowered.empty() && loweredHaystack.find(lowered) != std::string_view::npos;
}

bool ASCIINeedle::startsLowered(std::string_view loweredHaystack) const {
    return starts(lowered, loweredHaystack, same);
}

bool ASCIINeedle::occursInBytes(std::string_view bytes) const {
    return occurs(lowered, bytes, asciiFolded);
}

bool ASCIINeedle::startsBytes(std::string_view bytes) const {
    return starts(lowered, bytes, asciiFolded);
}

bool ASCIINeedle::occursAsWritten(std::string_view haystack) const {
    return !raw.empty() && haystack.find(raw) != std::string_view::npos;
}

}  // namespace vantry

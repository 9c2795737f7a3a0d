/*
 * Checks addresses and encodes the pieces that go into them, without keeping any state. https()
 * runs in stages: scheme, then the characters of the whole text, then the host and port cut out of
 * what follows the scheme. percentEncoded() shares the unreserved set with that check, so whatever
 * it writes passes the character stage.
 */
#include "apps/FeedAddress.h"


namespace vantry::FeedAddress {

namespace {

constexpr std::string_view kScheme = "https://";
constexpr std::string_view kSubDelimiters = "!$&'()*+,;=";

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isHexDigit(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool isUnreserved(unsigned char c) {
    const auto letter = static_cast<char>(c);
    return isLetter(letter) || isDigit(letter) || c == '-' || c == '.' || c == '_' || c == '~';
}

// The characters of RFC 3986 outside percent escapes.
bool isAddressCharacter(unsigned char c) {
    return isUnreserved(c) || kSubDelimiters.find(static_cast<char>(c)) != std::string_view::npos ||
           std::string_view(":/?#[]@").find(static_cast<char>(c)) != std::string_view::npos;
}

bool holdsOnlyAddressCharacters(std::string_view text) {
    for (std::size_t index = 0; index < text.size(); ++index) {
        const auto c = static_cast<unsigned char>(text[index]);
        if (c == '%') {
            // Both hex digits must lie inside the text: for "%4" the index is 0 and the size 2, so
            // 0 + 2 >= 2 refuses it before anything past the end is read.
            if (index + 2 >= text.size() || !isHexDigit(text[index + 1]) || !isHexDigit(text[index + 2])) {
                return false;
            }
            index += 2;
            continue;
        }
        if (!isAddressCharacter(c)) return false;
    }
    return true;
}

}  // namespace

std::optional<std::string> https(std::string_view text) {
    // Refuses the bare scheme too, and keeps text[index] in range in the loop below.
    if (text.size() <= kScheme.size()) return std::nullopt;
    for (std::size_t index = 0; index < kScheme.size(); ++index) {
        char c = text[index];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != kScheme[index]) return std::nullopt;
    }
    if (!holdsOnlyAddressCharacters(text)) return std::nullopt;
    const std::string_view rest = text.substr(kScheme.size());
    std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    // User information goes before the host is cut, or the colon in "user:word@host" would be
    // taken for the start of a port.
    if (const auto at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
    std::string_view host = authority;
    if (!host.empty() && host.front() == '[') {
        // A bracketed host holds colons of its own, so it ends at the "]" and not at the first
        // colon.
        const auto close = host.find(']');
        if (close == std::string_view::npos) return std::nullopt;
        host = host.substr(0, close + 1);
        authority.remove_prefix(close + 1);
    } else {
        const auto colon = host.find(':');
        host = host.substr(0, colon);
        // Leaves just the port part: ":8443" for "host:8443", nothing for "host".
        authority.remove_prefix(colon == std::string_view::npos ? authority.size() : colon);
    }
    if (host.empty() || host == "[]") return std::nullopt;
    // What follows the host is a port: ":" and digits only.
    if (!authority.empty()) {
        if (authority.front() != ':') return std::nullopt;
        for (char c : authority.substr(1)) {
            if (!isDigit(c)) return std::nullopt;
        }
    }
    return std::string(text);
}

std::string percentEncoded(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(text.size());
    for (char c : text) {
        // Unsigned, because a negative char shifted right would index outside kHex. A "/" is 0x2F
        // and becomes "%2F".
        const auto byte = static_cast<unsigned char>(c);
        if (isUnreserved(byte)) {
            encoded += c;
        } else {
            encoded += '%';
            encoded += kHex[byte >> 4];
            encoded += kHex[byte & 0x0F];
        }
    }
    return encoded;
}

}  // namespace vantry::FeedAddress

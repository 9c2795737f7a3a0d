/*
 * Derives a first name for addressing the user, from a given full name or from this account's
 * passwd entry.
 */
#include "ask/OwnerFirstName.h"

#include "ask/AskText.h"
#include "base/TextCase.h"

#include <pwd.h>
#include <unistd.h>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace vantry {

std::optional<std::string> ownerFirstName(std::string_view fullName) {
    const std::string name = askTrimmed(fullName);
    // Without a space or tab, find_first_of returns npos and the whole name is the word.
    const std::string word = name.substr(0, name.find_first_of(" \t"));
    if (characterCount(word) < 2) return std::nullopt;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(word.data());
    const auto length = static_cast<std::int32_t>(word.size());
    for (std::int32_t offset = 0; offset < length;) {
        UChar32 c;
        U8_NEXT(bytes, offset, length, c);
        // One non-letter rejects the whole word instead of being cut off, so an initial with a
        // dot, a hyphenated name or a login with digits gives none.
        if (c < 0 || !u_isalpha(c)) return std::nullopt;
    }
    return word;
}

std::optional<std::string> accountOwnerFirstName() {
    const passwd* entry = ::getpwuid(::getuid());
    if (!entry || !entry->pw_gecos) return std::nullopt;
    // Copied at once, because getpwuid returns storage that a later passwd call may overwrite.
    std::string gecos = entry->pw_gecos;
    if (const auto comma = gecos.find(','); comma != std::string::npos) gecos.resize(comma);
    return ownerFirstName(gecos);
}

}  // namespace vantry

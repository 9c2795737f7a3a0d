#include "files/DocumentName.h"

#include "base/PathText.h"
#include "base/TextCase.h"
#include "model/TextRuns.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <limits>

namespace vantry {

namespace {

// The name without its extension (the platform's rule: a leading dot starts
// no extension), lower-cased.
std::string base(std::string_view name) {
    std::string extension = pathExtension(name);
    std::string_view stripped = name;
    if (!extension.empty()) stripped.remove_suffix(extension.size() + 1);
    return lowercased(stripped);
}

// A decimal 64-bit value of ASCII digits only, without overflow.
std::optional<std::int64_t> integer(std::string_view word) {
    if (word.empty()) return std::nullopt;
    std::int64_t value = 0;
    for (char c : word) {
        if (c < '0' || c > '9') return std::nullopt;
        int digit = c - '0';
        if (value > (std::numeric_limits<std::int64_t>::max() - digit) / 10) return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

std::optional<std::int64_t> vNumber(std::string_view word) {
    if (word.size() < 2 || word.front() != 'v') return std::nullopt;
    return integer(word.substr(1));
}

bool isMarkerWord(std::string_view word) {
    return std::find(DocumentName::markerWords.begin(), DocumentName::markerWords.end(), word) !=
           DocumentName::markerWords.end();
}

bool isWordCharacter(UChar32 c) { return u_isalpha(c) || u_getNumericValue(c) != U_NO_NUMERIC_VALUE; }

std::vector<std::string> wordsOfBase(std::string_view text) {
    return codePointRuns(text, [](char32_t c) { return isWordCharacter(static_cast<UChar32>(c)); });
}

// Without white space (spaces, tabs, other space separators) at both ends.
std::string_view trimmed(std::string_view text) { return trimmedHorizontally(text); }

// An optional sign, then ASCII digits, without overflow of a signed 64-bit value.
bool readsAsSignedInteger(std::string_view text) {
    bool negative = !text.empty() && text.front() == '-';
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) text.remove_prefix(1);
    if (text.empty()) return false;
    const auto limit = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) + (negative ? 1 : 0);
    std::uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        auto digit = static_cast<std::uint64_t>(c - '0');
        if (value > (limit - digit) / 10) return false;
        value = value * 10 + digit;
    }
    return true;
}

}  // namespace

std::vector<std::string> DocumentName::words(std::string_view text) { return wordsOfBase(base(text)); }

std::optional<std::string> DocumentName::stem(std::string_view name) {
    std::string joined;
    for (const auto& word : words(name)) {
        if (isMarkerWord(word) || vNumber(word) || integer(word)) continue;
        if (!joined.empty()) joined += ' ';
        joined += word;
    }
    if (joined.empty()) return std::nullopt;
    return joined;
}

std::optional<std::int64_t> DocumentName::versionNumber(std::string_view name) {
    auto all = words(name);
    for (auto word = all.rbegin(); word != all.rend(); ++word) {
        if (auto value = vNumber(*word)) return value;
        if (auto value = integer(*word); value && *value >= 1 && *value <= 999) return value;
    }
    return std::nullopt;
}

bool DocumentName::looksLikeCopy(std::string_view name) {
    std::string lowered = base(name);
    std::string_view text = trimmed(lowered);
    if (text.ends_with(')')) {
        auto open = text.rfind('(');
        if (open != std::string_view::npos) {
            std::string_view inside = text.substr(open + 1, text.size() - open - 2);
            if (readsAsSignedInteger(inside)) return true;
        }
    }
    auto all = wordsOfBase(text);
    if (std::any_of(all.begin(), all.end(), [](const std::string& word) { return isMarkerWord(word); })) return true;
    return !all.empty() && vNumber(all.back()).has_value();
}

bool DocumentName::marksVersion(std::string_view name) {
    for (const auto& word : words(name)) {
        if (vNumber(word)) return true;
        if (std::find(versionWords.begin(), versionWords.end(), word) != versionWords.end()) return true;
    }
    return false;
}

std::string DocumentName::lowercasedExtension(std::string_view name) { return lowercased(pathExtension(name)); }

}  // namespace vantry

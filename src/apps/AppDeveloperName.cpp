#include "apps/AppDeveloperName.h"

#include "base/Text.h"
#include "base/TextCase.h"
#include "model/CodePoints.h"

#include <unicode/uchar.h>

#include <array>
#include <string_view>
#include <vector>

namespace vantry {

namespace {

constexpr std::string_view kSpacesAndTabs = " \t";

// Trims Unicode white space and line breaks from both ends.
std::string_view trimmedUnicode(std::string_view text) {
    std::size_t first = text.size();
    std::size_t last = 0;
    forEachCodePoint(text, [&](UChar32 c, std::size_t start, std::size_t end) {
        if (c >= 0 && u_isUWhiteSpace(c)) return;
        if (first == text.size()) first = start;
        last = end;
    });
    return first == text.size() ? std::string_view() : text.substr(first, last - first);
}

bool asciiEqualIgnoringCase(char a, char b) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return lower(a) == lower(b);
}

// Every occurrence of `needle` (ASCII letters matched in any case) replaced
// by one space.
std::string replacedIgnoringCase(std::string_view text, std::string_view needle) {
    std::string result;
    std::size_t index = 0;
    while (index < text.size()) {
        bool matches = index + needle.size() <= text.size();
        for (std::size_t offset = 0; matches && offset < needle.size(); ++offset) {
            matches = asciiEqualIgnoringCase(text[index + offset], needle[offset]);
        }
        if (matches) {
            result.push_back(' ');
            index += needle.size();
        } else {
            result.push_back(text[index++]);
        }
    }
    return result;
}

bool isNumeric(UChar32 c) { return c >= 0 && u_getIntPropertyValue(c, UCHAR_NUMERIC_TYPE) != U_NT_NONE; }

// At least four numeric characters and nothing but numerals and dashes.
bool isYearWord(std::string_view word) {
    int numerals = 0;
    bool onlyYearCharacters = true;
    forEachCodePoint(word, [&](UChar32 c, std::size_t, std::size_t) {
        if (isNumeric(c)) {
            ++numerals;
        } else if (c != '-' && c != 0x2013) {
            onlyYearCharacters = false;
        }
    });
    return onlyYearCharacters && numerals >= 4;
}

bool hasLetter(std::string_view text) {
    bool found = false;
    forEachCodePoint(text, [&](UChar32 c, std::size_t, std::size_t) { found = found || (c >= 0 && u_isalpha(c)); });
    return found;
}

}  // namespace

const std::set<std::string>& rightsReservedPhrases() {
    static const std::set<std::string> phrases{"all rights reserved", "all rights reserved.", "tous droits réservés"};
    return phrases;
}

std::optional<std::string> developerFromSigner(const std::optional<std::string>& publisher) {
    if (!publisher) return std::nullopt;
    const std::string lower = lowercased(*publisher);
    if (lower == "software signing") return "Apple";
    for (std::string_view storeIdentity :
         {"apple mac os application signing", "apple iphone os application signing", "testflight beta distribution"}) {
        if (lower.starts_with(storeIdentity)) return std::nullopt;
    }
    const std::size_t colon = publisher->find(':');
    if (colon == std::string::npos) return std::nullopt;
    std::string_view rest = trimmedView(std::string_view(*publisher).substr(colon + 1), kSpacesAndTabs);
    std::string_view name = rest;
    if (rest.find('(') != std::string_view::npos && rest.ends_with(')')) {
        name = trimmedView(rest.substr(0, rest.rfind('(')), kSpacesAndTabs);
    }
    if (name.empty()) return std::nullopt;
    return std::string(name);
}

std::optional<std::string> developerFromCopyright(const std::optional<std::string>& notice) {
    if (!notice || notice->empty()) return std::nullopt;
    std::string text = replacedIgnoringCase(*notice, "copyright");
    text = replacedIgnoringCase(text, "(c)");
    text = replacedIgnoringCase(text, "©");
    for (std::string_view segment : splitWords(text, ",.|")) {
        std::vector<std::string_view> words = splitWords(trimmedUnicode(segment), " ");
        std::size_t first = 0;
        while (first < words.size() && isYearWord(words[first])) ++first;
        std::string joined;
        for (std::size_t index = first; index < words.size(); ++index) {
            if (!joined.empty()) joined.push_back(' ');
            joined.append(words[index]);
        }
        std::string candidate = trimmed(joined, kSpacesAndTabs);
        if (characterCount(candidate) < 3) continue;
        if (rightsReservedPhrases().contains(lowercased(candidate))) continue;
        if (!hasLetter(candidate)) continue;
        return candidate;
    }
    return std::nullopt;
}

std::optional<std::string> developerFromBundleID(const std::optional<std::string>& bundleID) {
    if (!bundleID) return std::nullopt;
    std::vector<std::string_view> parts = splitWords(*bundleID, ".");
    if (parts.size() < 2) return std::nullopt;
    std::string_view second = parts[1];
    std::size_t firstEnd = 0;
    forEachCodePoint(second, [&](UChar32, std::size_t, std::size_t end) {
        if (firstEnd == 0) firstEnd = end;
    });
    return uppercased(second.substr(0, firstEnd)) + std::string(second.substr(firstEnd));
}

std::string appDeveloperName(const std::optional<std::string>& publisher, const std::optional<std::string>& copyright,
                             const std::optional<std::string>& bundleID) {
    for (auto name :
         {developerFromSigner(publisher), developerFromCopyright(copyright), developerFromBundleID(bundleID)}) {
        if (name && !name->empty()) return *name;
    }
    return {};
}

}  // namespace vantry

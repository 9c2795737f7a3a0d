#pragma once

#include "model/FootprintIdentity.h"

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace vantry {

// A name folded for comparison: fully lower-cased (Unicode, root locale), then
// only "a"-"z" and "0"-"9" kept in order. "İ" folds to "i"; punctuation,
// spaces, accented and non-Latin letters go. May be empty.
std::string normalizedToken(std::string_view text);

// The vendor words of a reverse-DNS identifier: the folded pieces strictly
// between its first and last "."-separated piece that keep 4 characters or
// more; none for fewer than three pieces.
std::vector<std::string> vendorTokens(std::string_view identifier);

// The folded token sets that folder names are compared against, derived
// from an app's identity. Every token is a normalizedToken, so its first
// character is one byte.
struct FootprintMatchKeys {
    std::set<std::string> declaredVendorTokens;    // from the identifiers the app declares
    std::set<std::string> resemblingVendorTokens;  // the display name and the publisher's words
    std::set<std::string> productTokens;           // forms of the product's own name
    std::set<std::string> embeddedNames;           // pieces inside the bundle, 5 characters or more
    std::set<char> vendorInitials;                 // first byte of every vendor token

    FootprintMatchKeys() = default;
    explicit FootprintMatchKeys(const FootprintIdentity& identity);

    friend bool operator==(const FootprintMatchKeys&, const FootprintMatchKeys&) = default;
};

}  // namespace vantry

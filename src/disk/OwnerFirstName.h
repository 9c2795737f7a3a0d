#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vantry {

// The first word of a full name when it is a clean first name: at least two
// characters (grapheme clusters), every one a letter of any script. An
// initial, a hyphen, an apostrophe or a digit gives nothing.
std::optional<std::string> firstNameOf(std::string_view fullName);

// The logged-in owner's first name from the account's full name, or nothing.
std::optional<std::string> ownerFirstName();

}  // namespace vantry

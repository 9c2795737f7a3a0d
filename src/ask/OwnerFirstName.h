#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vantry {

// The first word of the account's full name, when it has at least two
// characters and all of them are letters; otherwise none.
std::optional<std::string> ownerFirstName(std::string_view fullName);

// The same of this account's full name (its passwd comment up to the first comma).
std::optional<std::string> accountOwnerFirstName();

}  // namespace vantry

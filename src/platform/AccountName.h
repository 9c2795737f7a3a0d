#pragma once

#include <string>

namespace vantry {

// The current account's full name: the GECOS field of its password entry up
// to the first comma (the rest holds office and telephone); empty when the
// account has none or cannot be looked up.
std::string accountFullName();

}  // namespace vantry

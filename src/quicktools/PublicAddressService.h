#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vantry {

// The service that answers a plain GET with the caller's internet address,
// as this build names it (VANTRY_PUBLIC_IP_URL). Nothing when the build set
// none, or when the setting is not an https address with a host and no
// user name, so the lookup never goes out in clear or to a guessed place.
std::optional<std::string> publicAddressServiceURL();
std::optional<std::string> publicAddressServiceURL(std::string_view configured);

}  // namespace vantry

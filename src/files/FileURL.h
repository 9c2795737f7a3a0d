#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vantry {

// The local path a "file://" URL names, its %-escapes decoded
// ("file:///home/a/My%20Shots" -> "/home/a/My Shots"). Nothing for another
// scheme, a URL naming another host, or an escape that decodes to a NUL.
std::optional<std::string> localPathFromFileURL(std::string_view url);

}  // namespace vantry

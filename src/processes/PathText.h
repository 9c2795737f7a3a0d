#pragma once

#include <string>
#include <string_view>

namespace vantry {

// Path components the way the platform's path utilities give them: trailing
// slashes are ignored, "/" is its own last component, "" gives "".
std::string pathLastComponent(std::string_view path);
// The path without its last component: "/a/b" -> "/a", "/a" -> "/", "a" -> "".
std::string pathDeletingLastComponent(std::string_view path);

}  // namespace vantry

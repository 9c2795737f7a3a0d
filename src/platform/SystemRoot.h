#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vantry {

// Where absolute system paths ("/Applications", "/Library/...", "/etc/hosts")
// are read from: "/" in the product, a temporary folder in tests.
class SystemRoot {
public:
    // The root folder without a trailing slash ("" for "/").
    static std::string root();

    // The absolute system path as it is reached through the root:
    // "/Applications" -> "<root>/Applications". A relative path is returned unchanged.
    static std::string resolve(std::string_view absolutePath);

    // The inverse of resolve: a path under the root as the system names it.
    // Paths outside the root are returned unchanged.
    static std::string systemPath(std::string_view resolvedPath);

    // Tests point the root at a folder of their own; "" or "/" restores "/".
    static void setForTesting(std::string root);
};

// The user's home folder: $HOME, else the password database; never ends in "/"
// unless it is "/" itself.
std::string homeFolder();

// "~" or "~/..." with the first character replaced by the home folder; other
// paths unchanged.
std::string expandTilde(std::string_view path);

}  // namespace vantry

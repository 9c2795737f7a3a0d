/*
 * Splits paths at the last slash by text alone, without touching the file system.
 */
#include "processes/PathText.h"

namespace vantry {

namespace {

// Stops at one character, so "///" becomes "/" and not an empty string.
std::string_view withoutTrailingSlashes(std::string_view path) {
    while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
    return path;
}

}  // namespace

std::string pathLastComponent(std::string_view path) {
    path = withoutTrailingSlashes(path);
    if (path.empty() || path == "/") return std::string(path);
    auto slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string pathDeletingLastComponent(std::string_view path) {
    path = withoutTrailingSlashes(path);
    if (path.empty() || path == "/") return std::string(path);
    auto slash = path.rfind('/');
    if (slash == std::string_view::npos) return {};
    if (slash == 0) return "/";
    // Doubled slashes before the last component go too: "/a//b" is cut to "/a/", then to "/a".
    return std::string(withoutTrailingSlashes(path.substr(0, slash)));
}

}  // namespace vantry

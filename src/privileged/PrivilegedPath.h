#pragma once

#include <sys/stat.h>

#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantry::PrivilegedPath {

// The components of a path, split the way the rules count them: an absolute
// path gives "/" first, then one component per name ("/Users/ann/x" gives
// "/", "Users", "ann", "x"); empty names are skipped and a trailing "/" adds a
// last "/" component.
std::vector<std::string> components(std::string_view path);

// The path without its last component ("/Applications/Tool.app" gives
// "/Applications", "/Tool.app" gives "/").
std::string deletingLastComponent(std::string_view path);

// True when the path begins with root + "/" and at least one more character
// follows that slash.
bool isStrictlyBelow(std::string_view path, std::string_view root);

// True when the path equals root or is strictly below it.
bool isAtOrBelow(std::string_view path, std::string_view root);

// The lexical standard form test: absolute, no empty, "." or ".." component
// and no trailing "/" (standardising such a path would change it).
bool isStandardForm(std::string_view path);

// "/private/..." loses its first 8 characters; other paths are unchanged.
std::string droppingPrivatePrefix(std::string_view path);

// ASCII lower case; other bytes are kept.
std::string lowercased(std::string_view text);

// lstat of a system path, reached through the system root.
std::optional<struct stat> lstatSystemPath(std::string_view path);

// realpath of a system path through the system root, given back as a system
// path; the errno of the failure otherwise. A result that lies outside the
// system root fails with EXDEV (it is nowhere the rules know).
std::expected<std::string, int> resolveSystemPath(std::string_view path);

// The root's own system links that the ancestor test never looks at.
bool isSystemLink(std::string_view prefix);

// Opens an absolute system path without following a symbolic link anywhere
// below the system root: every component is opened relative to its parent
// with O_NOFOLLOW, except the system links ("/var", "/tmp"...) at the top.
// Intermediate components must be directories. `flags` apply to the last
// component (O_NOFOLLOW and O_CLOEXEC are always added). The errno of the
// failing step otherwise.
std::expected<int, int> openWithoutFollowing(std::string_view path, int flags);

}  // namespace vantry::PrivilegedPath

#pragma once

#include <map>
#include <string>

// The path helpers the place table's files share.
namespace vantry::placePaths {

// realpath of the deepest part of the path that exists, the rest appended as
// written; a path that cannot be resolved at all comes back standardised.
std::string resolved(const std::string& path);

// The path is the folder or lies below it ("/" holds every absolute path).
bool isAtOrBelow(const std::string& path, const std::string& folder);

// The user folders of user-dirs.dirs, by key, resolved.
std::map<std::string, std::string> readUserDirs(const std::string& file, const std::string& home);

}  // namespace vantry::placePaths

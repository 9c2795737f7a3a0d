#pragma once

#include <string>
#include <vector>

namespace vantry {

// The names of a folder's entries ("." and ".." left out) in byte order;
// none when the folder cannot be opened.
std::vector<std::string> folderNames(const std::string& path);

}  // namespace vantry

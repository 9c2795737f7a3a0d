#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vantry {

// The value of one extended attribute of the object at `path` (links are read
// as themselves); nothing when it is absent or cannot be read.
std::optional<std::string> extendedAttribute(const std::string& path, const std::string& name);

// The file's tags: the comma-separated "user.xdg.tags" attribute, blank
// entries dropped; empty without one.
std::vector<std::string> fileTags(const std::string& path);

// Where a download came from, oldest first: "user.xdg.origin.url" (the file's
// address) then "user.xdg.referrer.url" (the page that led to it), each when set.
std::vector<std::string> whereFroms(const std::string& path);

}  // namespace vantry

#pragma once

#include "platform/PathStandardization.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantry {

// The components of a path: "/" first for an absolute path, then every
// non-empty piece between slashes.
std::vector<std::string_view> pathComponents(std::string_view path);

// The text of the link `name` in `folder` (readlinkat: AT_FDCWD and a path,
// or a link's own O_PATH descriptor and ""), of any length up to 64 KiB;
// nothing when it is no link or cannot be read.
std::optional<std::string> readLinkAt(int folder, const char* name);

// Follows every symbolic link of an absolute path as the kernel would, so
// ".." after a link leads to the parent of the link's target. Components
// that do not exist (or cannot be looked at) are kept as written and the
// rest is applied textually. Link loops stop after 40 links; the remaining
// names are kept as written. A relative path comes back standardized only.
std::string resolveSymbolicLinks(std::string_view path);
// The same, adding to `linksCrossed` where each link followed stands (its
// folder resolved, its own name kept), in the order they were met.
std::string resolveSymbolicLinks(std::string_view path, std::vector<std::string>* linksCrossed);

// What a remover acts on when it is given this path: the parent folder with
// its links resolved and the last name kept as written, so a link is judged
// where it stands and not where it points. A last "." or ".." is applied to
// the resolved parent.
std::string resolveParentKeepingName(std::string_view path);

// Entry names of a folder in listing order, without "." and ".."; nothing
// when the folder cannot be listed.
std::vector<std::string> listFolderNames(const std::string& folder);

}  // namespace vantry

#pragma once

#include <optional>
#include <string>

namespace vantry {

// Version-control repositories: a folder is the top of one when it holds an
// entry named ".git", ".hg" or ".svn", whatever that entry is (a linked work
// tree or a submodule keeps a ".git" file), or when it is a bare git
// repository: it holds HEAD and the folders objects/ and refs/ (a mirror, a
// git folder moved out of its work tree), whose commits may be the only copy.

// Whether `folder` is the top of a repository or holds one, down to `depth`
// levels below it (every level when none). The folder itself is reached
// through links; below it links are not followed, a mounted folder is walked
// like any other, and a folder that cannot be listed is passed over.
bool holdsWorkTree(const std::string& folder, std::optional<int> depth = std::nullopt);

// Whether a folder strictly between `top` and `path` is the top of a
// repository, so `path` lies in one. Both absolute and standardised; false
// when `path` does not lie below `top`.
bool liesInWorkTree(const std::string& path, const std::string& top);

}  // namespace vantry

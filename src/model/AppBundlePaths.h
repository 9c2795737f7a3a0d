#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace vantry {

// Every path prefix of `path` that ends in a ".app" or ".app.bundle" folder,
// outermost first; the last component never counts.
std::vector<std::string> appBundlePrefixes(const std::string& path);

// The application bundle an executable belongs to: the innermost known bundle
// (or the known bundle a ".app.bundle" wrapper stands for), else the outermost
// ".app" of the path; nothing when no bundle encloses it.
std::optional<std::string> owningAppBundlePath(const std::string& executablePath,
                                               const std::set<std::string>& knownBundlePaths);

// The bundle a path names first: the path up to its first ".app/" with
// ".app" kept (so a nested bundle gives the outermost), or the path itself
// when it ends in ".app"; nothing otherwise.
std::optional<std::string> firstAppBundle(std::string_view path);

// System programs and anything inside an app, extension or XPC bundle; an
// empty path counts too. Case-sensitive.
bool isSystemOrBundledPath(const std::string& path);

}  // namespace vantry

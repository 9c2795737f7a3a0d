#pragma once

#include <optional>
#include <set>
#include <string>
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

// System programs and anything inside an app, extension or XPC bundle; an
// empty path counts too. Case-sensitive.
bool isSystemOrBundledPath(const std::string& path);

}  // namespace vantry

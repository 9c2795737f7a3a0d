#pragma once

#include "platform/CommandRunner.h"
#include "platform/DesktopApplications.h"

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace vantry {

// The identifiers of the installer packages the system recorded
// (`pkgutil --pkgs`), trimmed and lower-cased; empty where there is none.
std::set<std::string> installedPackageIDs(CommandRunner& runner);

// The installer name keys of installed software: of every ".app" entry of
// the folders and of the last dot-separated part of every package
// identifier (read with `installedPackageIDs` when not given); only keys of
// three characters or more.
std::set<std::string> installedNameKeys(const std::vector<std::string>& folders,
                                        const std::optional<std::set<std::string>>& packages, CommandRunner& runner);

// Whether an application with this identifier is installed: nothing for ""
// or an identifier without a "."; else whether one is found.
std::optional<bool> isBundleIDInstalled(std::string_view bundleID, const DesktopApplications& applications);

}  // namespace vantry

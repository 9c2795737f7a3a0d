#pragma once

#include "apps/PackageRegistry.h"
#include "platform/CommandRunner.h"
#include "platform/DesktopApplications.h"

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace vantry {

// The identifiers of the software the package systems record as installed
// (the register's Debian packages with their files there, flatpak
// application ids, snap names), trimmed and lower-cased; empty where there
// is none.
std::set<std::string> installedPackageIDs(CommandRunner& runner);
std::set<std::string> installedPackageIDs(const PackageRegistry& registry);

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

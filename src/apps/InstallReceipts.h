#pragma once

#include "apps/PackageRegistry.h"
#include "platform/CommandRunner.h"

#include <expected>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace vantry {

// Why the receipts of removed software could not be read.
enum class InstallReceiptError {
    packageToolFailed,  // a package tool that is installed did not answer
};

std::string_view userMessage(InstallReceiptError error);

// The receipts the package systems keep of software that was removed
// (decision 21), as the lower-cased identifiers the leftovers judge
// attributes a removed app's files by:
//   - Debian packages in state "rc" (payload gone, configuration kept);
//   - packages the dpkg logs record as removed or purged that are not
//     installed now;
//   - the ids of ~/.var/app/<id> and ~/snap/<name> folders no installation
//     lists (only installing that app makes them), only where flatpak, or
//     snap, answered: a package system that cannot be asked lists nothing,
//     and its folders are no one's receipts.
struct InstallReceiptSources {
    std::vector<std::string> dpkgLogs;     // oldest last: dpkg.log, dpkg.log.1
    std::vector<std::string> flatpakData;  // folders of per-app data named by flatpak id
    std::vector<std::string> snapData;     // folders of per-snap data named by snap name
    PackageRegistry::Tools tools;

    // This machine's: /var/log/dpkg.log and dpkg.log.1 through the system
    // root, ~/.var/app and ~/snap of the home.
    static InstallReceiptSources current();
};

std::expected<std::set<std::string>, InstallReceiptError> orphanedPackageIdentifiers(
    CommandRunner& runner, const InstallReceiptSources& sources);
// The same over a registry already read.
std::expected<std::set<std::string>, InstallReceiptError> orphanedPackageIdentifiers(
    const PackageRegistry& registry, const InstallReceiptSources& sources);

// The packages a dpkg log records as removed or purged ("<date> <time>
// remove|purge <package>[:<arch>] <version> ..."), in log order; a line cut
// short or not of that form is skipped.
std::vector<std::string> removedPackagesInDpkgLog(std::string_view log);

}  // namespace vantry

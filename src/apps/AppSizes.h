#pragma once

#include "model/InstalledApp.h"
#include "model/SignerIdentity.h"
#include "platform/CommandRunner.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vantry::AppsScanner {

// What removing a Debian-packaged app frees, by the removal its uninstall
// runs; nothing where that cannot be told.
using RemovalSize = std::function<std::optional<std::int64_t>(const InstalledApp&)>;

// Fills `appBytes`: one measurement of every app's bundle (a desktop
// application's content path when it has one: a flatpak's deploy folder, a
// snap's file) under the current scan scope; 0 for what cannot be measured.
// A Debian-packaged app's size is what removing it frees (`removalSize`),
// else the size its package states. What several apps share (one flatpak's
// several entries, one package's, a file two deploys hold by hard links)
// counts for the first of them only, as du counts them. Same apps, same order.
std::vector<InstalledApp> fillAppSizes(std::vector<InstalledApp> apps, const RemovalSize& removalSize);

// apt-get's figure for an app's removal plan (DebianRemovalPlan), the tools
// run by `runner` and asked again only when the package state changed (the
// package-state memo of removals); nothing for an app whose removal would
// take other packages or cannot be planned.
RemovalSize packageRemovalSize(std::shared_ptr<CommandRunner> runner);

// Fills `assocBytes`: one measurement of all associated places together; an
// app's figure is the sum over its own places (a place two apps list counts
// for both). Without any place the apps come back unchanged, nothing measured.
std::vector<InstalledApp> fillAssociatedSizes(std::vector<InstalledApp> apps);

// Bundle path -> developer name, for the apps a name is found for: from the
// code signature's publisher, the Info.plist's copyright notice and the
// bundle identifier; a desktop application's owner-given developer wins.
std::map<std::string, std::string> developersByPath(const std::vector<InstalledApp>& apps);

// The same with the signer reader given (tests answer signatures).
std::map<std::string, std::string> developersByPath(
    const std::vector<InstalledApp>& apps,
    const std::function<std::optional<SignerIdentity>(const std::string&)>& signer);

}  // namespace vantry::AppsScanner

#pragma once

#include "model/InstalledApp.h"
#include "model/SignerIdentity.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vantry::AppsScanner {

// Fills `appBytes`: one measurement of every app's bundle (a desktop
// application's content path when it has one) under the current scan scope;
// 0 for what cannot be measured. An app whose Debian package states its
// size keeps that size. What several apps share (one flatpak's several
// entries) counts for the first of them only. Same apps, same order.
std::vector<InstalledApp> fillAppSizes(std::vector<InstalledApp> apps);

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

#pragma once

#include "apps/FootprintDescent.h"
#include "files/FootprintSurface.h"
#include "model/AppFootprint.h"
#include "model/InstalledApp.h"
#include "platform/Places.h"

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vantry {

// What one hunt looks with.
struct FootprintHuntInputs {
    FootprintIdentity identity;
    std::string bundlePath;  // as the caller has it; standardised to compare
    std::set<std::string> siblingBundleIDs;
    std::set<std::string> siblingNames;
    std::vector<FootprintSurface> surfaces;
    bool readsOtherAppData = true;
    FootprintDescentLimits limits;
    std::string home;  // for the scope test of other apps' data
    // Folders whose entries are app containers named by their owner's id
    // (~/.var/app for flatpaks, ~/snap for snaps).
    std::set<std::string> ownerNamedContainers;
    // Other copies of the app a bundle index knows (at most 500); none when
    // empty. Linux keeps no such index, so the product passes none.
    std::function<std::vector<std::string>(const std::optional<std::string>& bundleID)> indexedCopies;
};

// The footprint of one app: what lies outside its bundle and belongs to it,
// with the evidence and confidence of each item. Only reads: surfaces one
// level deep, container metadata, a bounded descent into maker folders.
// Sorted by confidence, then path. Places it could not read are blind
// spots. Blocks; off the main thread.
AppFootprint huntFootprint(const FootprintHuntInputs& inputs);

// The hunt of an installed app over this home's surfaces, with its identity
// from the process-wide cache and the current scan scope.
AppFootprint huntFootprint(const InstalledApp& app, const std::set<std::string>& siblingBundleIDs,
                           const std::set<std::string>& siblingNames, const Places& places = Places::current());

// The catalogue of one home with decision 16's Linux counterparts, each
// after the surface it stands beside, with that surface's domain and flags
// (~/.var/app and ~/snap as app containers); every folder once.
std::vector<FootprintSurface> huntSurfaces(const Places& places);

// Sizes every item (DirectorySizer), records a blind spot for each size
// that is only a floor, and sorts by confidence, then size, largest first.
AppFootprint measureFootprint(AppFootprint footprint);

// The owner of a container: the first non-empty string of
// "Data/.com.apple.containermanagerd.metadata.plist" and
// ".com.apple.containermanagerd.metadata.plist" under "MCMMetadataIdentifier",
// then "Container.plist" under "Identifier"; nothing otherwise.
std::optional<std::string> containerMetadataIdentifier(const std::string& folder);

}  // namespace vantry

#pragma once

#include "apps/FootprintMatchKeys.h"
#include "files/FootprintSurface.h"
#include "model/AttributionEvidence.h"
#include "model/FootprintIdentity.h"

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vantry {

// One entry offered to the attribution: a surface's child, a child of a
// maker's folder, or a copy the bundle index knows.
struct FootprintCandidate {
    std::string path;
    std::string name;  // the last path component, lower-cased
    std::optional<std::string> containerMetadataID;
    std::optional<std::string> spotlightBundleID;
    CandidateSurface surface = CandidateSurface::shared;

    friend bool operator==(const FootprintCandidate&, const FootprintCandidate&) = default;
};

// What tied a candidate to the app and the text that matched.
struct Attribution {
    AttributionEvidence evidence;
    std::string matchedValue;

    friend bool operator==(const Attribution&, const Attribution&) = default;
};

// True when the name is the lower-cased identifier or begins with it and a ".".
bool isAnchored(std::string_view name, std::string_view identifier);

// Whether a container's owner identifier names the app: equal to its bundle
// identifier ignoring case; on Linux also the snap a snap's desktop id
// ("<snap>_<app>") starts with.
bool containerNamesApp(std::string_view containerID, std::string_view bundleID);

// The one piece of evidence for a candidate, by the first of nine steps that
// decides (container metadata, the bundle index, the anchored bundle
// identifier unless a longer sibling identifier claims it, app groups and
// containers, the team, the product name by surface, an embedded name, the
// declared maker's folder); nothing when none does or another installed app
// has the better claim. Without keys, they are made from the identity.
std::optional<Attribution> judgeCandidate(const FootprintCandidate& candidate, const FootprintIdentity& identity,
                                          const FootprintMatchKeys* keys, const std::set<std::string>& siblingBundleIDs,
                                          const std::set<std::string>& siblingNames);

// A folder named after the app's maker: its folded name (4 characters or
// more, first letter among the vendor initials) that begins a declared
// vendor token (declared true) or, failing that, a resembling one.
struct VendorFolder {
    std::string token;
    bool declared = false;

    friend bool operator==(const VendorFolder&, const VendorFolder&) = default;
};
std::optional<VendorFolder> vendorFolderMatch(std::string_view name, const std::set<std::string>& declared,
                                              const std::set<std::string>& resembling,
                                              const std::set<char>& initials);

// A folder that belongs to another installed app: named after its
// identifier (or that identifier and a "."-suffix), or its folded name
// begins with another app's folded name of 4 characters or more.
bool isSiblingFolder(std::string_view name, const std::set<std::string>& siblingBundleIDs,
                     const std::set<std::string>& siblingNames);

}  // namespace vantry

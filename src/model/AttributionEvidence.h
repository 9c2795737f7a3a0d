#pragma once

#include "base/RawEnum.h"

#include <string_view>

namespace vantry {

// How sure an attribution of a path to an app is; ordered, low is least.
enum class Confidence { low, medium, high, certain };

template <>
struct RawNames<Confidence> {
    static constexpr std::array names{"low", "medium", "high", "certain"};
};

// What tied a path to an app.
enum class AttributionEvidence {
    containerMetadata,
    spotlightIndex,
    bundleIDAnchored,
    appGroup,
    teamID,
    embeddedName,
    appPrivateName,
    normalizedName,
};

template <>
struct RawNames<AttributionEvidence> {
    static constexpr std::array names{"containerMetadata", "spotlightIndex", "bundleIDAnchored", "appGroup",
                                      "teamID",            "embeddedName",   "appPrivateName",   "normalizedName"};
};

// The user label of an evidence kind (English; the views localise it).
constexpr std::string_view label(AttributionEvidence evidence) {
    switch (evidence) {
    case AttributionEvidence::containerMetadata: return "Its private folder";
    case AttributionEvidence::spotlightIndex: return "Desktop search says so";
    case AttributionEvidence::bundleIDAnchored: return "Named after the app's own ID";
    case AttributionEvidence::appGroup: return "Shared with the maker's other apps";
    case AttributionEvidence::teamID: return "Signed by the same maker";
    case AttributionEvidence::embeddedName: return "Named after a piece inside the app";
    case AttributionEvidence::appPrivateName: return "A folder only this app used";
    case AttributionEvidence::normalizedName: return "Named after the app";
    }
    return "";
}

// The confidence an evidence kind earns: a fixed function of the kind.
constexpr Confidence confidence(AttributionEvidence evidence) {
    switch (evidence) {
    case AttributionEvidence::containerMetadata:
    case AttributionEvidence::spotlightIndex:
    case AttributionEvidence::bundleIDAnchored: return Confidence::certain;
    case AttributionEvidence::appGroup:
    case AttributionEvidence::teamID: return Confidence::high;
    case AttributionEvidence::embeddedName:
    case AttributionEvidence::appPrivateName: return Confidence::medium;
    case AttributionEvidence::normalizedName: return Confidence::low;
    }
    return Confidence::low;
}

}  // namespace vantry

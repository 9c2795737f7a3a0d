/*
 * Decides whether a file or folder belongs to an app, and on what evidence. judgeCandidate() goes
 * from the firmest sign to the loosest and stops at the first that decides, so the order of its
 * steps is part of the result. vendorFolderMatch() and isSiblingFolder() judge folders by name
 * alone, the first for the app's maker and the second for other installed apps. Names are compared
 * lower-cased or folded by normalizedToken(), and nothing is kept between calls.
 */
#include "apps/FootprintCandidate.h"

#include "base/PathText.h"
#include "base/TextCase.h"

namespace vantry {

namespace {

bool equalsOrPrefixesWithDot(std::string_view name, std::string_view lower) {
    // The dot stops a longer word from matching: "com.acme.app" takes "com.acme.app.plist" but not
    // "com.acme.apple". Both texts must already be lower-cased, and the size test keeps the index
    // in range.
    return name == lower || (name.size() > lower.size() && name.starts_with(lower) && name[lower.size()] == '.');
}

bool isAsciiAlnum(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

bool beginsSomeToken(const std::set<std::string>& tokens, const std::string& prefix) {
    for (const auto& token : tokens) {
        if (token.starts_with(prefix)) return true;
    }
    return false;
}

}  // namespace

bool isAnchored(std::string_view name, std::string_view identifier) {
    if (identifier.empty()) return false;
    return equalsOrPrefixesWithDot(name, lowercased(identifier));
}

bool containerNamesApp(std::string_view containerID, std::string_view bundleID) {
    const std::string container = lowercased(containerID);
    const std::string bundle = lowercased(bundleID);
    if (container.empty()) return false;
    if (container == bundle) return true;
    // At least one character must follow the "_": container "foo" names "foo_bar" (7 > 4) but not
    // "foo_" (4 > 4 fails).
    return bundle.size() > container.size() + 1 && bundle.starts_with(container) && bundle[container.size()] == '_';
}

std::optional<Attribution> judgeCandidate(const FootprintCandidate& candidate, const FootprintIdentity& identity,
                                          const FootprintMatchKeys* givenKeys,
                                          const std::set<std::string>& siblingBundleIDs,
                                          const std::set<std::string>& siblingNames) {
    std::optional<FootprintMatchKeys> madeKeys;
    // madeKeys is declared outside the if so that the keys outlive it; the pointer is used to the
    // end of the function.
    if (!givenKeys) givenKeys = &madeKeys.emplace(identity);
    const FootprintMatchKeys& keys = *givenKeys;
    const std::string& name = candidate.name;

    // A known owner settles the matter both ways. If it is not this app, the name is not tried,
    // however well it would fit.
    if (candidate.containerMetadataID) {
        if (identity.bundleID && containerNamesApp(*candidate.containerMetadataID, *identity.bundleID)) {
            return Attribution{AttributionEvidence::containerMetadata, *candidate.containerMetadataID};
        }
        return std::nullopt;
    }
    if (candidate.spotlightBundleID) {
        if (identity.bundleID && lowercased(*candidate.spotlightBundleID) == lowercased(*identity.bundleID)) {
            return Attribution{AttributionEvidence::spotlightIndex, *candidate.spotlightBundleID};
        }
        return std::nullopt;
    }
    if (identity.bundleID && isAnchored(name, *identity.bundleID)) {
        const std::size_t ownLength = identity.bundleID->size();
        for (const auto& sibling : siblingBundleIDs) {
            // Only longer identifiers can be a closer fit. A shorter sibling such as "com.acme"
            // would also match the app's own files and must not take them, and the app's own
            // identifier is passed over if it is in the set.
            if (sibling.size() <= ownLength) continue;
            // For the app "com.acme.app" with a sibling "com.acme.app.helper", the name
            // "com.acme.app.helper.plist" belongs to the sibling, and no later step may claim it
            // back.
            if (equalsOrPrefixesWithDot(name, lowercased(sibling))) return std::nullopt;
        }
        return Attribution{AttributionEvidence::bundleIDAnchored, *identity.bundleID};
    }
    for (const auto* identifiers : {&identity.appGroupIDs, &identity.iCloudContainerIDs}) {
        for (const auto& identifier : *identifiers) {
            const std::string lower = lowercased(identifier);
            // An empty identifier is skipped because it would match every name that begins with a
            // dot.
            if (!lower.empty() && equalsOrPrefixesWithDot(name, lower)) {
                return Attribution{AttributionEvidence::appGroup, lower};
            }
        }
    }
    if (identity.teamID && !identity.teamID->empty() && isAnchored(name, *identity.teamID)) {
        return Attribution{AttributionEvidence::teamID, *identity.teamID};
    }

    std::string stem = name;
    if (const std::string extension = pathExtension(name); !extension.empty()) {
        // The extra 1 is the dot: "foo.plist" keeps 9 - 5 - 1 = 3 characters.
        stem.resize(name.size() - extension.size() - 1);
    }
    const std::string folded = normalizedToken(stem);
    // Outside the shared surface, three characters and any product token are enough. On the shared
    // one the name must equal the full display name, with five characters or more.
    if (candidate.surface != CandidateSurface::shared) {
        if (folded.size() >= 3 && keys.productTokens.contains(folded)) {
            // If another installed app has the same folded name, the match is kept but with weaker
            // evidence, which FootprintBreakdown leaves for review.
            const auto evidence = siblingNames.contains(folded) ? AttributionEvidence::normalizedName
                                                                 : AttributionEvidence::appPrivateName;
            return Attribution{evidence, identity.displayName};
        }
    } else {
        const std::string display = normalizedToken(identity.displayName);
        if (folded.size() >= 5 && display.size() >= 5 && folded == display) {
            return Attribution{AttributionEvidence::normalizedName, identity.displayName};
        }
    }
    if (folded.size() >= 5 && keys.embeddedNames.contains(folded)) {
        return Attribution{AttributionEvidence::embeddedName, folded};
    }
    // Last resort: inside a declared maker's folder, an entry that no earlier step decided still
    // counts as the team's.
    if (candidate.surface == CandidateSurface::vendorDeclared) {
        return Attribution{AttributionEvidence::teamID, identity.teamID.value_or(identity.displayName)};
    }
    return std::nullopt;
}

std::optional<VendorFolder> vendorFolderMatch(std::string_view name, const std::set<std::string>& declared,
                                              const std::set<std::string>& resembling,
                                              const std::set<char>& initials) {
    if (initials.empty()) return std::nullopt;
    char initial = 0;
    for (char c : name) {
        // Leading punctuation is passed over, so "_Acme" has the initial "a". A name without an
        // ASCII letter or digit keeps 0 and matches nothing.
        if (isAsciiAlnum(c)) {
            initial = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
            break;
        }
    }
    if (initial == 0 || !initials.contains(initial)) return std::nullopt;
    std::string folded = normalizedToken(name);
    if (folded.size() < 4) return std::nullopt;
    // The folder's name must begin the token, not the reverse: "acme" fits the token
    // "acmesoftware", but "acmesoftwaretools" does not. Declared tokens go first, so a folder that
    // fits both sets is reported as declared.
    if (beginsSomeToken(declared, folded)) return VendorFolder{std::move(folded), true};
    if (beginsSomeToken(resembling, folded)) return VendorFolder{std::move(folded), false};
    return std::nullopt;
}

bool isSiblingFolder(std::string_view name, const std::set<std::string>& siblingBundleIDs,
                     const std::set<std::string>& siblingNames) {
    const std::string lower = lowercased(name);
    if (siblingBundleIDs.contains(lower)) return true;
    // Tries the text before each dot: "com.acme.app.data" is looked up as "com", "com.acme" and
    // "com.acme.app". The identifiers are not lower-cased here, so the set must hold them that
    // way.
    for (std::size_t dot = lower.find('.'); dot != std::string::npos; dot = lower.find('.', dot + 1)) {
        if (siblingBundleIDs.contains(lower.substr(0, dot))) return true;
    }
    const std::string folded = normalizedToken(name);
    if (folded.size() < 3) return false;
    for (const auto& sibling : siblingNames) {
        // Without the length limit, a sibling called "fox" would claim a folder named "foxglove".
        if (sibling.size() >= 4 && folded.starts_with(sibling)) return true;
    }
    return false;
}

}  // namespace vantry

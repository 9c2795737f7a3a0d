/*
 * Finds what an app keeps outside its bundle and, as a separate step, measures it. The overload
 * for an installed app gathers identity, surfaces and scan scope, then calls the overload that
 * does the search. That one judges the entries of each surface, passes unattributed maker folders
 * to the descent and adds indexed copies. All results meet in one map keyed by standardised path,
 * where the stronger evidence wins. Sizes are 0 until measureFootprint runs on the result.
 */
#include "apps/FootprintHunt.h"

#include "apps/FootprintBlindSpots.h"
#include "apps/FootprintCandidate.h"
#include "apps/InstalledAppIdentity.h"
#include "base/PathText.h"
#include "base/TextCase.h"
#include "files/DirectorySizer.h"
#include "files/ScanScope.h"
#include "platform/Log.h"
#include "platform/PathStandardization.h"
#include "platform/PlaceFitness.h"
#include "platform/PropertyList.h"
#include "processes/SpeedDiagnosis.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>

namespace vantry {

namespace {

bool admits(SurfaceEntries entries, const std::string& name) {
    switch (entries) {
        case SurfaceEntries::all: return true;
        case SurfaceEntries::hiddenOnly: return name.starts_with('.') && name != "." && name != "..";
        case SurfaceEntries::visibleOnly: return !name.starts_with('.');
    }
    // Reached only by a value that is none of the enumerators; such a surface admits nothing.
    return false;
}

// An unreadable file, a missing key, a value that is not a string and an empty string all give
// nothing, which is what lets containerMetadataIdentifier move on to its next file.
std::optional<std::string> stringIn(const std::string& file, const char* key) {
    auto read = readPropertyListFile(file);
    if (!read) return std::nullopt;
    const PropertyValue* value = read->find(key);
    if (!value) return std::nullopt;
    const std::string* text = value->asString();
    if (!text || text->empty()) return std::nullopt;
    return *text;
}

// Stores a judged entry with its readability and privilege.
void attribute(FootprintFindings& findings, const std::string& path, const std::string& standard,
               const Attribution& attribution, const std::string& domain, bool privileged) {
    const bool readable = isReadableByUser(path);
    if (!readable) {
        FootprintBlindSpots::record(path, "this account is not allowed to open it",
                                    FootprintBlindSpots::Kind::sizeIsAFloor);
    }
    keepStronger(findings, standard,
                 AttributedPath{path, 0, attribution.evidence, confidence(attribution.evidence),
                                attribution.matchedValue, domain, !readable || privileged});
}

// Takes the map by value so that the items can be moved out of it. The standardised keys are
// dropped, since each item carries the path under which it was found.
std::vector<AttributedPath> sortedByConfidenceThenPath(FootprintFindings findings) {
    std::vector<AttributedPath> paths;
    paths.reserve(findings.size());
    for (auto& [key, found] : findings) paths.push_back(std::move(found));
    std::sort(paths.begin(), paths.end(), [](const AttributedPath& a, const AttributedPath& b) {
        if (a.confidence != b.confidence) return a.confidence > b.confidence;
        return a.path < b.path;
    });
    return paths;
}

}  // namespace

std::optional<std::string> containerMetadataIdentifier(const std::string& folder) {
    if (auto id = stringIn(folder + "/Data/.com.apple.containermanagerd.metadata.plist", "MCMMetadataIdentifier")) {
        return id;
    }
    if (auto id = stringIn(folder + "/.com.apple.containermanagerd.metadata.plist", "MCMMetadataIdentifier")) {
        return id;
    }
    return stringIn(folder + "/Container.plist", "Identifier");
}

AppFootprint huntFootprint(const FootprintHuntInputs& inputs) {
    const auto start = std::chrono::steady_clock::now();
    const std::string bundleKey = standardizePath(inputs.bundlePath);
    FootprintDescent descent;
    descent.identity = inputs.identity;
    descent.keys = FootprintMatchKeys(inputs.identity);
    descent.siblingBundleIDs = inputs.siblingBundleIDs;
    descent.siblingNames = inputs.siblingNames;
    descent.limits = inputs.limits;
    FootprintFindings findings;

    // All surface paths are collected before the walk starts, so a doorway can recognise an entry
    // that is a surface itself even when that surface comes later in the list.
    std::set<std::string> surfacePaths;
    for (const auto& surface : inputs.surfaces) surfacePaths.insert(standardizePath(surface.path));

    for (const auto& surface : inputs.surfaces) {
        if (!inputs.readsOtherAppData && ScanScope::isOtherAppData(surface.path, inputs.home)) continue;
        auto listed = listEntryNames(surface.path);
        if (!listed) {
            // A surface that does not exist is normal and leaves no trace. Only a folder that
            // exists but could not be listed becomes a blind spot.
            if (::access(surface.path.c_str(), F_OK) == 0) {
                FootprintBlindSpots::record(surface.path, "the folder would not open",
                                            FootprintBlindSpots::Kind::couldNotLook);
            }
            continue;
        }
        const bool namedByOwner = inputs.ownerNamedContainers.contains(standardizePath(surface.path));
        for (const auto& name : *listed) {
            if (!admits(surface.entries, name)) continue;
            const std::string child = joinPath(surface.path, name);
            const std::string standard = standardizePath(child);
            // Without this, a folder searched as its own surface would also be judged as a single
            // item of the doorway, and could be attributed as a whole.
            if (surface.isDoorway && surfacePaths.contains(standard)) continue;
            std::optional<std::string> container;
            if (surface.resolvesContainerMetadata) {
                container = containerMetadataIdentifier(child);
                // Metadata wins over the folder name. In an owner-named folder, an entry
                // "org.example.App" without metadata gets "org.example.App" as its container
                // identifier, in its original case.
                if (!container && namedByOwner) container = name;
            }
            FootprintCandidate candidate{child, lowercased(name), container, std::nullopt, surface.nameClass};
            if (!insideBundle(standard, bundleKey)) {
                auto attribution = judgeCandidate(candidate, descent.identity, &descent.keys, descent.siblingBundleIDs,
                                                  descent.siblingNames);
                if (attribution) {
                    attribute(findings, child, standard, *attribution, surface.domain, surface.privileged);
                    // Attributed as a whole, so nothing below it is looked at.
                    continue;
                }
            }
            // An entry with a known container identifier that was not attributed is left alone,
            // even if its name would match the maker; only entries without one can lead to a
            // descent.
            if (container) continue;
            auto maker = vendorFolderMatch(name, descent.keys.declaredVendorTokens, descent.keys.resemblingVendorTokens,
                                           descent.keys.vendorInitials);
            if (!maker || isSiblingFolder(name, descent.siblingBundleIDs, descent.siblingNames)) continue;
            // Depth starts at 1 for each maker folder, but the same descent object serves all
            // surfaces, so the folder budget runs on from one surface to the next.
            if (isRealDirectory(child)) descent.descend(child, maker->declared, 1, bundleKey, surface, findings);
        }
    }
    descent.reportStop();

    // An empty std::function tests false here; calling it would throw.
    if (inputs.indexedCopies) {
        for (const auto& copy : inputs.indexedCopies(inputs.identity.bundleID)) {
            // An indexed copy was looked up by bundle identifier, so the candidate carries that
            // identifier as well as its name. It still has to pass the same judgement, and a copy
            // that fails it is dropped without a descent.
            FootprintCandidate candidate{copy, lowercased(lastPathComponent(copy)), std::nullopt,
                                         inputs.identity.bundleID, CandidateSurface::shared};
            const std::string standard = standardizePath(copy);
            if (insideBundle(standard, bundleKey)) continue;
            auto attribution = judgeCandidate(candidate, descent.identity, &descent.keys, descent.siblingBundleIDs,
                                              descent.siblingNames);
            // A copy already found on a surface keeps the surface's record unless this evidence is
            // stronger, because keepStronger lets the first one win a tie.
            if (attribution) attribute(findings, copy, standard, *attribution, "Spotlight", false);
        }
    }

    AppFootprint footprint{inputs.bundlePath, inputs.identity, sortedByConfidenceThenPath(std::move(findings))};
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    huntLog().debug("hunted {} in {} ms — {} found", inputs.identity.displayName, elapsed, footprint.paths.size());
    return footprint;
}

std::vector<FootprintSurface> huntSurfaces(const Places& places) {
    struct Counterpart {
        Place place;
        bool containers;
    };
    // The flag says whether the counterpart's entries are resolved as containers; only the user
    // containers place sets it.
    static constexpr Counterpart kCounterparts[] = {
        {Place::userApplicationSupport, false}, {Place::userCaches, false},         {Place::userPreferences, false},
        {Place::userLogs, false},               {Place::userContainers, true},      {Place::userLaunchAgents, false},
        {Place::systemCaches, false},           {Place::systemLogs, false},         {Place::systemLaunchAgents, false},
        {Place::systemLaunchDaemons, false},
    };
    std::vector<FootprintSurface> surfaces;
    std::set<std::string> seen;
    auto add = [&](FootprintSurface surface) {
        // The first surface with a given standardised path wins. A later one for the same folder
        // is dropped along with its domain and flags, so the order of the add calls matters.
        if (seen.insert(standardizePath(surface.path)).second) surfaces.push_back(std::move(surface));
    };
    for (const auto& surface : FootprintSurface::catalog(places.home())) {
        // Added as a copy, because the surface still serves as the template for its counterparts
        // below.
        add(surface);
        for (const auto& counterpart : kCounterparts) {
            // The place is matched to the catalogue surface by standardised path, not by domain
            // text, so a place whose literal path is not in the catalogue adds no counterparts.
            if (standardizePath(places.literal(counterpart.place)) != standardizePath(surface.path)) continue;
            for (const auto& path : places.counterparts(counterpart.place)) {
                FootprintSurface linux = surface;
                linux.path = path;
                // Overrides the copied flag, so a counterpart resolves container metadata
                // according to the table, whatever the surface beside it does.
                linux.resolvesContainerMetadata = counterpart.containers;
                add(std::move(linux));
            }
        }
    }
    return surfaces;
}

AppFootprint huntFootprint(const InstalledApp& app, const std::set<std::string>& siblingBundleIDs,
                           const std::set<std::string>& siblingNames, const Places& places) {
    FootprintHuntInputs inputs;
    inputs.identity = cachedFootprintIdentity(app);
    inputs.bundlePath = app.bundlePath;
    inputs.siblingBundleIDs = siblingBundleIDs;
    inputs.siblingNames = siblingNames;
    inputs.surfaces = huntSurfaces(places);
    inputs.readsOtherAppData = ScanScope::current().readsOtherAppData;
    inputs.home = places.home();
    // These are the folders huntSurfaces adds as counterparts of the user containers place,
    // standardised the same way as in the lookup during the hunt. A different form of the path
    // would lose the fallback to the entry's name.
    for (const auto& folder : places.counterparts(Place::userContainers)) {
        inputs.ownerNamedContainers.insert(standardizePath(folder));
    }
    AppFootprint footprint = huntFootprint(inputs);
    // A work tree or a user folder is never an app's leftover, whatever its name.
    std::erase_if(footprint.paths, [&](const AttributedPath& item) {
        auto kept = neverACache(places, item.path);
        if (kept) huntLog().info("{} is no leftover: it {}", priv(item.path), pub(std::string(neverACachePhrase(*kept))));
        return kept.has_value();
    });
    return footprint;
}

AppFootprint measureFootprint(AppFootprint footprint) {
    if (footprint.paths.empty()) return footprint;
    std::vector<std::string> paths;
    for (const auto& item : footprint.paths) paths.push_back(item.path);
    const auto reaches = DirectorySizer::reaches(paths, ScanScope::current());
    for (auto& item : footprint.paths) {
        // Read before the size lookup, so an item for which no size came back still gets its
        // identity.
        item.identity = FileIdentity::read(item.path);
        auto found = reaches.find(item.path);
        // Such an item keeps the size it came with, which is 0 straight after a hunt, and gets no
        // blind spot here.
        if (found == reaches.end()) continue;
        const auto& reach = found->second;
        item.sizeBytes = reach.bytes;
        // The case with both causes is tested first, so an item gets one blind spot that names
        // both instead of only the first that applies.
        if (reach.unreadable > 0 && reach.linksNotFollowed > 0) {
            FootprintBlindSpots::record(item.path,
                                        "part of it is closed to this account, and part of it lives elsewhere",
                                        FootprintBlindSpots::Kind::sizeIsAFloor);
        } else if (reach.unreadable > 0) {
            FootprintBlindSpots::record(item.path, "part of it is closed to this account",
                                        FootprintBlindSpots::Kind::sizeIsAFloor);
        } else if (reach.linksNotFollowed > 0) {
            FootprintBlindSpots::record(item.path, "part of it lives elsewhere and is only pointed at from here",
                                        FootprintBlindSpots::Kind::sizeIsAFloor);
        }
    }
    // The sort is stable, so items equal in confidence and size keep the path order the hunt gave
    // them. At equal confidence, 900 bytes come before 20, and two items of 20 stay as they were.
    std::stable_sort(footprint.paths.begin(), footprint.paths.end(), [](const AttributedPath& a, const AttributedPath& b) {
        if (a.confidence != b.confidence) return a.confidence > b.confidence;
        return a.sizeBytes > b.sizeBytes;
    });
    return footprint;
}

}  // namespace vantry

/*
 * Builds the rail's sections of scans and works out what a selection means against them. rail
 * makes the sections, adjusted and visible return changed or filtered copies, and the
 * ScanSelection functions look up ids in whatever sections they are handed. A selection stores ids
 * only, so a scan that has left the rail is dropped or replaced by the whole volume when it is
 * looked up. The section id `places` separates the one place from the lenses throughout.
 */
#include "disk/ScanRail.h"

#include "base/HashCombine.h"

#include <algorithm>

namespace vantry {

std::string title(ScanRailSectionID section) {
    switch (section) {
        case ScanRailSectionID::places: return "Scan in";
        case ScanRailSectionID::questions: return "Scan for";
        case ScanRailSectionID::yours: return "Your searches";
    }
    return {};
}

// The places and yours sections get their group even when it has no scans, while the suggested
// group is added only when it has some. Code that asks whether a section is empty must therefore
// look at the scans, not the groups.
std::vector<ScanRailSection> ScanRailSection::rail(const std::vector<DiskCategoryID>& categories,
                                                   const std::vector<Scan>& suggested, const std::vector<Scan>& saved,
                                                   double yearSeconds) {
    std::vector<Scan> places{Scan::wholeVolume()};
    for (Scan& place : Scan::placeScans(categories)) places.push_back(std::move(place));
    ScanRailSection questions{ScanRailSectionID::questions,
                              {{"questions",
                                std::nullopt,
                                {Scan::neverOpened(), Scan::overAYearAgo(yearSeconds), Scan::bigFiles(),
                                 Scan::installersAlreadyUsed()}}}};
    if (!suggested.empty()) questions.groups.push_back({"suggested", "Suggested Scans", suggested});
    return {{ScanRailSectionID::places, {{"places", std::nullopt, std::move(places)}}},
            std::move(questions),
            {ScanRailSectionID::yours, {{"yours", std::nullopt, saved}}}};
}

std::vector<Scan> ScanRailSection::allScans(const ScanRailSection& section) {
    std::vector<Scan> scans;
    for (const auto& group : section.groups) scans.insert(scans.end(), group.scans.begin(), group.scans.end());
    return scans;
}

std::vector<Scan> ScanRailSection::everyScan(const std::vector<ScanRailSection>& sections) {
    std::vector<Scan> scans;
    for (const auto& section : sections)
        for (const auto& group : section.groups) scans.insert(scans.end(), group.scans.begin(), group.scans.end());
    return scans;
}

std::vector<ScanRailSection> ScanRailSection::visible(const std::vector<ScanRailSection>& sections,
                                                      bool keepEmptyYours) {
    std::vector<ScanRailSection> shown;
    for (const auto& section : sections) {
        // A saved-searches section with nothing saved still has one group, so counting groups
        // would show it every time.
        const bool holdsScan = std::ranges::any_of(section.groups, [](const auto& group) { return !group.scans.empty(); });
        if (holdsScan || (keepEmptyYours && section.id == ScanRailSectionID::yours)) shown.push_back(section);
    }
    return shown;
}

// Takes the sections by value and edits that copy, leaving the caller's untouched. A scan id that
// appears in several groups is adjusted in each of them.
std::vector<ScanRailSection> ScanRailSection::adjusted(const std::unordered_map<UUID, ScanValue>& adjustments,
                                                       std::vector<ScanRailSection> sections) {
    if (adjustments.empty()) return sections;
    for (auto& section : sections)
        for (auto& group : section.groups)
            for (auto& scan : group.scans)
                if (auto found = adjustments.find(scan.id); found != adjustments.end()) scan = scan.adjusted(found->second);
    return sections;
}

std::unordered_map<UUID, ScanCount> railTally(const std::vector<Scan>& scans, const std::vector<CategoryFile>& pool,
                                          Date now, const FileKinds& kinds) {
    std::unordered_map<UUID, ScanCount> counts;
    for (const auto& scan : scans) {
        // A new zeroed count for each scan keeps one scan's totals out of the next.
        ScanCount count;
        ScanEngine::count(scan, pool, now, kinds, count.count, count.bytes);
        counts[scan.id] = count;
    }
    return counts;
}

namespace {

bool isPlaces(const ScanRailSection& section) { return section.id == ScanRailSectionID::places; }

}  // namespace

// Searches every section it is given, so callers that want a true place pass only the places
// sections; otherwise a question's id would be accepted as a place.
UUID ScanSelection::resolvedPlace(const std::optional<UUID>& place, const std::vector<ScanRailSection>& sections) {
    if (place) {
        for (const auto& scan : ScanRailSection::everyScan(sections))
            if (scan.id == *place) return *place;
    }
    return Scan::wholeVolume().id;
}

// Run this after the rail changes: with two ticked lenses of which one was deleted, the result
// keeps the other. A lens id that belongs to a place is dropped too, because `offered` is filled
// from the other sections only.
ScanSelection ScanSelection::reconciled(const ScanSelection& selection, const std::vector<ScanRailSection>& sections) {
    std::vector<ScanRailSection> places;
    std::set<UUID> offered;
    for (const auto& section : sections) {
        if (isPlaces(section)) places.push_back(section);
        else
            for (const auto& scan : ScanRailSection::allScans(section)) offered.insert(scan.id);
    }
    ScanSelection result{resolvedPlace(selection.place, places), {}};
    for (const auto& lens : selection.lenses)
        if (offered.contains(lens)) result.lenses.insert(lens);
    return result;
}

Scan ScanSelection::placeScan(const ScanSelection& selection, const std::vector<ScanRailSection>& sections) {
    std::vector<ScanRailSection> places;
    std::ranges::copy_if(sections, std::back_inserter(places), isPlaces);
    const UUID resolved = resolvedPlace(selection.place, places);
    for (const auto& scan : ScanRailSection::everyScan(places))
        if (scan.id == resolved) return scan;
    // Reached when the resolved id is the whole volume's but the sections hold no such scan, for
    // example when they are empty.
    return Scan::wholeVolume();
}

// Walks the rail rather than the set, because the set is ordered by id and would lose the rail's
// order. Ids without a scan in the rail add nothing.
std::vector<Scan> ScanSelection::lensScans(const ScanSelection& selection, const std::vector<ScanRailSection>& sections) {
    std::vector<Scan> lenses;
    for (const auto& section : sections) {
        if (isPlaces(section)) continue;
        for (const auto& scan : ScanRailSection::allScans(section))
            if (selection.lenses.contains(scan.id)) lenses.push_back(scan);
    }
    return lenses;
}

// Compares ids alone, so places, saved searches and the remaining built-in questions all give
// `everything`.
DiskAllLens matchingLens(const UUID& scan) {
    if (scan == Scan::neverOpened().id) return DiskAllLens::neverOpened;
    // The year question's id does not depend on the age it is built with.
    if (scan == Scan::overAYearAgo(0).id) return DiskAllLens::overAYearAgo;
    return DiskAllLens::everything;
}

}  // namespace vantry

// The set iterates in sorted order, so equal selections hash alike whatever order their lenses
// were ticked in.
std::size_t std::hash<vantry::ScanSelection>::operator()(const vantry::ScanSelection& selection) const noexcept {
    std::size_t seed = std::hash<vantry::UUID>()(selection.place);
    for (const auto& lens : selection.lenses) vantry::hashInto(seed, std::hash<vantry::UUID>()(lens));
    return seed;
}

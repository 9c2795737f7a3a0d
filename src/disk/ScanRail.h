#pragma once

#include "base/RawEnum.h"
#include "disk/DiskRoute.h"
#include "disk/Scan.h"
#include "disk/ScanEngine.h"
#include "disk/ScanValue.h"
#include "model/DiskCategoryID.h"
#include "model/UUID.h"

#include <array>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace vantry {

enum class ScanRailSectionID { places, questions, yours };

template <>
struct RawNames<ScanRailSectionID> {
    static constexpr std::array names{"places", "questions", "yours"};
};

// "Scan in", "Scan for", "Your searches".
std::string title(ScanRailSectionID section);

struct ScanRailGroup {
    std::string id;
    std::optional<std::string> title;
    std::vector<Scan> scans;

    friend bool operator==(const ScanRailGroup&, const ScanRailGroup&) = default;
};

struct ScanRailSection {
    ScanRailSectionID id = ScanRailSectionID::places;
    std::vector<ScanRailGroup> groups;

    // Always the three sections: "Whole volume" and the offered categories'
    // places; the five built-in questions, then "Suggested Scans" when there
    // are any; the user's saved scans.
    static std::vector<ScanRailSection> rail(const std::vector<DiskCategoryID>& categories,
                                             const std::vector<Scan>& suggested, const std::vector<Scan>& saved,
                                             double yearSeconds);
    // The scans of every group, in order.
    static std::vector<Scan> allScans(const ScanRailSection& section);
    // The sections holding a scan, and `yours` even empty when asked.
    static std::vector<ScanRailSection> visible(const std::vector<ScanRailSection>& sections, bool keepEmptyYours);
    // Every scan with an entry adjusted to its value; everything else unchanged.
    static std::vector<ScanRailSection> adjusted(const std::unordered_map<UUID, ScanValue>& adjustments,
                                                 std::vector<ScanRailSection> sections);
    // Every scan of the sections, section after section.
    static std::vector<Scan> everyScan(const std::vector<ScanRailSection>& sections);

    friend bool operator==(const ScanRailSection&, const ScanRailSection&) = default;
};

// What the all-files rail has chosen: one place to look in and any number
// of questions (lenses) that narrow what is found there.
struct ScanSelection {
    UUID place;
    std::set<UUID> lenses;

    // The place itself when some scan of the sections has its id, else "Whole volume".
    static UUID resolvedPlace(const std::optional<UUID>& place, const std::vector<ScanRailSection>& sections);
    // The place resolved among the places, the lenses cut to questions and
    // saved searches still in the rail.
    static ScanSelection reconciled(const ScanSelection& selection, const std::vector<ScanRailSection>& sections);
    // The selected place's scan; a fresh "Whole volume" when it is not offered.
    static Scan placeScan(const ScanSelection& selection, const std::vector<ScanRailSection>& sections);
    // The ticked questions and saved searches in rail order.
    static std::vector<Scan> lensScans(const ScanSelection& selection, const std::vector<ScanRailSection>& sections);

    friend bool operator==(const ScanSelection&, const ScanSelection&) = default;
};

// How much of the pool each scan catches, by scan id; of two scans with one
// id the later counts.
std::unordered_map<UUID, ScanCount> railTally(const std::vector<Scan>& scans, const std::vector<CategoryFile>& pool,
                                          Date now, const FileKinds& kinds);

// The all-files lens whose built-in scan has this id; `everything` otherwise.
DiskAllLens matchingLens(const UUID& scan);

}  // namespace vantry

template <>
struct std::hash<vantry::ScanSelection> {
    std::size_t operator()(const vantry::ScanSelection& selection) const noexcept;
};

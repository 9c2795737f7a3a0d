#pragma once

#include "base/Dates.h"
#include "disk/Criterion.h"
#include "disk/ScanMatch.h"
#include "disk/ScanOrigin.h"
#include "model/DiskCategoryID.h"
#include "model/FileKind.h"
#include "model/UUID.h"

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace vantry {

// The kind of each file of a pool, by path; a file without an entry has no
// known kind.
using FileKinds = std::unordered_map<std::string, FileKind>;

// A question the user asks about the files on the disk ("Find files that…"):
// where to look (no places: everywhere), its rules in the user's order, and
// whether all or any of them must hold. Whether a file answers it is the scan
// engine's business.
struct Scan {
    UUID id;
    std::string name;
    std::vector<DiskCategoryID> places;
    std::vector<Criterion> criteria;
    ScanMatch match = ScanMatch::all;
    ScanOrigin origin = ScanOrigin::user;

    // The first rule whose comparator takes a value: the one the dial moves.
    const Criterion* adjustableCriterion() const;

    // The scan with its adjustable rule set to the value, fitted to that rule
    // (a value of the wrong case gives the attribute's default); unchanged
    // when nothing is adjustable.
    Scan adjusted(const ScanValue& value) const;

    // Whether the new-scan sheet may save it: a name that is not blank, and
    // no rule that needs a value left without one (an empty kind, a blank text).
    bool isSavable() const;

    // The built-in questions: fixed ids, origin builtIn, match all, no places,
    // each rule with a fresh id.
    static Scan neverOpened();
    static Scan overAYearAgo(double yearSeconds);
    static Scan bigFiles();
    static Scan installersAlreadyUsed();
    static Scan alsoInICloud();
    // The built-in places: "Whole volume" (no places, no rules) and one scan
    // per offered category, in declaration order, apps never.
    static Scan wholeVolume();
    static std::vector<Scan> placeScans(const std::vector<DiskCategoryID>& categories);

    // An id made from the content (rule words, places, match), the same for
    // the same question in any order on every launch in one language.
    static UUID stableID(const std::vector<Criterion>& criteria, const std::vector<DiskCategoryID>& places,
                         ScanMatch match);

    friend bool operator==(const Scan&, const Scan&) = default;
};

}  // namespace vantry

template <>
struct std::hash<vantry::Scan> {
    std::size_t operator()(const vantry::Scan& scan) const;
};

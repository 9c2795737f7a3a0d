#pragma once

#include "base/Dates.h"
#include "base/HashCombine.h"
#include "base/RawEnum.h"
#include "files/DocumentDuplicateSet.h"
#include "files/FileCandidate.h"

#include <array>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vantry {

// A ready choice for copies that share one folder: keep one, review the others.
struct OwnFileDecision {
    std::string title;               // "Keep One, Review the Other" / "Keep One, Review 3"
    std::string keeps;               // the name of the file that stays
    std::vector<std::string> picks;  // the paths offered for review, in group order

    friend bool operator==(const OwnFileDecision&, const OwnFileDecision&) = default;
};

// One group of the own-documents review: a family of versions, a family of
// byte-identical copies, or everything else.
struct OwnFileGroup {
    enum class Kind { versions, copies, everythingElse };

    std::string id;  // the family's id; "rest" for everything else
    std::string title;
    Kind kind = Kind::everythingElse;
    std::vector<FileCandidate> files;  // family order; for everything else, the input's order
    std::optional<OwnFileDecision> decision;

    friend bool operator==(const OwnFileGroup&, const OwnFileGroup&) = default;

    // The families among the files (in the families' own order), then the
    // files in no family under "Everything else in " and the place name.
    static std::vector<OwnFileGroup> groups(const std::vector<FileCandidate>& files, const DocumentDigests& digests,
                                            const std::string& placeName);
    // The group of one family; copies in one folder get a decision.
    static OwnFileGroup family(const DocumentDuplicateSet& family, const DocumentDigests& digests);

    // "3 versions · newest 2 days ago", "2 copies, same file, in 2 folders", "4 files".
    std::string subtitle(Date now) const;
    // The latest opening (or, unopened, creation) among the members.
    std::optional<Date> newest() const;
    std::vector<std::string> paths() const;
    // The distinct folders of the members, in first-appearance order.
    std::vector<std::string> folders() const;

    // The ids of the version and copy groups (the ones shown expanded at first).
    static std::set<std::string> familyIDs(const std::vector<OwnFileGroup>& groups);
    // The first family whose members are exactly the selected paths.
    static std::optional<OwnFileGroup> matching(const std::set<std::string>& selected,
                                                const std::vector<OwnFileGroup>& groups);
};

template <>
struct RawNames<OwnFileGroup::Kind> {
    static constexpr std::array names{"versions", "copies", "everythingElse"};
};

// "today", "yesterday", "5 days ago", else the month and year.
std::string relativeDay(Date date, Date now);

}  // namespace vantry

template <>
struct std::hash<vantry::OwnFileDecision> {
    std::size_t operator()(const vantry::OwnFileDecision& decision) const {
        std::size_t seed = std::hash<std::string>{}(decision.title);
        vantry::hashInto(seed, decision.keeps);
        for (const auto& pick : decision.picks) vantry::hashInto(seed, pick);
        return seed;
    }
};

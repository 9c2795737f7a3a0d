#pragma once

#include "base/RawEnum.h"
#include "files/FileCandidate.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vantry {

enum class DuplicateKind { exactCopies, versions };

template <>
struct RawNames<DuplicateKind> {
    static constexpr std::array names{"exactCopies", "versions"};
};

// Path -> "<length>-<whole-content digest>": equal texts mean byte-identical
// documents.
using DocumentDigests = std::map<std::string, std::string>;

// One family of documents among the surveyed ones: exact copies, or versions
// of one document.
struct DocumentDuplicateSet {
    std::string title;  // exact copies: the first member's name; versions: the stem
    DuplicateKind kind = DuplicateKind::exactCopies;
    std::vector<FileCandidate> files;  // two or more

    // The kind's raw value, "|", the title, "|", and the sorted paths joined with "|".
    std::string id() const;

    // What removing every member but the largest would free.
    std::int64_t reclaimableBytes() const;

    // The distinct parent folders of the members, at their first appearance.
    std::vector<std::string> folders() const;

    // The members to offer for removal: of each group of identical members
    // that share one folder, all but the keeper. A version family offers
    // none: which version to keep is the user's call.
    std::vector<FileCandidate> redundantCopies(const DocumentDigests& digests) const;

    friend bool operator==(const DocumentDuplicateSet&, const DocumentDuplicateSet&) = default;

    // Every family among the documents: the version families first take their
    // members, the rest form exact-copy families; biggest reclaimable first,
    // exact copies before versions on a tie.
    static std::vector<DocumentDuplicateSet> find(const std::vector<FileCandidate>& documents,
                                                  const DocumentDigests& digests);

    // Documents of one stem and extension, when the bucket has a version
    // number and at least one member names itself a version; members highest
    // version first.
    static std::vector<DocumentDuplicateSet> versionFamilies(const std::vector<FileCandidate>& documents);

    // Documents with equal digests; members largest first.
    static std::vector<DocumentDuplicateSet> exactCopies(const std::vector<FileCandidate>& documents,
                                                         const DocumentDigests& digests);

    // The one to keep of a list: a name without a copy mark, then the shorter
    // name, then the smaller path; nothing for an empty list.
    static std::optional<FileCandidate> keeper(const std::vector<FileCandidate>& documents);

    // The redundant copies of every family, in family order.
    static std::vector<FileCandidate> redundantCopies(const std::vector<DocumentDuplicateSet>& families,
                                                      const DocumentDigests& digests);
};

}  // namespace vantry

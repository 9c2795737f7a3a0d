#pragma once

#include "disk/FileCandidate.h"
#include "model/RawEnum.h"

#include <array>
#include <string>
#include <vector>

namespace vantry {

enum class DuplicateKind { exactCopies, versions };

template <>
struct RawNames<DuplicateKind> {
    static constexpr std::array names{"exactCopies", "versions"};
};

// One family of documents among the surveyed ones: exact copies, or versions
// of one document.
struct DocumentDuplicateSet {
    std::string title;
    DuplicateKind kind = DuplicateKind::exactCopies;
    std::vector<FileCandidate> files;

    // The kind's raw value, "|", the title, "|", and the sorted paths joined with "|".
    std::string id() const;

    friend bool operator==(const DocumentDuplicateSet&, const DocumentDuplicateSet&) = default;
};

}  // namespace vantry

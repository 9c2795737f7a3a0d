#pragma once

#include "disk/OwnFileGroup.h"
#include "files/FileCandidate.h"

#include <optional>
#include <string>
#include <vector>

namespace vantry {

// The other members of a document's family, in words and by path.
struct OwnFileRelatives {
    std::string sentence;            // "2 older versions", "1 other copy, the same file"
    std::vector<std::string> paths;  // the others, in group order

    friend bool operator==(const OwnFileRelatives&, const OwnFileRelatives&) = default;

    // Nothing without a family group or without another member.
    static std::optional<OwnFileRelatives> make(const FileCandidate& file, const std::optional<OwnFileGroup>& group);
    // A file's copies, byte for byte (FileCopies::copiesOf): "2 other copies,
    // the same file"; nothing without one.
    static std::optional<OwnFileRelatives> ofCopies(const std::vector<FileCandidate>& copies);
};

}  // namespace vantry

#pragma once

#include "base/Dates.h"
#include "base/TextCase.h"
#include "disk/OwnFileGroup.h"
#include "files/FileCandidate.h"
#include "model/LastOpened.h"

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace vantry {

// One row of the own-documents table: a group's heading or one file.
struct OwnFilesRow {
    using Content = std::variant<OwnFileGroup, FileCandidate>;  // heading, or file

    std::string id;  // a file row's path; "group:" and the group's id for a heading
    Content content;
    std::string name;
    std::optional<std::string> subtitle;  // a file row's folder, home as "~"
    std::string finding;                  // "" when nothing was found
    std::optional<std::string> explanation;
    std::int64_t bytes = 0;
    LastOpened lastOpened = LastOpened::unmeasured();
    std::optional<OwnFileDecision> decision;
    std::string searchKey;

    friend bool operator==(const OwnFilesRow&, const OwnFilesRow&) = default;

    // The table's sort keys: plain byte order on the lower-cased texts; never
    // opened and unrecorded both sort as the distant past.
    std::string nameKey() const { return lowercased(name); }
    std::string findingKey() const { return lowercased(finding); }
    Date lastOpenedKey() const { return lastOpened.date().value_or(distantPast()); }
    std::int64_t sizeKey() const { return bytes; }
};

}  // namespace vantry

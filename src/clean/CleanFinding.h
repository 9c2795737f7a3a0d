#pragma once

#include "clean/CleanEvidence.h"
#include "platform/FileIdentity.h"
#include "removal/CleanTarget.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vantry {

// One removable item a detector found.
struct CleanFinding {
    CleanTarget target = CleanTarget::appCaches;
    std::string path;
    std::string displayName;
    std::int64_t bytes = 0;
    CleanEvidence evidence;
    std::optional<FileIdentity> identity;  // read when the item was found
    // Of a folder: how many files the user wrote lie directly in it
    // (UserFilesInside), as the look read it.
    std::int64_t userFiles = 0;

    // The target's raw value, ":", the path.
    std::string id() const {
        const std::string_view raw = rawValue(target);
        std::string made;
        made.reserve(raw.size() + 1 + path.size());
        return made.append(raw).append(":").append(path);
    }

    friend bool operator==(const CleanFinding&, const CleanFinding&) = default;
};

// The lane a finding goes by: its target's, except that a folder holding
// files the user wrote goes to the Trash, never for good.
inline CleanDisposal laneOf(const CleanFinding& finding) {
    const CleanDisposal lane = disposal(finding.target);
    return lane == CleanDisposal::permanent && finding.userFiles > 0 ? CleanDisposal::trash : lane;
}

}  // namespace vantry

#pragma once

#include "base/RawEnum.h"
#include "removal/CleanTarget.h"

#include <nlohmann/json_fwd.hpp>

namespace vantry {

// Why a target was read only partly.
enum class CleanCoverageGap { needsFullDiskAccess };

template <>
struct RawNames<CleanCoverageGap> {
    static constexpr std::array names{"needsFullDiskAccess"};
};

// A target that a scan read only partly, and why.
struct CleanPartialCoverage {
    CleanTarget target = CleanTarget::trash;
    CleanCoverageGap gap = CleanCoverageGap::needsFullDiskAccess;

    friend bool operator==(const CleanPartialCoverage&, const CleanPartialCoverage&) = default;
};

// {"target":"mailAttachmentCopies","gap":"needsFullDiskAccess"}; both keys
// are required and an unknown raw value fails.
void to_json(nlohmann::json& json, const CleanPartialCoverage& coverage);
void from_json(const nlohmann::json& json, CleanPartialCoverage& coverage);

}  // namespace vantry

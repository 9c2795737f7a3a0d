#pragma once

#include "clean/CleanReviewSection.h"
#include "removal/CleanTarget.h"

#include <optional>
#include <string>
#include <vector>

namespace vantry {

// A titled run of review sections: the user's own files, or one cleanup group.
struct CleanReviewBand {
    static constexpr const char* kUserReviewID = "userReview";

    std::string id;                   // "userReview", else the group's raw value
    std::optional<CleanGroup> group;  // none for the user's own files
    std::string title;
    std::optional<std::string> detail;
    std::vector<CleanReviewSection> sections;  // never empty

    friend bool operator==(const CleanReviewBand&, const CleanReviewBand&) = default;
};

}  // namespace vantry

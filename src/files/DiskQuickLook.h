#pragma once

#include "files/FileReviewWalk.h"
#include "model/DiskCategoryID.h"

#include <optional>

namespace vantry {

// An open review together with the disk category its files came from
// (nothing for a mixed list).
struct DiskQuickLook {
    FileReviewWalk walk;
    std::optional<DiskCategoryID> category;

    friend bool operator==(const DiskQuickLook&, const DiskQuickLook&) = default;
};

}  // namespace vantry

template <>
struct std::hash<vantry::DiskQuickLook> {
    std::size_t operator()(const vantry::DiskQuickLook& look) const {
        std::size_t seed = std::hash<vantry::FileReviewWalk>{}(look.walk);
        vantry::hashInto(seed, look.category ? static_cast<int>(*look.category) : -1);
        return seed;
    }
};

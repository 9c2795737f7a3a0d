#pragma once

#include "disk/SystemDataItem.h"
#include "model/DiskCategoryID.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vantry {

// One row of the disk scanner's root table: a place on the disk, the
// category its items start in and how it is walked.
struct CategoryRoot {
    enum class Granularity {
        files,          // every file below the root is one item
        topLevelItems,  // every entry directly inside is one item, measured whole
        cacheGroups,    // every folder directly inside is one cache group, measured whole
        // every entry directly inside is one item, measured whole, except the
        // `around` folders; an entry holding one of them is taken apart
        itemsAround,
    };

    DiskCategoryID category = DiskCategoryID::other;
    std::string path;
    // Every measured item also counts towards this System Data line.
    std::optional<SystemDataItem> systemDataItem;
    // Items are the system's own: never offered, never asked about.
    bool requiredByMacOS = false;
    // When set, only the items whose path it accepts belong to the root. It
    // may be called from several threads at once.
    std::function<bool(const std::string& path)> belongs;
    // Behind a privacy protection: never walked, its category reported locked.
    bool privileged = false;
    Granularity granularity = Granularity::files;
    // Of `itemsAround`: the folders other rows walk, which this one goes around.
    std::vector<std::string> around;
};

}  // namespace vantry

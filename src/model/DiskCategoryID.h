#pragma once

#include "base/RawEnum.h"

#include <array>
#include <string>

namespace vantry {

// The category a file counts under. The raw values are stored (clean history,
// saved scans): renaming a case breaks stored data.
enum class DiskCategoryID {
    photos,
    apps,
    systemData,
    documents,
    desktop,
    downloads,
    movies,
    music,
    mailAttachments,
    screenshots,
    messages,
    archives,
    trash,
    other,
};

template <>
struct RawNames<DiskCategoryID> {
    static constexpr std::array names{"photos",         "apps",        "systemData", "documents", "desktop",
                                      "downloads",      "movies",      "music",      "mailAttachments",
                                      "screenshots",    "messages",    "archives",   "trash",
                                      "other"};
};

// The user-facing title of a category.
std::string title(DiskCategoryID category);

// Categories the all-files pool, the scan selection and the decision piles
// leave out: apps are removed from the Applications section instead.
constexpr bool isUnpooled(DiskCategoryID category) { return category == DiskCategoryID::apps; }

}  // namespace vantry

#pragma once

#include "base/RawEnum.h"

#include <string>

namespace vantry {

enum class StorageCategory { caches, nodeModules, toolchains, globalClis, leftovers, dotfiles, watchedFolders };

template <>
struct RawNames<StorageCategory> {
    static constexpr std::array names{"caches",    "nodeModules", "toolchains",    "globalClis",
                                      "leftovers", "dotfiles",    "watchedFolders"};
};

// A suggested fix and what it gives back (identity: id).
struct CleanlinessFix {
    std::string id;
    std::string text;
    double gb = 0;
    StorageCategory category = StorageCategory::caches;
};

}  // namespace vantry

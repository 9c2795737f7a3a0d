#pragma once

#include <string_view>

namespace vantry {

// Folders with these extensions are packages (app bundles and other bundle
// folders): one item each, never entered by a walk or a listing.
struct PackageFolders {
    static bool isPackageName(std::string_view name);
};

}  // namespace vantry

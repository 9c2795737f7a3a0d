#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vantry {

// The two-level location shown while a scan reads a folder: the parent
// folder's name (or "/") and the folder's own name.
struct ScanCrumbs {
    std::optional<std::string> leading;
    std::string trailing;

    // The crumbs of a folder as shown relative to the home folder: no pieces
    // give "/" (absolute) or "" as trailing; one piece leads with "/" when
    // absolute; otherwise the last two pieces, each shortened.
    static ScanCrumbs from(std::string_view path, std::string_view home);

    friend bool operator==(const ScanCrumbs&, const ScanCrumbs&) = default;
};

// How a scan names the place it is reading.
namespace ScanPlaceWording {

// "~" for the home folder, "~/rest" below it, anything else unchanged (also
// every path when the home is unknown).
std::string path(std::string_view path, std::string_view home);

// At most 20 user-perceived characters: a longer name becomes "…" and its
// last 19 characters, leading whitespace of those dropped.
std::string shortened(std::string_view name);

}  // namespace ScanPlaceWording

}  // namespace vantry

#pragma once

#include "disk/DiskFileRow.h"

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace vantry {

// The rows of a file list grouped by the folder that holds them, as the
// column browser shows them.
struct DiskFolderTree {
    struct Folder {
        std::string path;
        std::string name;
        std::vector<DiskFileRow> rows;  // in the order given
        std::int64_t bytes = 0;         // the rows' stored sizes, known or not

        friend bool operator==(const Folder&, const Folder&) = default;
    };

    // The last component ("/" for the root; the path itself when it has none).
    static std::string displayName(std::string_view path);

    // The path less its last component: "/" for "/x" and "/", "" without a slash.
    static std::string parentPath(std::string_view path);

    // Largest first; equal sizes by path (composed Unicode, then by scalar).
    static std::vector<Folder> folders(const std::vector<DiskFileRow>& rows);
};

// How a click on a tile of the icon grid changes the selection.
struct GridSelectionRules {
    enum class Modifier { none, command, shift };

    struct Outcome {
        std::set<std::string> selection;
        std::optional<std::string> anchor;
        friend bool operator==(const Outcome&, const Outcome&) = default;
    };

    // Plain: just the path. Command: toggles it. Shift: adds the range from
    // the anchor to it in `order` (a plain click without a usable anchor).
    // The anchor follows every click but a ranged shift-click.
    static Outcome click(const std::string& path, Modifier modifier, const std::set<std::string>& selection,
                         const std::optional<std::string>& anchor, const std::vector<std::string>& order);
};

}  // namespace vantry

#pragma once

#include "base/Dates.h"
#include "model/DotfileEntry.h"

#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

namespace vantry {

class Places;

// What tools and shells keep in the home folder: every hidden entry of the
// home and every entry of its configuration folders, each with its owner,
// whether it is configuration, its size and when it was last touched.
// Largest first; of equal size, the one idle longer first. Nothing is
// reported: an entry that cannot be read lists with what could be read
// (size 0 when nothing). Blocking; a stop ends the size walks at once and
// leaves the sizes still to measure at 0.
struct DotfileScanner {
    struct Owner {
        std::string owner;
        bool isConfig = true;
        friend bool operator==(const Owner&, const Owner&) = default;
    };

    // The owner table's row for the exact name; else the name without its
    // dot, first letter upper-cased, which is configuration unless it holds
    // "cache", "store", "tmp", "log", "token" or "history".
    static Owner classify(std::string_view name);

    // The item's own date, for a folder the latest of it and its first 400
    // direct children (links not followed); nothing deeper.
    static std::optional<Date> newestActivity(const std::string& path, bool isDir, std::optional<Date> own);

    // The home's entries and those of each configuration folder (its owner
    // "~/.config/<name>" and the like, always configuration). The home
    // listing leaves out ".", "..", ".CFUserTextEncoding", ".localized",
    // ".Trash" and the configuration folders themselves.
    static std::vector<DotfileEntry> scan(const std::string& home, const std::vector<std::string>& configFolders,
                                          std::stop_token stop = {});

    // ~/.config and, where the user keeps it elsewhere, $XDG_CONFIG_HOME.
    static std::vector<std::string> configFolders(const Places& places);
};

}  // namespace vantry

#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <expected>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace vantry {

// The path without trailing slashes: "/a/b/" -> "/a/b", "//" -> "/",
// "a//" -> "a"; a text shorter than two characters stays as it is.
std::string trimTrailingSlashes(std::string_view path);

// The paths the user chose to keep: no scan offers them, or anything below
// them, again. Entries added through `insert` are absolute, at least two
// characters long and carry no trailing slash; entries read back are taken
// as stored.
struct CleanKeepList {
    // A list never holds more than this through `insert`: at the cap a new
    // path is refused, never traded for an older one, so nothing kept is
    // ever offered (or cleaned by a scheduled run) again without the user.
    static constexpr std::size_t kCapacity = 2000;

    std::set<std::string> paths;

    // Each path trimmed of trailing slashes, nothing else checked.
    static CleanKeepList withPaths(const std::set<std::string>& paths);

    enum class Insertion { kept, alreadyKept, notAnAbsolutePath, full };
    Insertion insert(std::string_view path);
    // Removes the trimmed path when exactly that entry is there; a path below
    // a kept folder stays kept by the folder.
    bool remove(std::string_view path);

    // The path (trimmed) is kept, or lies below a kept path. Exact and
    // case-sensitive; nothing is resolved.
    bool contains(std::string_view path) const;
    // Removing the path whole would take something kept: it is kept, lies
    // below a kept path, or holds one (a folder the user kept something in).
    bool guards(std::string_view path) const;

    std::vector<std::string> sortedPaths() const { return {paths.begin(), paths.end()}; }
    bool isEmpty() const { return paths.empty(); }
    std::size_t count() const { return paths.size(); }

    // {"paths": [...]}; decoding needs the key, other keys are ignored.
    nlohmann::json toJSON() const;
    // What went wrong, for the log.
    static std::expected<CleanKeepList, std::string> fromJSON(const nlohmann::json& json);

    friend bool operator==(const CleanKeepList&, const CleanKeepList&) = default;
};

// The sentence shown when the list is full and a path could not be kept.
std::string keepListFullMessage();

}  // namespace vantry

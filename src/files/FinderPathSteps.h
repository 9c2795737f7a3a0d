#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace vantry {

// The chain of folders the path bar shows for an item, from the root of its
// disk down to the item, and the names its steps go by. Pure text: the
// caller hands in the home folder and the mounted disks.
class FinderPathSteps {
public:
    // The paths of the steps, from the root down, after standardising the
    // path ("~" expanded with `home`, "//", "." and ".." resolved; a relative
    // path is read from "/"). The first step is "/", or the root of the disk
    // the item lies on: "/Volumes/<name>", or the deepest of `diskRoots` (the
    // mount points of disks, such as "/media/ann/Backup") at or above the
    // item. The folder that holds disks is never a step of their items. An
    // empty path or "/" gives the single step "/".
    static std::vector<std::string> ancestorPaths(std::string_view path, std::string_view home,
                                                  const std::vector<std::string>& diskRoots);

    // The name the desktop's file manager shows for a step: a disk's label
    // (from `labels`, by mount point; "/" too), else "Computer" for "/",
    // else the last component of the path.
    static std::string displayName(const std::string& path, const std::map<std::string, std::string>& labels);

    // The pieces of a slash-separated title without the empty ones; none when
    // fewer than two remain ("a/b" -> a, b; "a" -> none).
    static std::vector<std::string> titleComponents(std::string_view title);
};

}  // namespace vantry

/*
 * Turns a path into a chain of ever longer paths, each the one before plus a name. ancestorPaths
 * standardises the path, settles where the chain starts, then adds the remaining names one by one.
 * displayName looks these same strings up in `labels`, so the labels' keys must be spelled exactly
 * like the steps.
 */
#include "files/FinderPathSteps.h"

#include "base/PathText.h"
#include "base/Text.h"
#include "platform/PathStandardization.h"

namespace vantry {

namespace {

std::vector<std::string> pieces(std::string_view text) {
    std::vector<std::string> result;
    for (std::string_view piece : splitNonEmpty(text, '/')) result.emplace_back(piece);
    return result;
}

// The character after `top` must be a slash: "/media/ann/Backup2" is not below
// "/media/ann/Backup".
bool isAtOrBelow(std::string_view path, std::string_view top) {
    return path == top || (path.starts_with(top) && path.size() > top.size() && path[top.size()] == '/');
}

}  // namespace

std::vector<std::string> FinderPathSteps::ancestorPaths(std::string_view path, std::string_view home,
                                                        const std::vector<std::string>& diskRoots) {
    std::string standard = standardizePath(path, home);
    if (!standard.starts_with('/')) standard = standardizePath("/" + standard, home);
    const std::vector<std::string> names = pieces(standard);
    if (names.empty()) return {"/"};

    std::string first = "/";
    // How many of `names` the first step already covers. With the disk "/media/ann/Backup" it is
    // 3, so "/media/ann/Backup/a" gives two steps, the disk and "a" in it.
    std::size_t walked = 0;
    if (names[0] == "Volumes" && names.size() >= 2) {
        first = "/Volumes/" + names[1];
        walked = 2;
    } else {
        std::string deepest;
        for (const std::string& root : diskRoots) {
            const std::string disk = standardizePath(root, {});
            if (disk == "/" || !disk.starts_with('/') || !isAtOrBelow(standard, disk)) continue;
            // Disks can be mounted inside one another; the longest matching root is the nearest to
            // the item.
            if (disk.size() > deepest.size()) deepest = disk;
        }
        if (!deepest.empty()) {
            first = deepest;
            walked = pieces(deepest).size();
        }
    }

    std::vector<std::string> steps{first};
    // Starts empty for "/", or the first name added would give "//a".
    std::string current = first == "/" ? std::string() : first;
    for (std::size_t index = walked; index < names.size(); ++index) {
        current += "/" + names[index];
        steps.push_back(current);
    }
    return steps;
}

// An empty label counts as no label.
std::string FinderPathSteps::displayName(const std::string& path, const std::map<std::string, std::string>& labels) {
    if (auto label = labels.find(path); label != labels.end() && !label->second.empty()) return label->second;
    if (path == "/") return "Computer";
    return lastPathComponent(path);
}

std::vector<std::string> FinderPathSteps::titleComponents(std::string_view title) {
    std::vector<std::string> result = pieces(title);
    if (result.size() < 2) result.clear();
    return result;
}

}  // namespace vantry

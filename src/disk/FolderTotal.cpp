#include "disk/FolderTotal.h"

#include "base/CountWording.h"
#include "base/PathText.h"
#include "files/DiskFormat.h"
#include "platform/PathStandardization.h"

#include <set>
#include <tuple>

namespace vantry {

std::map<std::string, FolderTotal> FolderTotal::rollUp(const std::vector<FileCandidate>& files,
                                                       const std::string& root) {
    const std::string top = standardizePath(root);
    std::map<std::string, FolderTotal> totals;
    // Data with several names below a folder counts once there.
    std::set<std::tuple<std::string, std::uint64_t, std::uint64_t>> met;
    for (const auto& file : files) {
        const auto data = file.sharedData();
        std::string folder = deletingLastPathComponent(file.path);
        while (!folder.empty()) {
            FolderTotal& total = totals[folder];
            if (!data || met.emplace(folder, data->first, data->second).second) total.bytes += file.bytes;
            total.files += 1;
            if (folder == top || folder == "/") break;
            std::string parent = deletingLastPathComponent(folder);
            if (parent == folder) break;
            folder = std::move(parent);
        }
    }
    return totals;
}

std::string FolderTotal::label() const {
    return diskByteFormatter().string(bytes < 0 ? 0 : bytes) + " · " +
           formatCountMessage("{count, plural, one {# file} other {# files}}", files);
}

}  // namespace vantry

#include "disk/FolderFacts.h"

#include "base/PathText.h"

#include <chrono>
#include <set>
#include <tuple>

namespace vantry {

std::map<std::string, FolderFacts> FolderFacts::byFolder(const std::vector<FileCandidate>& files, Date now) {
    struct Counts {
        std::int64_t bytes = 0;
        int files = 0;
        int dated = 0;
        int recent = 0;
        int never = 0;
    };
    std::map<std::string, Counts> counts;
    // Data with several names in one folder counts once there.
    std::set<std::tuple<std::string, std::uint64_t, std::uint64_t>> met;
    for (const auto& file : files) {
        std::string place = deletingLastPathComponent(file.path);
        Counts& folder = counts[place];
        const auto data = file.sharedData();
        if (!data || met.emplace(std::move(place), data->first, data->second).second) folder.bytes += file.bytes;
        folder.files += 1;
        if (auto opened = file.lastOpened.date()) {
            folder.dated += 1;
            if (now - *opened <= std::chrono::seconds(31'536'000)) folder.recent += 1;
        } else if (file.lastOpened.kind() == LastOpened::Kind::never) {
            folder.never += 1;
        }
    }
    std::map<std::string, FolderFacts> facts;
    for (const auto& [path, folder] : counts) {
        FolderFacts entry{folder.bytes, folder.files};
        if (folder.files >= 2) {
            entry.noneEverOpened = folder.never == folder.files;
            entry.dormant = folder.recent == 0 && folder.dated >= 1;
        }
        facts.emplace(path, entry);
    }
    return facts;
}

}  // namespace vantry

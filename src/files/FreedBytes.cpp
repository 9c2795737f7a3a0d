/*
 * Works out how much disk space taking a folder away would free, without counting hard-linked data
 * twice. The walk goes down from the folder with a stack of its own, adds up allocated sizes and
 * sets files with several names aside by device and inode. Those are settled after the walk, when
 * the number of their names met inside is final. SharedNames hands out an object's bytes at its
 * first meeting and 0 afterwards.
 */
#include "files/FreedBytes.h"

#include "base/PathText.h"
#include "files/FolderReader.h"
#include "platform/FileStatus.h"

#include <dirent.h>

#include <map>
#include <utility>
#include <vector>

namespace vantry {

// With 3 names on disk, taking 2 frees 0 and taking all 3 frees the whole allocation.
std::int64_t freedByTaking(std::uint64_t namesTaken, std::uint64_t linkCount, std::int64_t allocatedBytes) {
    return namesTaken >= linkCount ? allocatedBytes : 0;
}

std::optional<FolderDeparture> folderDeparture(const std::string& folder) {
    auto top = FileStatus::read(folder);
    if (!top || !top->isDirectory()) return std::nullopt;
    struct Shared {
        std::uint64_t namesInside = 0;
        std::uint64_t names = 0;
        std::int64_t bytes = 0;
    };
    // Objects with more than one name, by device and inode.
    std::map<std::pair<std::uint64_t, std::uint64_t>, Shared> shared;
    FolderDeparture departure;
    departure.freedBytes = top->allocatedBytes.value_or(0);
    struct Pending {
        std::string path;
        std::uint64_t device = 0;
        std::uint64_t inode = 0;
    };
    std::vector<Pending> pending{{folder, top->device, top->inode}};
    bool opened = false;
    while (!pending.empty()) {
        const Pending next = std::move(pending.back());
        pending.pop_back();
        FolderReader reader(next.path, next.device, next.inode);
        if (!reader.isOpen()) continue;
        opened = true;
        while (const auto* entry = reader.next()) {
            auto status = FileStatus::readAt(reader.fd(), entry->d_name);
            // Entries on another device are neither counted nor walked.
            if (!status || status->isMountRoot || status->device != top->device) continue;
            const std::int64_t bytes = status->allocatedBytes.value_or(0);
            if (status->isDirectory()) {
                // A folder has no name but its own outside it: it goes with its parent.
                departure.freedBytes += bytes;
                pending.push_back({joinPath(next.path, entry->d_name), status->device, status->inode});
            } else if (status->linkCount <= 1) {
                departure.freedBytes += bytes;
            } else {
                auto& object = shared[{status->device, status->inode}];
                ++object.namesInside;
                object.names = status->linkCount;
                object.bytes = bytes;
            }
        }
    }
    // Nothing is returned when the folder itself does not open. A subfolder that does not open
    // still leaves its own bytes in the sum, without its contents.
    if (!opened) return std::nullopt;
    for (const auto& [key, object] : shared) {
        const std::int64_t freed = freedByTaking(object.namesInside, object.names, object.bytes);
        departure.freedBytes += freed;
        if (freed < object.bytes) departure.dataStaysElsewhere = true;
    }
    return departure;
}

std::int64_t SharedNames::counted(std::uint64_t device, std::uint64_t inode, bool hasOtherNames,
                                  std::int64_t bytes) {
    if (!hasOtherNames) return bytes;
    std::lock_guard lock(mutex_);
    return met_.insert(Key{device, inode}).second ? bytes : 0;
}

std::int64_t SharedNames::counted(const FileStatus& status, std::int64_t bytes) {
    // Folders can have link counts above 1 without hard links, so the count is used for regular
    // files alone.
    return counted(status.device, status.inode, status.isRegular() && status.linkCount > 1, bytes);
}

}  // namespace vantry

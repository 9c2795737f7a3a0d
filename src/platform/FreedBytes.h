#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_set>

namespace vantry {

struct FileStatus;

// What leaves the disk when names go, and what a folder holds: both count
// each object (device and inode) once, whatever names it has. An object's
// blocks leave the disk only with its last name.

// Blocks freed by taking `namesTaken` of the `linkCount` names an object
// has: all of them when none is left, none while another name keeps the data.
std::int64_t freedByTaking(std::uint64_t namesTaken, std::uint64_t linkCount, std::int64_t allocatedBytes);
// The same for one name.
inline std::int64_t freedByUnlinking(std::uint64_t linkCount, std::int64_t allocatedBytes) {
    return freedByTaking(1, linkCount, allocatedBytes);
}

// What removing a folder and everything below it takes off the disk: the
// blocks of each object below it (the folder itself included) whose every
// name lies inside it, once per object. Data that keeps a name elsewhere
// stays. Never through a link, never into a file system mounted inside.
struct FolderDeparture {
    std::int64_t freedBytes = 0;
    // Some object inside has a name outside, so its data stays.
    bool dataStaysElsewhere = false;
};

// None when the folder cannot be opened (a final link is not followed).
std::optional<FolderDeparture> folderDeparture(const std::string& folder);
// The same for a folder already open (the helper's, reached beneath its
// root); the descriptor stays the caller's.
std::optional<FolderDeparture> folderDeparture(int folder);

// The names a walk meets of objects that have more than one: an object's
// blocks count at the first of its names met and at none of the others,
// so a folder's size counts each object once (du's rule). One per walked
// root; safe to share between a walk's threads.
class SharedNames {
public:
    // The bytes to count for this name: `bytes` unless the object was met
    // before under another name.
    std::int64_t counted(std::uint64_t device, std::uint64_t inode, bool hasOtherNames, std::int64_t bytes);
    std::int64_t counted(const FileStatus& status, std::int64_t bytes);

private:
    struct Key {
        std::uint64_t device = 0;
        std::uint64_t inode = 0;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const noexcept {
            return std::hash<std::uint64_t>{}(key.inode * 0x9e3779b97f4a7c15ull ^ key.device);
        }
    };
    std::mutex mutex_;
    std::unordered_set<Key, KeyHash> met_;
};

}  // namespace vantry

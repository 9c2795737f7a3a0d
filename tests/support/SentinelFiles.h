#pragma once

#include <sys/types.h>

#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

// Reading a fixture the way the kernel reaches it, without the code under
// test: digests, entries, listings and the object a spelling names, each
// walked one name at a time from "/" so a path longer than PATH_MAX works.
namespace vantry::test {

// A directory entry: the folder's device and inode, and the name in it.
using DirectoryEntry = std::tuple<dev_t, ino_t, std::string>;

// SHA-256 of the bytes, hex.
std::string sha256(const std::string& bytes);

// The bytes of a file reached without following any link on the way; none
// when it cannot be opened so (gone, or a link somewhere on its way).
std::optional<std::string> readWithoutLinks(const std::string& path);

// Makes `folders` one inside the other below `base`, then the file `leaf`
// in the last, with `contents`: a path longer than PATH_MAX. False on failure.
bool writeDeep(const std::string& base, const std::vector<std::string>& folders, const std::string& leaf,
               const std::string& contents);

// The object a spelling names as the kernel resolves it: every folder on
// the way followed ("." and ".." as the kernel applies them, after a link
// from where it led), the last name kept unless the spelling ends in "/" or
// "/.". Absent when the way cannot be walked.
struct NamedObject {
    DirectoryEntry entry;  // the last name in the folder it was reached in
    mode_t type = 0;       // S_IFMT of the object itself (a link is a link)
    dev_t device = 0;
    ino_t inode = 0;
    int folder = -1;       // an O_PATH descriptor on the folder holding it (closed by the owner)
};
std::optional<NamedObject> nameObject(const std::string& spelling);
void release(NamedObject& object);

// What lies at and below an object: every directory entry and every
// folder's device and inode, links not followed and mounts inside it not
// crossed, as a removal of it would meet them.
struct Reach {
    std::set<DirectoryEntry> entries;
    std::set<std::pair<dev_t, ino_t>> folders;
};
// Of the named object itself; of where it leads when `followLast` and it is a link.
Reach reachOf(const std::string& spelling, bool followLast);

// Every name below a folder, relative, with a type letter ("d ", "f ", "l "),
// links not followed, mounts not crossed, the `skipped` subtrees (absolute)
// left out.
std::set<std::string> listingOf(const std::string& folder, const std::vector<std::string>& skipped);

}  // namespace vantry::test

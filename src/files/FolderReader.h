#pragma once

#include <dirent.h>

#include <cstdint>
#include <string>

namespace vantry {

// One folder opened for listing (a path of any length, through
// FolderDescent), read entry by entry and closed at the end of the scope.
// Opening never moves the folder's access time.
class FolderReader {
public:
    // Follows a final link only when asked.
    FolderReader(const std::string& path, bool followLinks);
    ~FolderReader();
    FolderReader(const FolderReader&) = delete;
    FolderReader& operator=(const FolderReader&) = delete;

    bool isOpen() const { return dir_ != nullptr; }
    // errno of a failed open.
    int error() const { return error_; }
    // The open folder, for the *at calls on its entries.
    int fd() const { return ::dirfd(dir_); }

    // The next entry other than "." and ".."; nullptr at the end or on a
    // read error (then `failed()` is true).
    const struct dirent* next();
    bool failed() const { return failed_; }

    // Whether the open folder is the object a listing of its parent saw
    // (FileStatus device and inode). A folder reopened by path may since
    // have been moved away, or a folder above it swapped for a link.
    bool isObject(std::uint64_t device, std::uint64_t inode) const;

    // A listing that ran out of descriptors or memory says nothing about the
    // folder: a failed walk, not an unreadable place.
    static bool isResourceFailure(int error);

private:
    void adopt(int fd);

    DIR* dir_ = nullptr;
    int error_ = 0;
    bool failed_ = false;
};

}  // namespace vantry

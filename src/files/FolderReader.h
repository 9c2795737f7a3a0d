#pragma once

#include <dirent.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vantry {

// One folder opened for listing (a path of any length, through
// FolderDescent), read entry by entry and closed at the end of the scope.
// Opening never moves the folder's access time. A reader lives and ends on
// the thread that made it: it borrows that thread's listing buffer.
class FolderReader {
public:
    // Follows a final link only when asked.
    FolderReader(const std::string& path, bool followLinks);
    // A sub-folder a walk met in its parent's listing, never through a final
    // link, and only while it is still that object (FileStatus device and
    // inode): one moved away since, or reached through a link swapped in
    // above it, may lie outside the walk and is refused with ESTALE.
    FolderReader(const std::string& path, std::uint64_t device, std::uint64_t inode);
    // The same, named relative to an open folder (a walk's root), so only the
    // names below it are resolved again.
    FolderReader(int base, const char* relative, std::uint64_t device, std::uint64_t inode);
    // A sub-folder named below an open folder, resolved only beneath it (no
    // link on the way, no mount point crossed: QuietFile::folderBeneath), so
    // it needs no status read before: what opens is inside, whatever moved.
    FolderReader(int base, const char* relative);
    ~FolderReader();
    FolderReader(const FolderReader&) = delete;
    FolderReader& operator=(const FolderReader&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    // errno of a failed open.
    int error() const { return error_; }
    // The open folder, for the *at calls on its entries.
    int fd() const { return fd_; }

    // The next entry other than "." and ".."; nullptr at the end or on a
    // read error (then `failed()` is true).
    const struct dirent* next();
    bool failed() const { return failed_; }

    // Whether sub-folders of the open `folder` can be opened beneath it
    // (the kernel offers the open and no sandbox filters it).
    static bool opensBeneath(int folder);

    // A listing that ran out of descriptors or memory says nothing about the
    // folder: a failed walk, not an unreadable place.
    static bool isResourceFailure(int error);

    // The names of a folder's entries in listing order, one level, following
    // a final link; nothing when it cannot be listed to the end.
    static std::optional<std::vector<std::string>> names(const std::string& path);

private:
    void adoptIfSame(int fd, std::uint64_t device, std::uint64_t inode);
    bool refill();

    int fd_ = -1;
    int error_ = 0;
    bool failed_ = false;
    bool ended_ = false;
    // The entries as the kernel hands them over, read straight into a buffer
    // the thread keeps between folders (no DIR and its checks per folder).
    char* buffer_ = nullptr;
    bool* bufferBusy_ = nullptr;            // the thread's buffer, to give back
    std::unique_ptr<char[]> ownBuffer_;     // when the thread's is in use
    std::size_t filled_ = 0;
    std::size_t at_ = 0;
};

}  // namespace vantry

#pragma once

#include "platform/FileStatus.h"
#include "platform/QuietFile.h"

#include <expected>
#include <string>
#include <string_view>

namespace vantry {

// Reaches a path of any length. The kernel refuses a path of 4,096 bytes or
// more in a single call, yet walks find files below that depth through the
// folders they open. A path that fits is used as it is, with no extra call;
// a longer one is reached by opening its folders in pieces that fit, each
// piece relative to the folder opened before it (openat), so the place
// reached is the one the kernel would reach were there no limit. Every walk,
// sizer and the digest go through here, so a record a walk made stays
// usable by whoever acts on its path later.
class FolderDescent {
public:
    // The longest piece of a path handed to the kernel at once.
    static constexpr std::size_t kLongestPiece = 4095;

    // Where the path's last component lies: a folder to resolve it in and
    // its name there. For a path that fits, the folder is AT_FDCWD and the
    // name is the whole path. Fails (errno) when a folder on the way cannot
    // be opened.
    static std::expected<FolderDescent, int> to(std::string_view path);

    // Opens the folder at `relative` below the folder `from` (AT_FDCWD for the
    // current folder) for lookups only (O_PATH), in pieces that fit. With
    // `followLinks` links on the way are followed as a lookup follows them;
    // without, every component is opened on its own with O_NOFOLLOW, so no
    // link anywhere on the way is crossed (ELOOP or ENOTDIR). Returns the new
    // descriptor, which the caller closes.
    static std::expected<int, int> descend(int from, std::string_view relative, bool followLinks);

    FolderDescent(FolderDescent&& other) noexcept;
    FolderDescent& operator=(FolderDescent&& other) noexcept;
    FolderDescent(const FolderDescent&) = delete;
    FolderDescent& operator=(const FolderDescent&) = delete;
    ~FolderDescent();

    int folder() const { return folder_; }
    const char* name() const { return name_.c_str(); }

private:
    FolderDescent(int folder, std::string name) : folder_(folder), name_(std::move(name)) {}

    int folder_;
    std::string name_;
};

// FileStatus::read for a path of any length.
std::expected<FileStatus, int> statusAt(const std::string& path, bool followLinks = false);

// A QuietFile for a path of any length, open; errno when it cannot be opened.
std::expected<QuietFile, int> openQuietly(const std::string& path, bool followLinks, bool directory = false);

}  // namespace vantry

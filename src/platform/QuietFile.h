#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vantry {

// A file opened read-only for its content without moving its access time
// (O_NOATIME where the kernel permits it, a plain open otherwise), so that
// measuring a file never changes when it looks last opened.
class QuietFile {
public:
    QuietFile() = default;
    // Never follows a final symbolic link when `followLinks` is false.
    explicit QuietFile(const std::string& path, bool followLinks = true, bool directory = false);
    // Relative to an open folder.
    QuietFile(int folder, const char* name, bool followLinks, bool directory);
    // A folder `relative` names below the open `folder`, resolved only
    // beneath it: never through a link, never across a mount point (EXDEV;
    // an automount point is not triggered), so what opens lies inside.
    // ENOSYS where the kernel offers no such open (a sandbox that filters
    // it may answer EPERM).
    static QuietFile folderBeneath(int folder, const char* relative);
    ~QuietFile();

    QuietFile(QuietFile&& other) noexcept;
    QuietFile& operator=(QuietFile&& other) noexcept;
    QuietFile(const QuietFile&) = delete;
    QuietFile& operator=(const QuietFile&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    // errno of a failed open.
    int error() const { return error_; }
    // Gives the descriptor to the caller, who closes it.
    int release();

    // The first `length` bytes, fewer when the file is shorter by now, read
    // with positioned reads: nothing maps the file, so one cut short while
    // it is read cannot fault the reader. Nothing when no byte could be read.
    std::optional<std::vector<char>> readPrefix(std::size_t length) const;

private:
    void open(int folder, const char* name, bool followLinks, bool directory);

    int fd_ = -1;
    int error_ = 0;
};

}  // namespace vantry

/*
 * Opens a folder as a descriptor and reads its entries in blocks straight from the kernel. Each
 * constructor leaves either an open `fd_` or an `error_`, so callers check isOpen() first; next()
 * then steps through the block in the buffer and calls refill() when it is used up. The buffer is
 * normally the thread's own, borrowed at the first read and given back by the destructor.
 */
#include "files/FolderReader.h"

#include "platform/FolderDescent.h"
#include "platform/FileStatus.h"
#include "platform/QuietFile.h"

#include <dirent.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace vantry {

namespace {

constexpr std::size_t kListingBuffer = 32 * 1024;

// Names such as "..a" are real entries and pass, because the third character is checked too.
bool isDotOrDotDot(const char* name) {
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// One per thread, lent to one reader at a time; a reader opened while
// another is open on the same thread gets a buffer of its own.
struct ThreadListingBuffer {
    std::unique_ptr<char[]> data;
    // Set by the first refill() of the borrowing reader, not by its opening, and cleared by that
    // reader's destructor.
    bool busy = false;
};
thread_local ThreadListingBuffer threadBuffer;

}  // namespace

FolderReader::FolderReader(const std::string& path, bool followLinks) {
    auto file = openQuietly(path, followLinks, true);
    if (!file) {
        error_ = file.error();
        return;
    }
    fd_ = file->release();
}

FolderReader::FolderReader(const std::string& path, std::uint64_t device, std::uint64_t inode) {
    auto file = openQuietly(path, false, true);
    if (!file) {
        error_ = file.error();
        return;
    }
    adoptIfSame(file->release(), device, inode);
}

FolderReader::FolderReader(int base, const char* relative, std::uint64_t device, std::uint64_t inode) {
    QuietFile file(base, relative, false, true);
    if (!file.isOpen()) {
        error_ = file.error();
        return;
    }
    adoptIfSame(file.release(), device, inode);
}

FolderReader::FolderReader(int base, const char* relative) {
    QuietFile file = QuietFile::folderBeneath(base, relative);
    error_ = file.error();
    fd_ = file.release();
}

// Takes ownership of `fd` either way: it is kept on a match and closed otherwise. The status comes
// from the open descriptor, not the path, so a rename after the open cannot change what is
// compared. Both numbers are needed, since an inode number is unique only within one device.
void FolderReader::adoptIfSame(int fd, std::uint64_t device, std::uint64_t inode) {
    auto status = FileStatus::readOpen(fd);
    if (!status || status->device != device || status->inode != inode) {
        error_ = status ? ESTALE : status.error();
        ::close(fd);
        return;
    }
    fd_ = fd;
}

FolderReader::~FolderReader() {
    if (fd_ >= 0) ::close(fd_);
    // Null when this reader never read or used a buffer of its own; clearing the flag then would
    // be wrong for the reader that holds the thread's buffer.
    if (bufferBusy_) *bufferBusy_ = false;
}

bool FolderReader::refill() {
    if (!buffer_) {
        if (!threadBuffer.busy) {
            if (!threadBuffer.data) threadBuffer.data = std::make_unique<char[]>(kListingBuffer);
            threadBuffer.busy = true;
            bufferBusy_ = &threadBuffer.busy;
            buffer_ = threadBuffer.data.get();
        } else {
            ownBuffer_ = std::make_unique<char[]>(kListingBuffer);
            buffer_ = ownBuffer_.get();
        }
    }
    for (;;) {
        const ssize_t got = ::getdents64(fd_, buffer_, kListingBuffer);
        if (got < 0 && errno == EINTR) continue;
        // Zero bytes mean the end and a negative result a read error. Both set `ended_`, so next()
        // does not ask the kernel again.
        if (got <= 0) {
            failed_ = got < 0;
            ended_ = true;
            return false;
        }
        filled_ = static_cast<std::size_t>(got);
        at_ = 0;
        return true;
    }
}

// The returned entry points into the buffer and is overwritten by a later refill, so callers copy
// what they keep. If a block holds just "." and ".." at 24 bytes each, `at_` reaches 48, equal to
// `filled_`, and the loop refills instead of reporting the end.
const struct dirent* FolderReader::next() {
    if (fd_ < 0) return nullptr;
    for (;;) {
        if (at_ >= filled_ && (ended_ || !refill())) return nullptr;
        // The kernel's records have the layout of struct dirent, as glibc's
        // own readdir takes them.
        const auto* entry = reinterpret_cast<const struct dirent*>(buffer_ + at_);
        at_ += entry->d_reclen;
        if (!isDotOrDotDot(entry->d_name)) return entry;
    }
}

bool FolderReader::opensBeneath(int folder) {
    const int error = QuietFile::folderBeneath(folder, ".").error();
    // Other errors, such as EACCES, concern this folder and still count as yes.
    return error != ENOSYS && error != EPERM;
}

bool FolderReader::isResourceFailure(int error) { return error == EMFILE || error == ENFILE || error == ENOMEM; }

std::optional<std::vector<std::string>> FolderReader::names(const std::string& path) {
    FolderReader reader(path, true);
    if (!reader.isOpen()) return std::nullopt;
    std::vector<std::string> names;
    while (const auto* entry = reader.next()) names.emplace_back(entry->d_name);
    // A listing that broke off midway is dropped whole, so a caller never takes part of the names
    // for all of them.
    if (reader.failed()) return std::nullopt;
    return names;
}

}  // namespace vantry

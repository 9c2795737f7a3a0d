#include "files/FolderReader.h"

#include "platform/FolderDescent.h"
#include "platform/FileStatus.h"

#include <unistd.h>

#include <cerrno>

namespace vantry {

namespace {

bool isDotOrDotDot(const char* name) {
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

}  // namespace

FolderReader::FolderReader(const std::string& path, bool followLinks) {
    auto file = openQuietly(path, followLinks, true);
    if (!file) {
        error_ = file.error();
        return;
    }
    adopt(file->release());
}

FolderReader::FolderReader(const std::string& path, std::uint64_t device, std::uint64_t inode) {
    auto file = openQuietly(path, false, true);
    if (!file) {
        error_ = file.error();
        return;
    }
    auto status = FileStatus::readOpen(file->fd());
    if (!status || status->device != device || status->inode != inode) {
        error_ = status ? ESTALE : status.error();
        return;
    }
    adopt(file->release());
}

void FolderReader::adopt(int fd) {
    dir_ = ::fdopendir(fd);
    if (!dir_) {
        error_ = errno;
        ::close(fd);
    }
}

FolderReader::~FolderReader() {
    if (dir_) ::closedir(dir_);
}

const struct dirent* FolderReader::next() {
    for (;;) {
        errno = 0;
        const struct dirent* entry = ::readdir(dir_);
        if (!entry) {
            failed_ = errno != 0;
            return nullptr;
        }
        if (!isDotOrDotDot(entry->d_name)) return entry;
    }
}

bool FolderReader::isResourceFailure(int error) { return error == EMFILE || error == ENFILE || error == ENOMEM; }

std::optional<std::vector<std::string>> FolderReader::names(const std::string& path) {
    FolderReader reader(path, true);
    if (!reader.isOpen()) return std::nullopt;
    std::vector<std::string> names;
    while (const auto* entry = reader.next()) names.emplace_back(entry->d_name);
    if (reader.failed()) return std::nullopt;
    return names;
}

}  // namespace vantry

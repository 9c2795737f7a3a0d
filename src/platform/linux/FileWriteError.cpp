#include "platform/FileWriteError.h"

#include "base/SystemErrorText.h"

#include <cerrno>
#include <cstring>

namespace vantry {

namespace {

std::string itemName(const std::string& path) {
    std::string_view trimmed = path;
    while (trimmed.size() > 1 && trimmed.back() == '/') trimmed.remove_suffix(1);
    auto slash = trimmed.rfind('/');
    std::string_view name = slash == std::string_view::npos ? trimmed : trimmed.substr(slash + 1);
    return name.empty() ? std::string(trimmed) : std::string(name);
}

}  // namespace

FileWriteError::Kind FileWriteError::kindOf(int error) {
    switch (error) {
        case ENOENT: return Kind::noSuchFile;
        case EACCES:
        case EPERM: return Kind::noWritePermission;
        case EROFS: return Kind::readOnlyVolume;
        default: return Kind::unknown;
    }
}

FileWriteError FileWriteError::fromErrno(int error, std::string path) {
    return FileWriteError{kindOf(error), error, std::move(path), {}};
}

FileWriteError FileWriteError::described(std::string path, std::string description, int error) {
    return FileWriteError{error ? kindOf(error) : Kind::unknown, error, std::move(path), std::move(description)};
}

std::string FileWriteError::systemDescription() const {
    if (!description.empty()) return description;
    if (code == 0) return "Unknown error";
    return systemErrorText(code);
}

std::string FileWriteError::cause() const {
    if (!description.empty()) return {};
    switch (kind) {
        case Kind::noSuchFile: return "it isn\u2019t there any more";
        case Kind::noWritePermission: return "you don\u2019t have permission to remove it";
        case Kind::readOnlyVolume: return "it is on a disk that can only be read";
        case Kind::unknown: break;
    }
    switch (code) {
        case EXDEV: return "a mount point lies inside it, so nothing past it was removed";
        case EBUSY:
        case ETXTBSY: return "it is in use";
        case ENOTEMPTY:
        case EEXIST: return "something was added to it while it was being removed";
        case ENOSPC:
        case EDQUOT: return "the disk is full";
        case EIO: return "the disk could not be read";
        case ELOOP: return "it leads round in a circle of links";
        case ENAMETOOLONG: return "its path is too long";
        case ENOTDIR:
        case EISDIR: return "it changed from a file to a folder, or back, while it was being removed";
        case EINVAL:
        case ENOTSUP: return "its file system does not allow it";
        default: break;
    }
    return "the system would not remove it";
}

std::string FileWriteError::userMessage() const {
    if (!description.empty()) return description;
    const std::string name = "\u201C" + itemName(path) + "\u201D";
    switch (kind) {
        case Kind::noSuchFile: return name + " isn\u2019t there any more.";
        case Kind::noWritePermission: return "You don\u2019t have permission to remove " + name + ".";
        case Kind::readOnlyVolume: return name + " is on a disk that can only be read.";
        case Kind::unknown: break;
    }
    return name + " couldn\u2019t be removed: " + cause() + ".";
}

}  // namespace vantry

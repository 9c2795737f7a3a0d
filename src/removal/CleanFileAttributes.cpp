#include "removal/CleanFileAttributes.h"

namespace vantry {

std::optional<Date> fileModificationDate(const std::string& path) {
    auto status = FileStatus::read(path);
    if (!status) return std::nullopt;
    return status->modified;
}

bool isItem(const std::string& path, FileStatus::Type type) {
    auto status = FileStatus::read(path);
    return status && status->type == type;
}

bool isRegularFile(const std::string& path) { return isItem(path, FileStatus::Type::regular); }

bool isDirectory(const std::string& path) { return isItem(path, FileStatus::Type::directory); }

bool isExistingDirectory(const std::string& path) {
    auto status = FileStatus::read(path, true);
    return status && status->isDirectory();
}

}  // namespace vantry

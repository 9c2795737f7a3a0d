#include "files/FileManagerDirectoryInspector.h"

#include <dirent.h>

#include <filesystem>
#include <memory>

namespace vantry {

std::optional<int> FileManagerDirectoryInspector::fileCount(const std::string& folder) const {
    std::unique_ptr<DIR, int (*)(DIR*)> directory(::opendir(folder.c_str()), ::closedir);
    if (!directory) return std::nullopt;
    int count = 0;
    while (dirent* entry = ::readdir(directory.get())) {
        std::string_view name = entry->d_name;
        if (name != "." && name != "..") ++count;
    }
    return count;
}

std::expected<void, std::error_code> FileManagerDirectoryInspector::createDirectory(const std::string& folder) const {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) return std::unexpected(error);
    if (!std::filesystem::is_directory(folder, error)) {
        return std::unexpected(error ? error : std::make_error_code(std::errc::not_a_directory));
    }
    return {};
}

}  // namespace vantry

#pragma once

#include <expected>
#include <optional>
#include <string>
#include <system_error>

namespace vantry {

class DirectoryInspecting {
public:
    virtual ~DirectoryInspecting() = default;
    // Entries directly in the folder, hidden ones included; absent when it
    // cannot be listed.
    virtual std::optional<int> fileCount(const std::string& folder) const = 0;
    // Makes the folder and any missing parents.
    virtual std::expected<void, std::error_code> createDirectory(const std::string& folder) const = 0;
};

class FileManagerDirectoryInspector : public DirectoryInspecting {
public:
    std::optional<int> fileCount(const std::string& folder) const override;
    std::expected<void, std::error_code> createDirectory(const std::string& folder) const override;
};

}  // namespace vantry

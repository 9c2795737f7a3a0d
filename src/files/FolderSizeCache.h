#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace vantry {

// Measured folder sizes for the life of the process, so a folder opened again
// shows its sub-folder sizes at once. Holds at most 50,000 sizes and is
// emptied rather than pruned when full. Thread-safe.
class FolderSizeCache {
public:
    static constexpr std::size_t limit = 50'000;

    static FolderSizeCache& shared();

    std::optional<std::int64_t> size(const std::string& path) const;
    void remember(const std::string& path, std::int64_t bytes);

    // Forgets the path, every folder above it and everything below it: their
    // sizes changed. Called after anything under the path was removed.
    void forget(const std::string& path);

    std::size_t count() const;
    void clear();

private:
    mutable std::mutex mutex_;
    std::unordered_map<std::string, std::int64_t> store_;
};

}  // namespace vantry

/*
 * Keeps folder sizes by exact path string in one map behind one lock. The folder listing reads it,
 * and the sizing workers fill it as folders finish.
 */
#include "files/FolderSizeCache.h"

#include "base/PathText.h"

namespace vantry {

FolderSizeCache& FolderSizeCache::shared() {
    static FolderSizeCache* cache = new FolderSizeCache();  // lives as long as the process
    return *cache;
}

std::optional<std::int64_t> FolderSizeCache::size(const std::string& path) const {
    std::lock_guard lock(mutex_);
    auto found = store_.find(path);
    if (found == store_.end()) return std::nullopt;
    return found->second;
}

void FolderSizeCache::remember(const std::string& path, std::int64_t bytes) {
    std::lock_guard lock(mutex_);
    // At 50,000 entries the map is emptied first, so the new size is then the only one.
    if (store_.size() >= limit) store_.clear();
    store_.insert_or_assign(path, bytes);
}

void FolderSizeCache::forget(const std::string& path) {
    std::string key = path;
    while (key.size() > 1 && key.back() == '/') key.pop_back();
    if (key.empty()) return;
    std::lock_guard lock(mutex_);
    // The closing slash keeps siblings apart: forgetting "/a/b" drops "/a/b/c" but not "/a/bc".
    const std::string below = key == "/" ? "/" : key + "/";
    std::erase_if(store_, [&](const auto& entry) { return entry.first.starts_with(below); });
    // Climbs from the path itself, "/a/b", then "/a", then "/", and stops when the parent is empty
    // or no longer changes.
    for (std::string folder = key;;) {
        store_.erase(folder);
        std::string parent = deletingLastPathComponent(folder);
        if (parent.empty() || parent == folder) break;
        folder = std::move(parent);
    }
}

std::size_t FolderSizeCache::count() const {
    std::lock_guard lock(mutex_);
    return store_.size();
}

void FolderSizeCache::clear() {
    std::lock_guard lock(mutex_);
    store_.clear();
}

}  // namespace vantry

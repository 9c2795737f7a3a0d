#pragma once

#include "platform/ConcurrentReads.h"
#include "platform/FileStatus.h"
#include "platform/QuietFile.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantry {

// Where a file lies: the folder its path names as written ("" for a bare
// name) and its last component.
struct PathPlace {
    std::string_view folder;
    std::string_view name;
};

PathPlace placeOfPath(std::string_view path);

// Reaches files one folder at a time: the folder of the last file stays
// open, so the files of one folder cost a one-name lookup each rather than
// a whole path, and a deep folder is opened through FolderDescent once.
// Files that seldom share a folder with the one before are better reached
// by their whole paths (`enterFolders` false), which costs one call a file.
class FolderCursor {
public:
    explicit FolderCursor(bool enterFolders = true) : enterFolders_(enterFolders) {}
    ~FolderCursor() { close(); }
    FolderCursor(const FolderCursor&) = delete;
    FolderCursor& operator=(const FolderCursor&) = delete;

    std::expected<FileStatus, int> status(const PathPlace& place);

    // Read-only, never through a final link, without moving the access time.
    std::optional<QuietFile> open(const PathPlace& place);

private:
    bool enter(std::string_view folder);
    const char* nameOf(const PathPlace& place);
    void close();

    std::string folder_;
    std::string name_;
    int fd_ = -1;
    int error_ = ENOENT;
    bool entered_ = false;
    bool enterFolders_ = true;
};

// Files a worker takes at once, in the order given: neighbours in a walk
// share a folder, which then stays open for all of them, and a take that
// begins in the folder the last one ended in opens it again. Takes stay small
// enough that every worker gets a share (about sixteen each).
std::size_t filesPerTake(std::size_t files);

std::vector<std::uint32_t> inOrder(std::size_t count);

// Opens the files in the order `order` gives (positions into the files) and
// hands each opened one to `visit(index, descriptor)` on the worker that
// opened it; progress (done, total) after every 64 files and at the last.
// False when cancelled.
template <class PlaceOf, class Visit>
bool visitFiles(const std::vector<std::uint32_t>& order, const PlaceOf& placeOf,
                const std::function<void(int, int)>& progress, const std::function<bool()>& isCancelled,
                const Visit& visit) {
    std::atomic<int> finished{0};
    const int total = static_cast<int>(order.size());
    const std::size_t perTake = filesPerTake(order.size());
    const std::size_t takes = (order.size() + perTake - 1) / perTake;
    concurrentReads(takes, [&](std::size_t take) {
        FolderCursor cursor;
        const std::size_t end = std::min(order.size(), (take + 1) * perTake);
        for (std::size_t position = take * perTake; position < end; ++position) {
            if (isCancelled && isCancelled()) return;
            const std::uint32_t index = order[position];
            if (auto file = cursor.open(placeOf(index))) visit(index, file->fd());
            if (progress) {
                const int count = finished.fetch_add(1, std::memory_order_relaxed) + 1;
                if (count % 64 == 0 || count == total) progress(count, total);
            }
        }
    });
    return !(isCancelled && isCancelled());
}

}  // namespace vantry

#pragma once

// Listed folders the `files` walk has committed, kept for later listings to
// fill again; only files/FilesWalk.cpp uses these.
#include "files/FilesWalkRecords.h"

#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

namespace vantry::filesWalk {

// Freed on the commit's thread, a folder's records would go back to the
// arena of the worker that made them, under that arena's lock and against
// the worker's own allocations; a listing that fills a spare instead
// allocates nothing for its records. What is kept is bounded.
class SpareNodes {
public:
    // Only from the commit's thread; a folder of many records is freed at once.
    void retire(std::unique_ptr<FolderNode> node);
    // Up to `count` spares, appended to `into`; none is still in use.
    void take(std::size_t count, std::vector<std::unique_ptr<FolderNode>>& into);
    // Once no listing runs: frees every kept folder.
    void release();
    // Kept for listings now, for tests.
    std::size_t kept();

    // The records a kept folder may hold room for, and all of them together
    // (a folder's text counted by the records its room would fill).
    static constexpr std::size_t kRecordsEach = 1024;
    static constexpr std::size_t kRecordsAtMost = 65'536;

private:
    static constexpr std::size_t kBatch = 64;

    std::vector<std::unique_ptr<FolderNode>> retired_;  // the commit's own, handed over a batch at a time
    std::mutex mutex_;
    std::vector<std::unique_ptr<FolderNode>> spare_;
    std::size_t records_ = 0;  // the room of the kept folders' records
};

}  // namespace vantry::filesWalk

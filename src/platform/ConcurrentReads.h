#pragma once

#include <cstddef>
#include <functional>

namespace vantry {

// Runs body(0) ... body(count - 1) on up to one thread per core, the calling
// thread among them, like concurrentPerform, for work that opens and closes
// many files. Every worker but the caller gets a descriptor table of its own
// (unshare CLONE_FILES): on one shared table each open and close takes the
// table's lock, and a dozen threads reading small files spend more time
// queueing there than reading. So a descriptor opened in the body must be
// closed in the same iteration; the process's other descriptors stay usable
// (a worker's table starts as a copy, which holds the files open until the
// worker ends with the loop). A worker also has its own copy of the caller's
// credentials, which every open and close counts.
void concurrentReads(std::size_t count, const std::function<void(std::size_t index)>& body);

struct ConcurrentReadsPlan {
    // The most threads, the caller's among them (0: one a core).
    std::size_t threads = 0;
    // The indexes whose descriptors outlive their iteration: only the calling
    // thread, on the process's own table, runs them.
    std::function<bool(std::size_t index)> keepsFilesOpen;
};

// As above, with the worker's number (0 the caller's, below the plan's
// threads) handed to the body, for state a worker keeps to itself.
void concurrentReads(std::size_t count, const ConcurrentReadsPlan& plan,
                     const std::function<void(std::size_t index, std::size_t worker)>& body);

}  // namespace vantry

#pragma once

#include <cstddef>
#include <functional>

namespace vantry {

// Runs body(0) ... body(count - 1) on up to one thread per core, the calling
// thread among them, like concurrentPerform, for work that opens and closes
// many files. Every worker but the caller gets a descriptor table of its own
// (unshare CLONE_FILES): on one shared table each open and close takes the
// table's lock, and a dozen threads hashing small files spend more time
// queueing there than reading. So a descriptor opened in the body must be
// closed in the same iteration; the process's other descriptors stay usable
// (a worker's table starts as a copy, which holds the files open until the
// worker ends with the loop).
void concurrentReads(std::size_t count, const std::function<void(std::size_t index)>& body);

}  // namespace vantry

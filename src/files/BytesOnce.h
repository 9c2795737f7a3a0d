#pragma once

#include "files/FileCandidate.h"
#include "files/SharedObject.h"
#include "platform/FreedBytes.h"

#include <cstdint>

namespace vantry {

// A sum of item sizes that holds data of several names (hard links) once,
// at the first item met that holds it, as du counts what it is given: two
// names of one file add one size. Each item keeps its own size.
class BytesOnce {
public:
    // What an item of `bytes` that holds `shared` (none: nothing shared)
    // adds: its bytes less the data an item added before already held.
    std::int64_t add(std::int64_t bytes, const SharedObjects* shared);
    // The same for a file alone, by its own identity and names.
    std::int64_t add(const FileCandidate& file);

    std::int64_t total() const { return total_; }

private:
    SharedNames names_;
    std::int64_t total_ = 0;
};

}  // namespace vantry

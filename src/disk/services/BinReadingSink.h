#pragma once

#include "base/Dates.h"
#include "monitoring/BenchFolder.h"

#include <optional>

namespace vantry {

// Where the disk service's Trash measurement goes besides its own reading:
// the overview's Trash reading. The overview state implements it; main
// thread.
class BinReadingSink {
public:
    virtual ~BinReadingSink() = default;

    // Absent when the Trash could not be measured.
    virtual void setTrash(std::optional<BenchFolder> trash) = 0;
    virtual void setBinReadAt(std::optional<Date> date) = 0;
};

}  // namespace vantry

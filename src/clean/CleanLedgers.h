#pragma once

#include "clean/CleanHistory.h"
#include "clean/CleanKeepList.h"
#include "clean/SmartPlungeLedger.h"

#include <cstdint>

namespace vantry {

// Everything the clean feature remembers between launches, read at once.
struct CleanLedgers {
    SmartPlungeLedger plunge;
    CleanKeepList keep;
    CleanHistory history;             // oldest first
    std::int64_t diskCapacityBytes = 0;  // of the disk holding the home folder; 0 when unreadable
};

}  // namespace vantry

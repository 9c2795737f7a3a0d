#pragma once

#include "model/Snapshot.h"

namespace vantry {

// Where the whole of a memory reading goes, each byte counted once: the five
// parts add up to `totalGB`. The available memory (MemAvailable) already holds
// the page cache the kernel can take back, so it is split into the cached
// files it holds and what is left of it, free; app memory is what neither the
// kernel's own nor the available memory holds. A reading whose parts overrun
// its total (figures read at different moments) is cut down in that order:
// wired first, then compressed, then available.
struct MemoryBreakdown {
    double appGB = 0;
    double wiredGB = 0;
    double compressedGB = 0;
    double cachedFilesGB = 0;
    double freeGB = 0;

    static MemoryBreakdown of(const Snapshot& reading);
};

}  // namespace vantry

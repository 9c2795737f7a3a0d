#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>

namespace vantry {

// A volume's free space by two measures: what may be written for important
// use (free now plus what the system can purge on demand) and the plain free
// space the file system reports. On Linux nothing is purgeable, so the two
// agree as read: both are what an ordinary user may still write (df's
// "Avail", f_bavail). The free blocks the file system keeps for root are
// neither in use nor available: `df` counts a volume's use as its blocks less
// all free blocks, so that reserve stands apart.
struct VolumeFreeSpace {
    std::int64_t importantUsageBytes = 0;
    std::optional<std::int64_t> posixBytes;  // absent when the volume did not report it
    std::int64_t reservedBytes = 0;          // free, but kept for root (f_bfree − f_bavail)

    // What the system can reclaim by itself; 0 without a POSIX figure.
    std::int64_t purgeableBytes() const {
        return posixBytes ? std::max<std::int64_t>(importantUsageBytes - *posixBytes, 0) : 0;
    }

    friend bool operator==(const VolumeFreeSpace&, const VolumeFreeSpace&) = default;
};

}  // namespace vantry

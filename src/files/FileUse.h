#pragma once

#include "base/HashCombine.h"
#include "model/LastOpened.h"

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace vantry {

// When a file was last opened and how often it was used. On Linux the answer
// comes from the file system's access times: a file read after it was last
// written was opened at its access time; one not read since it was written
// was never opened; on a file system that keeps no access times (noatime)
// the file is not measured. Use counts are never recorded.
struct FileUse {
    LastOpened lastOpened = LastOpened::unmeasured();
    std::optional<int> useCount;

    friend bool operator==(const FileUse&, const FileUse&) = default;

    // What callers use for every path an answer lacks.
    static FileUse unmeasured() { return {}; }

    static constexpr std::size_t batchSize = 256;

    using Answer = std::unordered_map<std::string, FileUse>;

    // The use of every path that can be measured; paths that cannot are left
    // out. Batches of 256 run in parallel; a batch not started when
    // `isCancelled` answers yes is skipped. Blocks; meant for a worker thread.
    static Answer usage(const std::vector<std::string>& paths, const std::function<bool()>& isCancelled);

    // One batch, without parallelism.
    static Answer measureBatch(std::span<const std::string> batch);

    // The reading of one file's times: nothing when its file system keeps no
    // access times (or whether it does is unknown).
    static std::optional<FileUse> fromTimes(Date accessed, Date modified, std::optional<bool> accessTimesRecorded);

    // Remembers per device whether access times are kept, so a walk asks the
    // file system once per device. Thread-safe.
    class DeviceMemo {
    public:
        std::optional<bool> accessTimesRecorded(std::uint64_t device, const std::string& path);

    private:
        std::mutex mutex_;
        std::unordered_map<std::uint64_t, std::optional<bool>> devices_;
    };

    // Tests replace the question "does this path's file system keep access
    // times?"; an empty function restores the real one.
    using AccessTimeProbe = std::function<std::optional<bool>(const std::string& path)>;
    static void setAccessTimeProbeForTesting(AccessTimeProbe probe);
};

}  // namespace vantry

template <>
struct std::hash<vantry::FileUse> {
    std::size_t operator()(const vantry::FileUse& use) const {
        std::size_t seed = std::hash<vantry::LastOpened>{}(use.lastOpened);
        vantry::hashInto(seed, use.useCount.value_or(-1));
        return seed;
    }
};

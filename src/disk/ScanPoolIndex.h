#pragma once

#include "base/Dates.h"
#include "base/PackedTexts.h"
#include "disk/CategoryFile.h"
#include "disk/Scan.h"
#include "disk/ScanResult.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantry {

// What one scan finds in an indexed pool, by position in the pool.
struct PoolMeasure {
    std::vector<std::uint32_t> found;         // pool order
    std::vector<std::uint32_t> largestFirst;  // the same files by size, equal sizes in pool order
    std::int64_t bytes = 0;
    std::optional<std::uint32_t> biggest;     // as `ScanResult::biggest` picks it

    friend bool operator==(const PoolMeasure&, const PoolMeasure&) = default;
};

// A pool made ready to be asked one question after another (the new-scan
// sheet measures on every keystroke): each file's name is folded for search
// and its kind id looked up once, here, so a measurement is one pass of
// plain comparisons. Answers exactly as `ScanEngine` does over the same
// pool and kinds. Immutable once built: safe to share across threads.
class ScanPoolIndex {
public:
    ScanPoolIndex(std::vector<CategoryFile> pool, FileKinds kinds);

    const std::vector<CategoryFile>& pool() const { return pool_; }
    const FileKinds& kinds() const { return kinds_; }

    PoolMeasure measure(const Scan& scan, Date now) const;

    // The measure in the engine's terms (the found files copied, pool order).
    ScanResult result(const PoolMeasure& measure) const;

private:
    std::string_view foldedName(std::uint32_t index) const { return foldedNames_[index]; }

    std::vector<CategoryFile> pool_;
    FileKinds kinds_;
    PackedTexts foldedNames_;
    std::vector<std::string_view> kindIDs_;  // into `kinds_` or the two fixed ids
    // The whole pool largest first (equal sizes in pool order): a measure's
    // own order is this one filtered, with no sort per keystroke.
    std::vector<std::uint32_t> largestFirst_;
};

}  // namespace vantry

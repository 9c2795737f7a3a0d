#pragma once

#include "monitoring/BenchFolder.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vantry {

// A bench measurement (photo library, Trash, Downloads) put into words,
// only when it is large enough to mention: headline, detail, the subject
// with its size, and the figures a bar is drawn from.
struct BenchReading {
    std::string headline;
    std::string detail;
    std::string subjectName;
    std::string subjectValue;
    bool isAction = false;
    std::optional<int> itemCount;
    std::optional<double> share;  // 0...1
    std::vector<double> shares;   // bytes, in bar order

    friend bool operator==(const BenchReading&, const BenchReading&) = default;

    // Nothing below 2 % of the disk.
    static std::optional<BenchReading> photos(std::optional<std::int64_t> photosBytes, std::int64_t totalBytes,
                                              std::int64_t freeBytes);
    static std::string photosHeadline(double share);
    // Nothing below 2^30 bytes.
    static std::optional<BenchReading> trash(const std::optional<BenchFolder>& folder);
    // Nothing below 2^30 bytes.
    static std::optional<BenchReading> downloads(const std::optional<BenchFolder>& folder);
};

}  // namespace vantry

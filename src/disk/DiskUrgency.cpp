#include "disk/DiskUrgency.h"

#include "files/DiskFormat.h"

#include <algorithm>

namespace vantry {

DiskUrgency diskUrgency(std::int64_t freeBytes, std::int64_t capacityBytes) {
    if (capacityBytes < 1) return DiskUrgency::comfortable;
    if (freeBytes < kCriticalFreeBytes) return DiskUrgency::critical;
    const auto tenth = static_cast<std::int64_t>(static_cast<double>(capacityBytes) * 0.1);
    return freeBytes < std::min(tenth, kUpdateFreeBytes) ? DiskUrgency::low : DiskUrgency::comfortable;
}

std::string title(DiskUrgency urgency) {
    switch (urgency) {
        case DiskUrgency::comfortable: return {};
        case DiskUrgency::low: return "This disk is nearly full";
        case DiskUrgency::critical: return "This disk is out of space";
    }
    return {};
}

std::string explanation(DiskUrgency urgency, std::optional<std::int64_t> waitingUpdateBytes,
                        std::int64_t availableBytes) {
    switch (urgency) {
        case DiskUrgency::comfortable: return {};
        case DiskUrgency::low: {
            if (!waitingUpdateBytes || *waitingUpdateBytes < 1)
                return "Apps have little room to work in, and new files may not fit.";
            const std::string size = diskByteFormatter().string(*waitingUpdateBytes);
            const bool moreThanLeft = *waitingUpdateBytes > std::max<std::int64_t>(availableBytes, 0);
            return "The updates waiting here need about " + size + " to download" +
                   (moreThanLeft ? ", more than is left" : "") + ". Apps also have little room to work in.";
        }
        case DiskUrgency::critical:
            return "Below 1 GB, your computer may not be able to save files, and apps may quit unexpectedly.";
    }
    return {};
}

std::vector<DiskCategoryTotals> rescueCategories(const std::vector<DiskCategoryTotals>& totals,
                                                 const std::set<DiskCategoryID>& categories) {
    std::vector<DiskCategoryTotals> kept;
    for (const auto& entry : totals) {
        if (entry.safeBytes >= 1 && categories.contains(entry.id)) kept.push_back(entry);
    }
    std::stable_sort(kept.begin(), kept.end(),
                     [](const DiskCategoryTotals& a, const DiskCategoryTotals& b) { return a.safeBytes > b.safeBytes; });
    if (kept.size() > 4) kept.resize(4);
    return kept;
}

std::int64_t freeBytesAfterRemoving(const std::vector<DiskCategoryTotals>& totals, std::int64_t capacityBytes,
                                    const VolumeFreeSpace& freeSpace) {
    std::int64_t start = std::max<std::int64_t>(freeSpace.posixBytes.value_or(freeSpace.importantUsageBytes), 0);
    std::int64_t safe = 0;
    for (const auto& entry : totals) safe += entry.safeBytes;
    const std::int64_t capacity = std::max<std::int64_t>(capacityBytes, 0);
    return std::min(start + std::max<std::int64_t>(safe, 0), capacity);
}

}  // namespace vantry

#include "overview/BenchReading.h"

#include "base/CountWording.h"

#include "ui/ByteCountFormatter.h"
#include "ui/ValueFormatting.h"

#include <algorithm>

namespace vantry {

namespace {

constexpr std::int64_t kGiB = 1'073'741'824;

std::string fmt(double bytes) { return byteCountFormatter().string(static_cast<std::int64_t>(bytes)); }

}  // namespace

std::string BenchReading::photosHeadline(double share) {
    if (share >= 0.5) return "More than half is photos";
    if (share >= 0.25) return "A lot of this computer is photos";
    if (share >= 0.1) return "Photos take up real room";
    return "Photos take up a little room";
}

std::optional<BenchReading> BenchReading::photos(std::optional<std::int64_t> photosBytes, std::int64_t totalBytes,
                                                 std::int64_t freeBytes) {
    if (!photosBytes || *photosBytes < 1 || totalBytes < 1) return std::nullopt;
    const double photos = static_cast<double>(*photosBytes);
    const double total = static_cast<double>(totalBytes);
    const double share = std::min(photos / total, 1.0);
    if (share < 0.02) return std::nullopt;
    const double photoPart = std::min(photos, total);
    const double free = std::clamp(static_cast<double>(freeBytes), 0.0, total);
    const double other = std::max(total - free - photoPart, 0.0);
    const double rest = total - photoPart - other;
    BenchReading reading;
    reading.headline = photosHeadline(share);
    reading.detail = fmt(photos) + " of the " + fmt(total) + " this computer holds";
    reading.subjectName = "Photo library";
    reading.subjectValue = fmt(photos);
    reading.share = share;
    reading.shares = {photoPart, other, rest};
    return reading;
}

std::optional<BenchReading> BenchReading::trash(const std::optional<BenchFolder>& folder) {
    if (!folder || folder->bytes < kGiB) return std::nullopt;
    BenchReading reading;
    reading.headline = folder->bytes >= 10 * kGiB ? "The Trash is holding a lot" : "Worth emptying the Trash";
    reading.detail = fmt(folder->bytes) + formatCountMessage("{count, plural, one { in # item you already deleted, "
                                                             "waiting to be emptied} other { in # items you "
                                                             "already deleted, waiting to be emptied}}",
                                                             folder->itemCount);
    reading.subjectName = "Empty the Trash";
    reading.subjectValue = fmt(folder->bytes);
    reading.isAction = true;
    reading.itemCount = folder->itemCount;
    return reading;
}

std::optional<BenchReading> BenchReading::downloads(const std::optional<BenchFolder>& folder) {
    if (!folder || folder->bytes < kGiB) return std::nullopt;
    const double bytes = static_cast<double>(folder->bytes);
    const std::string items =
        formatCountMessage("{count, plural, one { in # item} other { in # items}}", folder->itemCount);
    BenchReading reading;
    reading.isAction = false;
    reading.itemCount = folder->itemCount;
    if (folder->untouchedBytes) {
        const double untouched = static_cast<double>(*folder->untouchedBytes);
        const double old = std::max(std::min(bytes, untouched), 0.0);
        const double share = old / bytes;
        if (std::min(bytes, untouched) >= static_cast<double>(kGiB)) {
            reading.headline = share >= 0.5 ? "Most downloads are old" : "Old downloads are adding up";
            reading.subjectName = "Older than three months";
            reading.subjectValue = fmt(old);
        } else {
            reading.headline = "Downloads take up room";
            reading.subjectName = "In Downloads";
            reading.subjectValue = fmt(bytes);
        }
        reading.detail = fmt(bytes) + items + ", " + fmt(old) + " of it untouched for three months";
        reading.share = share;
        reading.shares = {old, bytes - old};
    } else {
        reading.headline = "Downloads take up room";
        reading.detail = fmt(bytes) + items;
        reading.subjectName = "In Downloads";
        reading.subjectValue = fmt(bytes);
    }
    return reading;
}

}  // namespace vantry

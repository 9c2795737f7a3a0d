#include "disk/CacheRegrowthCue.h"

#include "base/ByteUnits.h"
#include "ui/ValueFormatting.h"

#include <cmath>

namespace vantry {

namespace {

constexpr double kGrowthGB = 2.0;
constexpr auto kBaselineSettles = std::chrono::seconds(604'800);
constexpr auto kBetweenNotices = std::chrono::seconds(86'400);

}  // namespace

CacheRegrowthCue CacheRegrowthCue::decide(const CacheRegrowthRecord& record, double currentGB, Date now,
                                          bool popoverShown) {
    CacheRegrowthCue cue;
    if (record.baselineGB <= 0 || currentGB < record.baselineGB) {
        cue.write = CacheRegrowthRecord{currentGB, now, record.lastCued};
        return cue;
    }
    if (currentGB - record.baselineGB < kGrowthGB) return cue;
    if (now - record.baselineDate < kBaselineSettles) return cue;
    if (now - record.lastCued < kBetweenNotices) return cue;
    if (popoverShown) return cue;
    cue.write = CacheRegrowthRecord{currentGB, now, now};
    // GB measured, shown by the one byte formatter.
    const auto bytes = static_cast<std::int64_t>(std::llround(currentGB * kBytesPerGB));
    cue.notice = "Reclaimable caches are back up to " + formatByteCount(bytes) + " \u2014 a quick clean would tidy them.";
    return cue;
}

}  // namespace vantry

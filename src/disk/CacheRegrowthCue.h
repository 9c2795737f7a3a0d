#pragma once

#include "base/Dates.h"

#include <optional>
#include <string>

namespace vantry {

// The record behind the "caches have grown back" notice: the reclaimable
// caches (GB) at the settled baseline, when it was set, and when the last
// notice went out. Absent dates read as the distant past.
struct CacheRegrowthRecord {
    static constexpr const char* kBaselineGBKey = "vantry.reclog.baselineGB";
    static constexpr const char* kBaselineDateKey = "vantry.reclog.baselineDate";
    static constexpr const char* kLastCuedKey = "vantry.reclog.lastCued";

    double baselineGB = 0;
    Date baselineDate{};
    Date lastCued{};

    friend bool operator==(const CacheRegrowthRecord&, const CacheRegrowthRecord&) = default;
};

// One look at the caches after a category scan. The baseline follows the
// caches down; a notice needs them 2 GB above a baseline at least 7 days
// old, the last notice at least a day ago and the popover closed, and then
// raises the baseline to the caches' level.
struct CacheRegrowthCue {
    std::optional<CacheRegrowthRecord> write;  // the record to store, when it changes
    std::optional<std::string> notice;         // the notice's body, when one is due

    static CacheRegrowthCue decide(const CacheRegrowthRecord& record, double currentGB, Date now, bool popoverShown);

    static constexpr const char* kNoticeID = "vantry.reclog";
    static constexpr const char* kNoticeTitle = "Caches have grown back";
};

}  // namespace vantry

#pragma once

#include "base/Dates.h"
#include "clean/SmartPlungeGroup.h"
#include "clean/SmartPlungeSchedule.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <expected>
#include <optional>
#include <set>
#include <string>

namespace vantry {

// What the scheduled clean remembers: the user's schedule and groups, and
// the results of the plunges so far.
struct SmartPlungeLedger {
    SmartPlungeSchedule schedule = SmartPlungeSchedule::off;
    std::optional<Date> lastRunAt;  // the end of the last plunge that cleaned
    std::int64_t lastFreedBytes = 0;
    std::optional<std::int64_t> lastRegrownBytes;  // what that plunge found; none for the first
    std::int64_t lifetimeFreedBytes = 0;
    std::optional<std::set<SmartPlungeGroup>> groups;  // none: every group
    // When a scheduled plunge last looked and found too little to clean: the
    // next look waits a whole period from then, not just from `lastRunAt`.
    std::optional<Date> lastCheckedAt;

    std::set<SmartPlungeGroup> enabledGroups() const;

    // Whether a scheduled plunge should look now: never when off, at once
    // when it never ran or looked, else once a whole period has passed since
    // the later of its last run and its last look.
    bool isDue(Date now) const;

    // After a plunge that cleaned: the run's date, what it freed and (from
    // the second plunge on) what it found; schedule and groups unchanged.
    SmartPlungeLedger recording(std::int64_t foundBytes, std::int64_t freedBytes, Date at) const;
    // After a scheduled plunge that found too little: only the look is noted.
    SmartPlungeLedger checked(Date at) const;

    // One JSON object: "schedule", "lastFreedBytes" and "lifetimeFreedBytes"
    // always; the dates (internet date-times), "lastRegrownBytes" and
    // "groups" only when present.
    nlohmann::json toJSON() const;
    // Needs the three keys above; the others may be missing or null; other
    // keys are ignored; a repeated group counts once. What went wrong, for the log.
    static std::expected<SmartPlungeLedger, std::string> fromJSON(const nlohmann::json& json);

    friend bool operator==(const SmartPlungeLedger&, const SmartPlungeLedger&) = default;
};

}  // namespace vantry

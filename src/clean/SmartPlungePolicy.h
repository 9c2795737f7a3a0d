#pragma once

#include "base/Dates.h"
#include "clean/SmartPlungeGroup.h"
#include "clean/SmartPlungeSchedule.h"
#include "removal/CleanTarget.h"

#include <cstdint>
#include <optional>
#include <set>
#include <string>

namespace vantry {

// The rules of the scheduled clean: when one is due, what it covers, how
// much it must find before it acts, and what its notification says.
namespace SmartPlungePolicy {

// The least a scheduled plunge must find before it cleans (decimal bytes).
inline constexpr std::int64_t floorBytes = 500'000'000;

// Never for off; at once without a last run; else once the schedule's
// period has passed since the earlier of now and the last run.
bool isDue(SmartPlungeSchedule schedule, std::optional<Date> lastRunAt, Date now);
// Whether a plunge with these groups covers the target.
bool includes(CleanTarget target, const std::set<SmartPlungeGroup>& enabledGroups);
bool clearsFloor(std::int64_t bytes);

// The notification's title.
std::string receiptTitle();
// "Freed <size>. The receipt is in Clean."; a plunge that freed nothing says
// so instead of announcing "Freed none" as if something had gone.
std::string receiptBody(std::int64_t freedBytes);

}  // namespace SmartPlungePolicy

}  // namespace vantry

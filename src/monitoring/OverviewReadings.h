#pragma once

#include "base/Dates.h"
#include "monitoring/BackupStatus.h"
#include "platform/CommandRunner.h"
#include "platform/RepeatingFailure.h"

#include <optional>
#include <string>
#include <string_view>

namespace vantry {

// Whether the awake history is read on this overview tick: not while one
// reading is in flight, and at most every 300 s.
bool awakeReadingDue(const std::optional<Date>& awakeReadAt, Date now, bool inFlight);

}  // namespace vantry

#pragma once

#include "base/Dates.h"

#include <optional>
#include <string>
#include <string_view>

namespace vantry {

// Internet date-times (ISO 8601 as RFC 3339 profiles it) with whole seconds:
// written in UTC with a "Z" ("2024-03-01T09:30:00Z"), read with "Z" or a
// numeric offset ("+02:00", "+0200"). Fractional seconds, missing parts and
// impossible dates are refused.
std::string formatInternetDateTime(Date date);
std::optional<Date> parseInternetDateTime(std::string_view text);

}  // namespace vantry

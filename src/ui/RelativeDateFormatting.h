#pragma once

#include "base/Dates.h"

#include <string>

namespace vantry {

// A date relative to now in words with the units spelled out ("3 days ago",
// "in 2 hours"), measured in the largest calendar unit that differs. Named
// presentation uses the locale's names where it has them ("yesterday",
// "last week", "now"); numeric always gives the count. An empty `locale` is
// the process's current one; "" when ICU cannot word it.
enum class RelativeDatePresentation { named, numeric };

std::string formatRelativeDate(Date then, Date now, RelativeDatePresentation presentation,
                               const std::string& locale = {});

}  // namespace vantry

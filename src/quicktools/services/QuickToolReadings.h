#pragma once

#include "base/Dates.h"
#include "model/QuickToolID.h"
#include "quicktools/QuickToolWords.h"

#include <optional>
#include <string>
#include <vector>

#include <unicode/calendar.h>

namespace vantry {

class QuickToolsState;

// Which switches are on, read from the quick tools state. Main thread.

// A switch's state; the one-off tools are never on.
bool quickToolIsOn(QuickToolID tool, const QuickToolsState& state);

// "Until <short time>" while Keep Awake runs with an end still ahead of
// `now`; nothing for every other case and tool. Without a calendar the
// user's own is used (its zone and the default locale).
std::optional<std::string> quickToolAwakeDetail(QuickToolID tool, const QuickToolsState& state, Date now,
                                                const icu::Calendar* calendar = nullptr);

// One reading per switch, always in the order Keep Awake, microphone,
// presentation, hidden files; and those of them that are on.
std::vector<QuickToolReading> quickToolReadings(const QuickToolsState& state, Date now,
                                                const icu::Calendar* calendar = nullptr);
std::vector<QuickToolReading> activeQuickToolReadings(const QuickToolsState& state, Date now,
                                                      const icu::Calendar* calendar = nullptr);

}  // namespace vantry

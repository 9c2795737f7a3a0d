#pragma once

#include "base/Dates.h"
#include "model/Snapshot.h"
#include "ui/ColorMath.h"

#include <algorithm>
#include <string>
#include <vector>

namespace vantry {

// A short plain-text report of one memory reading for pasting elsewhere:
// when, the verdict, where the memory goes (MemoryBreakdown's parts, which
// add up to the total), swap and the top users. Every line ends with a line feed. `locale` empty means the user's current one.
std::string memoryDiagnosisText(const Snapshot& snapshot, Date now = std::chrono::system_clock::now(),
                                const std::string& locale = {});

// The date line's "abbreviated date, short time" form.
std::string diagnosisDateText(Date date, const std::string& locale = {});

}  // namespace vantry

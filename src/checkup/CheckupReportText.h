#pragma once

#include "checkup/CheckupReport.h"

#include <string>
#include <string_view>
#include <vector>

namespace vantry {

// The words a report is summed up in, for the page's header and the exported
// plain-text file. Every text is built from the report alone.
namespace CheckupReportText {

// "Everything checks out", "Good, with one urgent item", "Good, with 3 things
// to fix"…: the highest severity present decides.
std::string headline(const CheckupReport& report);

// The run's length in words: "under a second", "1 second", "12 seconds",
// "3 minutes" (from 90 seconds on), rounded half away from zero.
std::string durationText(double seconds);

// "Read-only scan · <duration>" and "Nothing was changed on this computer".
std::vector<std::string> readOnlyLines(const CheckupReport& report);

// The exported text: title, run facts, headline and counts, the findings
// under "NEEDS YOU" in urgency order, every result under its category, the
// omissions under "LEFT OUT" by id; lines end with a line feed. An action
// line only for what the sheet offers here (`actions`).
std::string exportText(const CheckupReport& report, std::string_view computerName, std::string_view dateText,
                       const CheckupVerbContext& actions);

// "Vantry Checkup — <name> <date>.txt", with "/" and ":" as "-".
std::string exportFileName(std::string_view computerName, std::string_view dateText);

}  // namespace CheckupReportText

}  // namespace vantry

#pragma once

#include "app/HangReport.h"
#include "app/HangThresholds.h"

#include <optional>
#include <string>

namespace vantry {

// What the app tells the user about a hang the watchdog reported: the toast
// and the log line. Nothing for a stall the machine as a whole explains, or
// a recovered one shorter than the reportable threshold (a fatal report
// needs no length).
struct HangAnnouncement {
    std::string toast;
    std::string icon;
    std::string logLine;
    friend bool operator==(const HangAnnouncement&, const HangAnnouncement&) = default;
};

std::optional<HangAnnouncement> hangAnnouncement(const HangReport& report, const HangThresholds& thresholds);

}  // namespace vantry

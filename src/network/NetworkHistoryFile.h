#pragma once

#include "network/NetHistoryRecords.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantry {

// "network-history.json": the hour series and the per-app days of the
// traffic history, one compact JSON object {"hour": [bucket…], "appDays":
// {day: {app: entry}}}. Buckets are {"start", "seconds", "downBytes",
// "upBytes"}; entries {"name", "bundlePath"?, "down", "up"}, the bundle path
// left out when there is none (null reads as none). Every number is a double,
// dates in seconds since 2001-01-01 UTC. Unknown keys are ignored.
struct NetworkHistoryFile {
    std::vector<NetBucket> hour;
    AppDays appDays;
    friend bool operator==(const NetworkHistoryFile&, const NetworkHistoryFile&) = default;

    // Nothing when the text is not this shape (not JSON, a required key
    // missing, a value of another type).
    static std::optional<NetworkHistoryFile> decode(std::string_view text);
    // Nothing when a value is not a finite number.
    std::optional<std::string> encode() const;

    // Each day's unidentified entries ("unidentified", "pid:…", "pid N")
    // folded into one "unidentified" entry named `everythingElse`, no bundle
    // path, their bytes summed; other entries unchanged.
    static AppDays normalised(const AppDays& days, const std::string& everythingElse);
};

}  // namespace vantry

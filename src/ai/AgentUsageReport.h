#pragma once

#include "base/Dates.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantry {

// One project's share of the coding agent's spend.
struct ProjectUsage {
    double todayUSD = 0;
    double weekUSD = 0;
    std::int64_t todayTokens = 0;
    friend bool operator==(const ProjectUsage&, const ProjectUsage&) = default;
};

// US dollars per million tokens.
struct ModelRates {
    double input = 0;
    double output = 0;
    double cacheCreate = 0;
    double cacheRead = 0;
    friend bool operator==(const ModelRates&, const ModelRates&) = default;
};

// What the coding agent's replies cost today, in the last 5 hours, the last
// hour and the last 7 days, from its JSON Lines logs.
struct AgentUsageReport {
    std::map<std::string, ProjectUsage> byProjectKey;
    std::int64_t todayTokens = 0;
    double todayUSD = 0;
    double weekUSD = 0;
    std::int64_t todayInput = 0;
    std::int64_t todayOutput = 0;
    std::int64_t todayCacheRead = 0;
    std::int64_t todayCacheCreate = 0;
    double block5hUSD = 0;
    double lastHourUSD = 0;
    std::map<std::string, double> byModel;
    Date generatedAt{};

    friend bool operator==(const AgentUsageReport&, const AgentUsageReport&) = default;

    // Where the logs are and where today began.
    struct Sources {
        // Projects folders, read in order (codingAgentProjectRoots).
        std::vector<std::string> projectRoots;
        // The first moment of the calendar day holding the instant; empty is
        // the user's calendar and time zone.
        std::function<Date(Date)> startOfDay;
    };

    // Nothing when no projects folder can be listed or no reply of the last
    // 7 days was counted. A reply logged twice (same reply id and request id,
    // in any file) counts once.
    static std::optional<AgentUsageReport> scan(Date now, const Sources& sources);

    static ModelRates rates(std::string_view model);
    static std::string family(std::string_view model);
    // ISO 8601 internet date-time, with or without fractional seconds.
    static std::optional<Date> parseTimestamp(std::string_view text);
};

}  // namespace vantry

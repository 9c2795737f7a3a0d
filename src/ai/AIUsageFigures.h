#pragma once

#include "ai/AgentUsageReport.h"
#include "ui/DesignTokens.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vantry {

// The figures of the AI page's usage header, from a usage report.
namespace AIUsageFigures {

// Today's cache reads over everything read today; none without such tokens.
std::optional<double> cacheHitRatio(const AgentUsageReport& report);
// Today against the average of the other six days of the week, in percent;
// none when that average is 0.01 dollars or less.
std::optional<double> spendTrend(const AgentUsageReport& report);
// "999", "1K" (thousands cut toward zero), "1.3M".
std::string formatTokens(std::int64_t count, const std::string& locale);
// "$1,234.50".
std::string formatMoney(double dollars, const std::string& locale);
// The colour of a model family: opus, sonnet, haiku, else muted.
ColorToken familyColor(std::string_view family);
// The families by cost, highest first.
std::vector<std::pair<std::string, double>> familiesByCost(const AgentUsageReport& report);

}  // namespace AIUsageFigures

}  // namespace vantry

/*
 * Pure functions that derive ratios, texts, colours and an ordering from a usage report; a figure
 * whose divisor would be meaningless comes back empty instead of as zero.
 */
#include "ai/AIUsageFigures.h"

#include "base/TextCase.h"
#include "ui/ValueFormatting.h"

#include <algorithm>
#include <cctype>

namespace vantry::AIUsageFigures {

std::optional<double> cacheHitRatio(const AgentUsageReport& report) {
    // With 100 input, 300 cache-read and no cache-creation tokens the ratio is 300 / 400 = 0.75.
    const std::int64_t sum = report.todayInput + report.todayCacheRead + report.todayCacheCreate;
    if (sum <= 0) return std::nullopt;
    return static_cast<double>(report.todayCacheRead) / static_cast<double>(sum);
}

std::optional<double> spendTrend(const AgentUsageReport& report) {
    // Relies on the week's total including today. With 76 for the week and 16 today, the other six
    // days average 10 and the trend is +60.
    const double averageDay = (report.weekUSD - report.todayUSD) / 6.0;
    if (averageDay <= 0.01) return std::nullopt;
    return (report.todayUSD - averageDay) / averageDay * 100.0;
}

std::string formatTokens(std::int64_t count, const std::string& locale) {
    if (count < 1000) return std::to_string(count);
    // Integer division, so 999,999 reads "999K" and never "1000K".
    if (count < 1'000'000) return std::to_string(count / 1000) + "K";
    return formatNumber(static_cast<double>(count) / 1'000'000.0, 1, locale) + "M";
}

std::string formatMoney(double dollars, const std::string& locale) { return "$" + formatNumber(dollars, 2, locale); }

ColorToken familyColor(std::string_view family) {
    // Matches anywhere in the name, so a longer model name works too; the first hit wins.
    const std::string lower = lowercased(family);
    if (lower.find("opus") != std::string::npos) return tokens::brand2;
    if (lower.find("sonnet") != std::string::npos) return tokens::teal;
    if (lower.find("haiku") != std::string::npos) return tokens::greenAccent;
    return tokens::inkMuted;
}

std::vector<std::pair<std::string, double>> familiesByCost(const AgentUsageReport& report) {
    std::vector<std::pair<std::string, double>> families(report.byModel.begin(), report.byModel.end());
    // Families of equal cost keep the order `byModel` gave them.
    std::stable_sort(families.begin(), families.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    return families;
}

}  // namespace vantry::AIUsageFigures

#include "ai/AIUsageFigures.h"
#include "ai/TranscriptWording.h"

#include <gtest/gtest.h>

namespace vantry {
namespace aiUsageFiguresTest {
namespace {

AgentUsageReport usage(std::int64_t input, std::int64_t read, std::int64_t create, double today = 0, double week = 0) {
    AgentUsageReport report;
    report.todayInput = input;
    report.todayCacheRead = read;
    report.todayCacheCreate = create;
    report.todayUSD = today;
    report.weekUSD = week;
    return report;
}

TEST(AIUsageFigures, TheCacheHitRatioNeedsTokensToday) {
    EXPECT_FALSE(AIUsageFigures::cacheHitRatio(usage(0, 0, 0)));
    EXPECT_DOUBLE_EQ(*AIUsageFigures::cacheHitRatio(usage(100, 600, 300)), 0.6);
    EXPECT_DOUBLE_EQ(*AIUsageFigures::cacheHitRatio(usage(501, 499, 0)), 0.499);
}

TEST(AIUsageFigures, TheTrendComparesTodayWithTheAverageOtherDay) {
    EXPECT_DOUBLE_EQ(*AIUsageFigures::spendTrend(usage(0, 0, 0, 1, 7)), 0);
    EXPECT_DOUBLE_EQ(*AIUsageFigures::spendTrend(usage(0, 0, 0, 3, 9)), 200);
    EXPECT_FALSE(AIUsageFigures::spendTrend(usage(0, 0, 0, 0, 0.05)));
    EXPECT_FALSE(AIUsageFigures::spendTrend(usage(0, 0, 0, 4, 4)));
}

TEST(AIUsageFigures, TokensMoneyAndFamilyColours) {
    const struct {
        std::int64_t count;
        const char* text;
    } tokens[] = {{999, "999"}, {1000, "1K"}, {1999, "1K"}, {999'999, "999K"}, {1'260'000, "1.3M"}};
    for (const auto& c : tokens) EXPECT_EQ(AIUsageFigures::formatTokens(c.count, "en_US"), c.text) << c.count;
    EXPECT_EQ(AIUsageFigures::formatMoney(1234.5, "en_US"), "$1,234.50");
    EXPECT_EQ(AIUsageFigures::formatMoney(1234.5, "de_DE"), "$1.234,50");
    const struct {
        const char* family;
        ColorToken color;
    } families[] = {{"Opus", tokens::brand2}, {"claude-sonnet-4", tokens::teal}, {"haiku", tokens::greenAccent},
                    {"other", tokens::inkMuted}, {"gpt-5", tokens::inkMuted}};
    for (const auto& c : families) EXPECT_EQ(AIUsageFigures::familyColor(c.family), c.color) << c.family;
}

TEST(TranscriptWording, ExportNamesAreCleanedAndCut) {
    const struct {
        std::string title;
        std::string name;
    } cases[] = {
        {"a/b notes", "a-b notes.md"},
        {"(no prompt)", "(no prompt).md"},
        {"  \n ", "transcript.md"},
        {std::string(100, 'x'), std::string(60, 'x') + ".md"},
        {std::string(59, 'x') + "é and more", std::string(59, 'x') + "é.md"},
    };
    for (const auto& c : cases) EXPECT_EQ(TranscriptWording::exportFileName(c.title), c.name) << c.title;
}

TEST(TranscriptWording, TheSubtitleCountsInDecimalUnits) {
    TranscriptSession session;
    session.project = "vantry";
    session.modified = std::chrono::sys_days{std::chrono::year{2026} / 3 / 1} + std::chrono::hours{9};
    session.sizeBytes = 3000LL * 1'048'576;
    const std::string big = TranscriptWording::subtitle(session, "en_US");
    EXPECT_TRUE(big.starts_with("vantry · 3.15 GB · ")) << big;
    EXPECT_NE(big.find("2026"), std::string::npos) << big;
    session.sizeBytes = 300 * 1024;
    // Under a megabyte in kilobytes, never "0 MB".
    const std::string small = TranscriptWording::subtitle(session, "en_US");
    EXPECT_TRUE(small.starts_with("vantry · 307 kB · ")) << small;
    session.sizeBytes = 3000LL * 1'048'576;
    const std::string german = TranscriptWording::subtitle(session, "de_DE");
    EXPECT_NE(german.find("3,15"), std::string::npos) << german;
}

}  // namespace
}  // namespace aiUsageFiguresTest
}  // namespace vantry

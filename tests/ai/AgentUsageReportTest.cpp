#include "ai/AgentUsageReport.h"
#include "ai/LogLines.h"
#include "model/InternetDateTime.h"
#include "support/GenLocales.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace vantry {
namespace agentUsageReportTest {
namespace {

using namespace std::chrono_literals;
using test::TempFolder;

TEST(AgentUsagePricing, RatesAndFamiliesFollowTheModelName) {
    struct Case {
        const char* model;
        ModelRates rates;
        const char* family;
    };
    const Case cases[] = {
        {"claude-sonnet-4-5", {3, 15, 3.75, 0.3}, "Sonnet"},
        {"claude-opus-4-1", {15, 75, 18.75, 1.5}, "Opus"},
        {"claude-3-5-haiku", {0.8, 4, 1, 0.08}, "Haiku"},
        {"Claude-OPUS", {15, 75, 18.75, 1.5}, "Opus"},
        {"", {3, 15, 3.75, 0.3}, "other"},
        {"gpt-5", {3, 15, 3.75, 0.3}, "gpt-5"},
        {"GPT-5", {3, 15, 3.75, 0.3}, "GPT-5"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AgentUsageReport::rates(c.model), c.rates) << c.model;
        EXPECT_EQ(AgentUsageReport::family(c.model), c.family) << c.model;
    }
}

TEST(AgentUsagePricing, ReadsTimestampsWithAndWithoutFractions) {
    const Date whole = *parseInternetDateTime("2025-06-01T09:30:12Z");
    EXPECT_EQ(AgentUsageReport::parseTimestamp("2025-06-01T09:30:12Z"), whole);
    EXPECT_EQ(AgentUsageReport::parseTimestamp("2025-06-01T09:30:12.345Z"), whole + 345ms);
    // The fraction is the stamp's, whatever locale the process runs in.
    if (test::compiledLocales()) {
        for (const std::string& lang : test::testLocales()) {
            test::ScopedLocale locale({.lang = lang});
            EXPECT_EQ(AgentUsageReport::parseTimestamp("2025-06-01T09:30:12.345Z"), whole + 345ms) << lang;
        }
    }
    EXPECT_EQ(AgentUsageReport::parseTimestamp("yesterday"), std::nullopt);
    EXPECT_EQ(AgentUsageReport::parseTimestamp(""), std::nullopt);
}

// A fixed now, with today starting 10 hours before it.
class AgentUsageScanTest : public ::testing::Test {
protected:
    std::optional<AgentUsageReport> scan() {
        AgentUsageReport::Sources sources;
        sources.projectRoots = codingAgentProjectRoots(home.path(), home / ".config");
        sources.startOfDay = [](Date at) { return at - 10h; };
        return AgentUsageReport::scan(now, sources);
    }
    static std::string stamp(Date at) { return formatInternetDateTime(at); }
    // One reply line; an empty time leaves out the timestamp.
    static std::string reply(const std::string& id, const std::string& request, const std::string& model,
                             const std::string& usage, std::optional<Date> at) {
        std::string line = "{\"type\":\"assistant\"";
        if (!request.empty()) line += ",\"requestId\":\"" + request + "\"";
        if (at) line += ",\"timestamp\":\"" + stamp(*at) + "\"";
        line += ",\"message\":{\"id\":\"" + id + "\",\"model\":\"" + model + "\",\"usage\":" + usage + "}}\n";
        return line;
    }
    static std::string input(long millions) {
        return "{\"input_tokens\":" + std::to_string(millions * 1'000'000) + "}";
    }

    TempFolder home;
    const Date now = *parseInternetDateTime("2025-06-10T20:00:00Z");
};

TEST_F(AgentUsageScanTest, SumsEachWindowFromItsOwnBound) {
    // Sonnet input at $3 per million: each line's cost names it.
    std::string log;
    log += reply("a", "r1", "claude-sonnet-4-5", input(1), std::nullopt);       // now: every window
    log += reply("b", "r2", "claude-sonnet-4-5", input(2), now - 30min);        // every window
    log += reply("c", "r3", "claude-sonnet-4-5", input(4), now - 3h);           // today, 5 h
    log += reply("d", "r4", "claude-sonnet-4-5", input(8), now - 8h);           // today
    log += reply("e", "r5", "claude-sonnet-4-5", input(16), now - 12h);         // the evening before
    log += reply("f", "r6", "claude-sonnet-4-5", input(32), now - 24h * 8);     // outside the week
    log += reply("g", "r7", "claude-opus-4-1", "{\"cache_read_input_tokens\":2000000,\"output_tokens\":10}", now - 1h - 1s);
    home.write(".claude/projects/-home-u-app/s.jsonl", log);

    const auto report = scan();
    ASSERT_TRUE(report);
    const double opus = (10 * 75.0 + 2'000'000 * 1.5) / 1'000'000;
    EXPECT_DOUBLE_EQ(report->lastHourUSD, 3 + 6);
    EXPECT_DOUBLE_EQ(report->block5hUSD, 3 + 6 + 12 + opus);
    EXPECT_DOUBLE_EQ(report->todayUSD, 3 + 6 + 12 + 24 + opus);
    EXPECT_DOUBLE_EQ(report->weekUSD, 3 + 6 + 12 + 24 + 48 + opus);
    EXPECT_EQ(report->todayInput, 15'000'000);
    EXPECT_EQ(report->todayCacheRead, 2'000'000);
    EXPECT_EQ(report->todayOutput, 10);
    EXPECT_EQ(report->todayTokens, 17'000'010);
    EXPECT_DOUBLE_EQ(report->byModel.at("Sonnet"), 45);
    EXPECT_DOUBLE_EQ(report->byModel.at("Opus"), opus);
    EXPECT_EQ(report->generatedAt, now);
    ASSERT_EQ(report->byProjectKey.size(), 1u);
    EXPECT_DOUBLE_EQ(report->byProjectKey.at("-home-u-app").weekUSD, report->weekUSD);
}

TEST_F(AgentUsageScanTest, CountsAReplyOnceAcrossFilesAndProjects) {
    const std::string twice = reply("msg_1", "req_1", "claude-3-5-haiku", input(1), now - 1h);
    const std::string noRequest = reply("msg_2", "", "claude-3-5-haiku", input(1), now - 1h);
    home.write(".claude/projects/-a-one/s1.jsonl", twice + noRequest);
    home.write(".claude/projects/-a-two/s2.jsonl", twice + noRequest);
    home.write(".config/claude/projects/-a-three/s3.jsonl", twice);

    const auto report = scan();
    ASSERT_TRUE(report);
    // The shared reply once, the one without a request id each time it is logged.
    EXPECT_DOUBLE_EQ(report->todayUSD, 0.8 * 3);
    double projects = 0;
    for (const auto& [key, usage] : report->byProjectKey) projects += usage.todayUSD;
    EXPECT_DOUBLE_EQ(projects, 0.8 * 3);
}

TEST_F(AgentUsageScanTest, SkipsBadLinesAndFilesAndCountsTheRest) {
    const std::string good = reply("ok", "r", "claude-sonnet-4-5", input(1), now - 1h);
    std::string log = "not json\n{\"message\":\n[1,2]\n\"text\"\n";
    log += "{\"type\":\"user\",\"message\":{\"role\":\"user\",\"content\":\"hi\"}}\n";
    log += "{\"message\":{}}\n{\"message\":{\"usage\":[]}}\n\n\n";
    log += reply("half", "r2", "claude-sonnet-4-5", "{\"input_tokens\":12.5,\"output_tokens\":\"many\"}", now);
    log += good;
    home.write(".claude/projects/-p/a.jsonl", log);
    home.write(".claude/projects/-p/binary.jsonl", std::string("\x00\xff\xfe\x01\n\x89PNG\r\n", 10));
    home.write(".claude/projects/-p/upper.JSONL", reply("u", "u", "claude-opus-4-1", input(1), now));
    home.write(".claude/projects/-p/deeper/d.jsonl", reply("d", "d", "claude-opus-4-1", input(1), now));
    home.write(".claude/projects/loose.jsonl", reply("l", "l", "claude-opus-4-1", input(1), now));
    const std::string old = home.write(".claude/projects/-p/old.jsonl", reply("o", "o", "claude-opus-4-1", input(1), now - 20h));
    std::filesystem::last_write_time(old, std::chrono::file_clock::from_sys(now - 24h * 9));
    TempFolder outside;
    outside.write("s.jsonl", reply("x", "x", "claude-opus-4-1", input(1), now));
    home.symlink(".claude/projects/-p/linked.jsonl", outside / "s.jsonl");

    const auto report = scan();
    ASSERT_TRUE(report);
    EXPECT_DOUBLE_EQ(report->todayUSD, 3);
    EXPECT_EQ(report->todayTokens, 1'000'000);
    EXPECT_EQ(report->byProjectKey.size(), 1u);
}

TEST_F(AgentUsageScanTest, GivesNoReportWithoutRecentReplies) {
    EXPECT_EQ(scan(), std::nullopt);
    home.write(".claude/projects/-p/a.jsonl", reply("a", "r", "claude-opus-4-1", input(1), now - 24h * 7 - 1s));
    EXPECT_EQ(scan(), std::nullopt);
    // A project with only older replies of the week is there, at zero for today.
    home.write(".claude/projects/-q/b.jsonl", reply("b", "r", "claude-opus-4-1", input(1), now - 24h * 3));
    const auto report = scan();
    ASSERT_TRUE(report);
    EXPECT_EQ(report->byProjectKey.at("-q"), (ProjectUsage{0, 15, 0}));
    EXPECT_EQ(report->todayUSD, 0);
}

}  // namespace
}  // namespace agentUsageReportTest
}  // namespace vantry

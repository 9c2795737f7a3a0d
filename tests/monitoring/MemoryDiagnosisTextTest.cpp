#include "monitoring/MemoryDiagnosisText.h"
#include "ui/ValueFormatting.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vantry {
namespace memoryDiagnosisTextTest {
namespace {

using namespace std::chrono_literals;

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::string current;
    for (char c : text) {
        if (c == '\n') {
            out.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    EXPECT_TRUE(current.empty()) << "text must end with a line feed";
    return out;
}

Snapshot sample() {
    Snapshot s;
    s.totalGB = 16;
    s.appGB = 7.25;
    s.wiredGB = 2.5;
    s.compressedGB = 1.0;
    s.cachedGB = 3.0;
    s.freeGB = 5.25;  // holds the 3.0 of cached files and 2.25 free
    s.health = Health::backingUp;
    s.pressureLevel = MemoryPressureLevel::warn;
    return s;
}

const Date kNoon = std::chrono::sys_days{std::chrono::year{2026} / 3 / 14} + 12h;

TEST(MemoryDiagnosisTextTest, BackedUpWithoutSwapOrHogsIsEightLines) {
    auto text = memoryDiagnosisText(sample(), kNoon, "en_US");
    auto l = lines(text);
    ASSERT_EQ(l.size(), 8u);
    EXPECT_EQ(l[0], "Vantry \u2014 memory diagnosis (" + diagnosisDateText(kNoon, "en_US") + ")");
    EXPECT_NE(l[0].find("2026"), std::string::npos);
    EXPECT_EQ(l[1], "Status: Your computer is getting backed up. [backing up] \u00b7 pressure Warning");
    EXPECT_EQ(l[2], "Where your " + formatSizeGB(16, "en_US") + " is going:");
    EXPECT_EQ(l[3], "  App memory:     " + formatSizeGB(7.25, "en_US"));
    EXPECT_EQ(l[7], "  Free:           " + formatSizeGB(2.25, "en_US"));
    for (int i = 3; i <= 7; ++i) EXPECT_EQ(l[i].find_first_of("0123456789"), 18u) << l[i];
    EXPECT_EQ(text.find("\n\n"), std::string::npos);
}

TEST(MemoryDiagnosisTextTest, SwapLineFromOneGigabyteAndHogLines) {
    auto s = sample();
    s.swapUsedGB = 0.99;
    EXPECT_EQ(lines(memoryDiagnosisText(s, kNoon, "en_US")).size(), 8u);
    s.swapUsedGB = 1.0;
    s.hogs = {Hog{"Xcode", 3.25, 10, std::string("indexing")}, Hog{"node", 0.4, 11}};
    auto l = lines(memoryDiagnosisText(s, kNoon, "en_US"));
    ASSERT_EQ(l.size(), 12u);
    EXPECT_EQ(l[8], "Overflowed to disk (swap): " + formatSizeGB(1.0, "en_US"));
    EXPECT_EQ(l[9], "Top memory users:");
    EXPECT_EQ(l[10], "  \u2022 Xcode (indexing) \u2014 " + formatSizeGB(3.25, "en_US"));
    EXPECT_EQ(l[11], "  \u2022 node \u2014 " + formatSizeGB(0.4, "en_US"));
    EXPECT_EQ(l[11], "  \u2022 node \u2014 400 MB");  // by the one byte rule
}

TEST(MemoryDiagnosisTextTest, AllZeroUnknownReadingStillPrintsEveryLine) {
    Snapshot zero;
    zero.health = Health::flowing;
    auto l = lines(memoryDiagnosisText(zero, kNoon, "en_US"));
    ASSERT_EQ(l.size(), 8u);
    EXPECT_EQ(l[1], "Status: All clear \u2014 flowing freely [flowing] \u00b7 pressure Unknown");
    EXPECT_EQ(l[4], "  Wired (system): " + formatSizeGB(0, "en_US"));
    zero.health = Health::clogged;
    zero.pressureLevel = MemoryPressureLevel::critical;
    EXPECT_EQ(lines(memoryDiagnosisText(zero, kNoon, "en_US"))[1],
              "Status: Your computer is clogged. [clogged] \u00b7 pressure Critical");
}

TEST(MemoryDiagnosisTextTest, TwoCallsDifferOnlyInTheDateLine) {
    auto a = lines(memoryDiagnosisText(sample(), kNoon, "en_US"));
    auto b = lines(memoryDiagnosisText(sample(), kNoon + 24h, "en_US"));
    ASSERT_EQ(a.size(), b.size());
    EXPECT_NE(a[0], b[0]);
    for (std::size_t i = 1; i < a.size(); ++i) EXPECT_EQ(a[i], b[i]);
}

TEST(MemoryDiagnosisTextTest, LuminanceAndToneColors) {
    EXPECT_DOUBLE_EQ(relativeLuminance(0, 0, 0), 0);
    EXPECT_NEAR(relativeLuminance(1, 1, 1), 1, 1e-12);
    EXPECT_NEAR(relativeLuminance(2, -1, 0), 0.2126, 1e-12);  // clamped
    EXPECT_NEAR(relativeLuminance(0.04045, 0, 0), 0.2126 * 0.04045 / 12.92, 1e-12);
    EXPECT_NEAR(relativeLuminance(0, 0.5, 0), 0.7152 * std::pow((0.5 + 0.055) / 1.055, 2.4), 1e-12);

    enum class Tone { calm, busy, hot, off };
    EXPECT_TRUE((toneColors<Tone, std::string>({}, "a", "b", "c", "d").empty()));
    EXPECT_EQ((toneColors<Tone, std::string>({Tone::off, Tone::calm, Tone::hot, Tone::busy}, "a", "b", "c", "d")),
              (std::vector<std::string>{"d", "a", "c", "b"}));
}

}  // namespace
}  // namespace memoryDiagnosisTextTest
}  // namespace vantry

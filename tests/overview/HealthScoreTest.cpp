#include "monitoring/HealthScore.h"
#include "ui/ValueFormatting.h"

#include <gtest/gtest.h>

namespace vantry {
namespace healthScoreTest {
namespace {

using enum HealthPenalty;

struct Sample {
    int pressure = 0;
    std::optional<double> load;
    std::int64_t cores = 8;
    double ramGB = 16;
    double swapGB = 0;
    double diskUsed = 50;
    std::optional<double> temp;
    std::string chip = "Apple M2";

    VitalsSnapshot snapshot() const {
        VitalsSnapshot s;
        s.memPressurePct = pressure;
        s.load1 = load;
        s.coresLogical = cores;
        s.ramGB = ramGB;
        s.swapGB = swapGB;
        s.diskUsedPct = diskUsed;
        s.cpuTempC = temp;
        s.chip = chip;
        return s;
    }
};

std::vector<HealthPenalty> causes(const HealthScore& score) {
    std::vector<HealthPenalty> found;
    for (const auto& term : score.breakdown) found.push_back(term.cause);
    return found;
}

TEST(HealthScoreTest, ScoresBandsAndDescriptors) {
    struct Case {
        const char* name;
        Sample sample;
        int value;
        HealthBand band;
        std::string descriptor;
        std::vector<HealthPenalty> breakdown;
    };
    const std::vector<Case> cases{
        {"calm", {}, 100, HealthBand::excellent, "All clear", {}},
        {"pressure alone", {.pressure = 100}, 65, HealthBand::good, "Memory pressure", {memoryPressure}},
        {"everything at its worst",
         {.pressure = 100, .load = 64, .ramGB = 16, .swapGB = 64, .diskUsed = 100, .temp = 120},
         0,
         HealthBand::poor,
         "Memory pressure",
         {memoryPressure, cpuLoad, swapping, diskAlmostFull, runningHot}},
        // Apple silicon, 16 GB: 21 + 12.5 + 3.75 + 9 + 4.667 = 50.917.
        {"the worked example",
         {.pressure = 60, .load = 4.0, .cores = 8, .ramGB = 16, .swapGB = 2, .diskUsed = 90, .temp = 97},
         49,
         HealthBand::fair,
         "Memory pressure",
         {memoryPressure, cpuLoad, diskAlmostFull, runningHot, swapping}},
        {"a load without cores counts nothing", {.load = 12, .cores = 0}, 100, HealthBand::excellent, "All clear", {}},
        // Swap over 8 GB (half of 16) and disk at 90 % both take 9: equal
        // weights, so the earlier term names it.
        {"equal points and weights", {.swapGB = 4.8, .diskUsed = 90}, 82, HealthBand::good, "Swapping",
         {swapping, diskAlmostFull}},
        // 5.9 points never name the descriptor; 0.4 counts but is not shown.
        {"small terms", {.pressure = 17, .diskUsed = 75 + 25 * 0.4 / 15}, 94, HealthBand::excellent, "All clear",
         {memoryPressure}},
        {"unknown memory size divides swap by 8", {.ramGB = 0, .swapGB = 4}, 93, HealthBand::excellent, "Swapping",
         {swapping}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto score = HealthScore::compute(c.sample.snapshot());
        EXPECT_EQ(score.value, c.value);
        EXPECT_EQ(HealthScore::valueOf(c.sample.snapshot()), c.value) << "the number without the words";
        EXPECT_EQ(score.band, c.band);
        EXPECT_EQ(score.descriptor, c.descriptor);
        EXPECT_EQ(causes(score), c.breakdown);
    }
}

TEST(HealthScoreTest, TermsSayWhatWasMeasured) {
    auto score = HealthScore::compute(
        Sample{.pressure = 60, .load = 4.0, .swapGB = 2, .diskUsed = 100, .temp = 97}.snapshot());
    ASSERT_EQ(score.breakdown.size(), 5u);
    std::map<HealthPenalty, HealthTerm> terms;
    for (const auto& term : score.breakdown) terms[term.cause] = term;
    EXPECT_EQ(terms[memoryPressure].measured, "60%");
    EXPECT_EQ(terms[cpuLoad].measured, "4.0 load");
    EXPECT_EQ(terms[swapping].measured, formatSizeGB(2) + " swap");
    EXPECT_EQ(terms[diskAlmostFull].measured, "100% used");
    EXPECT_DOUBLE_EQ(terms[diskAlmostFull].penalty, 15);
    EXPECT_EQ(terms[runningHot].measured, formatTemperature(97));
    EXPECT_NEAR(terms[runningHot].penalty, 7.0 / 15 * 10, 1e-9);
}

TEST(HealthScoreTest, BandLimits) {
    const std::vector<std::pair<long, HealthBand>> limits{
        {100, HealthBand::excellent}, {101, HealthBand::excellent}, {85, HealthBand::excellent},
        {84, HealthBand::good},       {65, HealthBand::good},       {64, HealthBand::fair},
        {45, HealthBand::fair},       {44, HealthBand::poor},       {0, HealthBand::poor},
        {-3, HealthBand::poor}};
    for (auto [raw, band] : limits) EXPECT_EQ(healthBand(raw), band) << raw;
}

TEST(HealthScoreTest, HeatAgainstTheKindOfChip) {
    struct Case {
        std::optional<double> temp;
        const char* chip;
        ThermalLevel level;
        double points;
    };
    for (const auto& c : std::vector<Case>{
             {std::nullopt, "Apple M1", ThermalLevel::unknown, 0},
             {89.9, "Apple M1", ThermalLevel::normal, 0},
             {90, "APPLE M3 Pro", ThermalLevel::hot, 0},
             {105, "Apple M1", ThermalLevel::tooHot, 10},
             {79.9, "Intel(R) Core(TM) i7", ThermalLevel::normal, 0},
             {80, "AMD Ryzen 7", ThermalLevel::hot, 0},
             {100, "AMD Ryzen 7", ThermalLevel::tooHot, 10},
             {140, "AMD Ryzen 7", ThermalLevel::tooHot, 10},
         }) {
        SCOPED_TRACE(c.temp.value_or(-1));
        EXPECT_EQ(thermalLevel(c.temp, c.chip), c.level);
        auto score = HealthScore::compute(Sample{.temp = c.temp, .chip = c.chip}.snapshot());
        double heat = 0;
        for (const auto& term : score.breakdown)
            if (term.cause == runningHot) heat = term.penalty;
        EXPECT_DOUBLE_EQ(heat, c.points);
    }
}

TEST(HealthScoreTest, ANonFiniteDiskReadingDoesNotBreakTheScore) {
    auto score = HealthScore::compute(Sample{.diskUsed = std::numeric_limits<double>::quiet_NaN()}.snapshot());
    EXPECT_GE(score.value, 0);
    EXPECT_LE(score.value, 100);
}

}  // namespace
}  // namespace healthScoreTest
}  // namespace vantry

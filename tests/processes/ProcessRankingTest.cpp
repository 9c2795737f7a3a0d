#include "processes/ProcessRanking.h"

#include <gtest/gtest.h>

#include <limits>

namespace vantry {
namespace processRankingTest {
namespace {

using namespace ProcessRanking;

TrackedProcess proc(std::int32_t pid, double cpu, double footprint, bool sampled = true, std::int64_t idle = 0,
                    std::optional<double> wakeups = std::nullopt) {
    TrackedProcess p;
    p.pid = pid;
    p.cpuPct = cpu;
    p.footprintGB = footprint;
    p.residentGB = footprint / 2;
    p.cpuSampled = sampled;
    p.idleSeconds = idle;
    p.wakeupsPerSec = wakeups;
    return p;
}

const std::optional<std::string> kFoo = "/Applications/Foo.app";
const std::optional<std::string> kBar = "/Volumes/Disk/Bar.app.bundle";

TEST(ProcessRankingTest, GroupsQualifyingMembersByBundle) {
    std::vector<TrackedProcess> processes{proc(10, 5, 1.0, true, 30), proc(11, 0, 4.0), proc(12, 20, 0.5, false, 10),
                                          proc(20, 50, 0.2), proc(99, 80, 3.0), proc(30, 90, 1)};
    std::vector<std::optional<std::string>> bundles{kFoo, kFoo, kFoo, kBar, kFoo, std::nullopt};
    auto cpu = rankByCPU(processes, bundles, 99, 4);
    ASSERT_EQ(cpu.size(), 2u);
    EXPECT_EQ(cpu[0].bundlePath, *kBar);
    EXPECT_EQ(cpu[0].name, "Bar");
    EXPECT_EQ(cpu[1].name, "Foo");
    EXPECT_DOUBLE_EQ(cpu[1].value, 25);
    EXPECT_DOUBLE_EQ(cpu[1].footprintGB, 1.5) << "only the members that use CPU count";
    EXPECT_EQ(cpu[1].pids, (std::vector<std::int32_t>{10, 12}));
    EXPECT_EQ(cpu[1].pid, 12);
    EXPECT_FALSE(cpu[1].cpuSampled);
    EXPECT_EQ(cpu[1].idleSeconds, 10);

    auto memory = rankByMemory(processes, bundles, 99, 4);
    ASSERT_EQ(memory.size(), 2u);
    EXPECT_EQ(memory[0].name, "Foo");
    EXPECT_DOUBLE_EQ(memory[0].value, 5.5);
    EXPECT_DOUBLE_EQ(memory[0].cpuPct, 25);
    EXPECT_EQ(memory[0].pid, 11);

    EXPECT_EQ(rankByCPU(processes, bundles, 99, 1).size(), 1u);
    EXPECT_TRUE(rankByCPU(processes, bundles, 99, 0).empty());
}

TEST(ProcessRankingTest, TiesAndEdges) {
    std::int64_t never = std::numeric_limits<std::int64_t>::max();
    std::vector<TrackedProcess> processes{proc(1, 10, 1, true, never), proc(2, 10, 1, true, never), proc(3, 40, 1)};
    auto ranked = rankByCPU(processes, {kFoo, kFoo}, 0, 4);  // shorter bundle list: pid 3 ignored
    ASSERT_EQ(ranked.size(), 1u);
    EXPECT_EQ(ranked[0].pid, 2) << "on equal measures the later process names the group";
    EXPECT_EQ(ranked[0].idleSeconds, 0);

    EXPECT_TRUE(rankByCPU(processes, {std::nullopt, std::nullopt, std::nullopt}, 0, 4).empty());
    EXPECT_TRUE(rankByMemory({proc(5, 0, 2)}, {kFoo}, 5, 4).empty()) << "the app's own process never counts";
}

TEST(ProcessRankingTest, EnergyAndNames) {
    EXPECT_DOUBLE_EQ(energyScore(proc(1, 3, 0, true, 0, 100)), 7);
    EXPECT_DOUBLE_EQ(energyScore(proc(1, 3, 0)), 3);
    auto energy = rankByEnergy({proc(1, 0, 0, true, 0, 50), proc(2, 1, 0)}, {kFoo, kBar}, 0, 4);
    ASSERT_EQ(energy.size(), 2u);
    EXPECT_EQ(energy[0].name, "Foo");
    EXPECT_DOUBLE_EQ(energy[0].value, 2);

    EXPECT_EQ(rankedAppName("/Applications/Example.app"), "Example");
    EXPECT_EQ(rankedAppName("/Volumes/Disk/Example.app.bundle"), "Example");
    EXPECT_EQ(rankedAppName("/opt/tools/runner"), "runner");

    std::vector<TrackedProcess> many;
    std::vector<std::optional<std::string>> bundles;
    for (int i = 0; i < 50; ++i) {
        many.push_back(proc(i + 1, i + 1, 0));
        bundles.push_back("/A/App" + std::to_string(i) + ".app");
    }
    auto top = rankByMeasure(many, bundles, 0, 3, [](const TrackedProcess& p) { return p.cpuPct; });
    ASSERT_EQ(top.size(), 3u);
    EXPECT_EQ(top[0].name, "App49");
    EXPECT_EQ(top[2].name, "App47");
    EXPECT_EQ(rankByCPU(many, bundles, 0, 100).size(), 50u);
}

}  // namespace
}  // namespace processRankingTest
}  // namespace vantry

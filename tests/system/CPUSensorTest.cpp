/*
 * Feeds the CPU sensor and the pressure probe with prepared counters, so that each expected share
 * can be worked out by hand. Both measure the difference between two samples and keep the earlier
 * counters, so the first sample only sets a starting point: the sensor then gives nothing and the
 * probe gives 0. The prepared readings are used up in order, which makes the number of sample
 * calls part of each test. One last test runs against the real machine and checks only ranges.
 */
#include "system/CPUSensor.h"
#include "system/SystemPressureProbe.h"

#include "SystemTrees.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <deque>

namespace vantry {
namespace cpuSensorTest {
namespace {

// Hands out prepared counter readings one call at a time.
CPUSensor::TickSource ticksFrom(std::deque<std::optional<CpuLoadTicks>> readings) {
    // Held through a shared pointer so that copies of the returned function take from one queue.
    // With the queue held by value, each copy would start again from the first reading.
    auto shared = std::make_shared<std::deque<std::optional<CpuLoadTicks>>>(std::move(readings));
    return [shared]() -> std::optional<CpuLoadTicks> {
        // Once the readings are used up, every further call looks like a failed read.
        if (shared->empty()) return std::nullopt;
        auto next = shared->front();
        shared->pop_front();
        return next;
    };
}

TEST(CPUSensorTest, BusyPercentBetweenTwoCalls) {
    // The third figure is the idle counter: it grows by 70 while the other three grow by 30
    // together.
    CPUSensor sensor(ticksFrom({CpuLoadTicks{100, 50, 1000, 10}, CpuLoadTicks{120, 55, 1070, 15},
                                CpuLoadTicks{120, 55, 1070, 15}}));
    EXPECT_EQ(sensor.sample(), std::nullopt);  // first call
    EXPECT_DOUBLE_EQ(*sensor.sample(), 30.0);  // busy 20+5+5 of 100
    EXPECT_EQ(sensor.sample(), std::nullopt);  // no tick passed: not 0
}

TEST(CPUSensorTest, AFailedReadKeepsThePreviousCounters) {
    // The failed read in the middle must leave the zeros in place, so the third sample sees 50
    // busy of 100. Had it cleared them, the third call would be a first call again and give
    // nothing.
    CPUSensor sensor(ticksFrom({CpuLoadTicks{0, 0, 0, 0}, std::nullopt, CpuLoadTicks{50, 0, 50, 0}}));
    EXPECT_EQ(sensor.sample(), std::nullopt);
    EXPECT_EQ(sensor.sample(), std::nullopt);
    EXPECT_DOUBLE_EQ(*sensor.sample(), 50.0);
}

TEST(CPUSensorTest, AWrappedCounterStillGivesTheSmallDifference) {
    constexpr std::uint64_t nearTop = 0xFFFF'FFF0ull;
    // The first counter passes the top of 32 bits between the readings. It grows by 0x20, or 32,
    // and the idle one by 0x60, or 96.
    CPUSensor sensor(ticksFrom({CpuLoadTicks{nearTop, 0, 100, 0}, CpuLoadTicks{nearTop + 0x20, 0, 100 + 0x60, 0}}));
    sensor.sample();
    EXPECT_DOUBLE_EQ(*sensor.sample(), 25.0);  // 32 busy of 128
}

TEST(CPUSensorTest, ReadsTheRecordedProcStat) {
    test::TempFolder root;
    root.write("proc/stat", "cpu  100 0 100 800 0 0 0 0 0 0\n");
    CPUSensor sensor(root.path());
    EXPECT_EQ(sensor.sample(), std::nullopt);
    // The sensor reads the file again at each call: 40 more busy and 60 more idle ticks make 40
    // percent.
    root.write("proc/stat", "cpu  140 0 100 860 0 0 0 0 0 0\n");
    EXPECT_DOUBLE_EQ(*sensor.sample(), 40.0);
    CPUSensor broken(test::systemTree("broken"));
    EXPECT_EQ(broken.sample(), std::nullopt);
    // Asked twice because a first call gives nothing even on a good tree; only the second shows
    // that the read itself fails.
    EXPECT_EQ(broken.sample(), std::nullopt);
}

// Time and processor use that a test moves by hand. The probe's sources share it with the test, so
// a change shows at the next sample.
struct ProbeClock {
    std::uint64_t cpu = 0;
    std::uint64_t uptime = 1'000'000'000;
    bool refuse = false;
};

SystemPressureProbe::Sources probeSources(std::shared_ptr<ProbeClock> clock, std::int64_t cores) {
    SystemPressureProbe::Sources sources;
    sources.memoryLevel = [] { return MemoryPressureLevel::warn; };
    // Enough for two samples: the second sees 50 busy of 100 ticks, and later ones find the queue
    // empty.
    sources.cpuTicks = ticksFrom({CpuLoadTicks{0, 0, 0, 0}, CpuLoadTicks{25, 25, 50, 0}});
    sources.loadAverage1 = [] { return std::optional<double>(6.0); };
    sources.ownCpuNanos = [clock]() -> std::optional<std::uint64_t> {
        if (clock->refuse) return std::nullopt;
        return clock->cpu;
    };
    sources.uptimeNanos = [clock] { return clock->uptime; };
    sources.logicalCores = cores;
    return sources;
}

TEST(SystemPressureProbeTest, FirstSampleReadsZeroesThenMeasures) {
    auto clock = std::make_shared<ProbeClock>();
    SystemPressureProbe probe(probeSources(clock, 4));
    auto first = probe.sample();
    EXPECT_EQ(first.memory, SystemPressure::MemoryLevel::warn);
    EXPECT_DOUBLE_EQ(first.busyFraction, 0.0);
    EXPECT_DOUBLE_EQ(first.ownBusyFraction, 0.0);
    // The load average needs no earlier sample, so it is already right on the first one: 6.0 over
    // 4 cores.
    EXPECT_DOUBLE_EQ(first.runQueuePerCore, 1.5);
    EXPECT_DOUBLE_EQ(first.watchdogLatenessRatio, 0.0);

    clock->cpu += 2'000'000'000;     // 2 s of processor time
    clock->uptime += 1'000'000'000;  // in 1 s over 4 cores
    auto second = probe.sample();
    EXPECT_DOUBLE_EQ(second.busyFraction, 0.5);
    EXPECT_DOUBLE_EQ(second.ownBusyFraction, 0.5);
}

TEST(SystemPressureProbeTest, OwnShareIsClampedAndSurvivesARefusedRead) {
    auto clock = std::make_shared<ProbeClock>();
    SystemPressureProbe probe(probeSources(clock, 2));
    probe.sample();
    // 5 s of processor time in 1 s over 2 cores would be 2.5, which is held at 1.
    clock->cpu += 5'000'000'000;
    clock->uptime += 1'000'000'000;
    EXPECT_DOUBLE_EQ(probe.sample().ownBusyFraction, 1.0);

    // A refused read gives 0 and keeps the last reading for the next one.
    clock->refuse = true;
    clock->uptime += 1'000'000'000;
    EXPECT_DOUBLE_EQ(probe.sample().ownBusyFraction, 0.0);
    clock->refuse = false;
    clock->cpu += 1'000'000'000;
    // Measured from the reading kept before the refusal: 1 s over 2 cores x 1 s.
    EXPECT_DOUBLE_EQ(probe.sample().ownBusyFraction, 0.5);
}

TEST(SystemPressureProbeTest, MemoryLevelsMapByName) {
    EXPECT_EQ(systemPressureMemoryLevel(MemoryPressureLevel::normal), SystemPressure::MemoryLevel::normal);
    EXPECT_EQ(systemPressureMemoryLevel(MemoryPressureLevel::warn), SystemPressure::MemoryLevel::warn);
    EXPECT_EQ(systemPressureMemoryLevel(MemoryPressureLevel::critical), SystemPressure::MemoryLevel::critical);
    // An unknown level stays unknown and is not passed off as normal.
    EXPECT_EQ(systemPressureMemoryLevel(MemoryPressureLevel::unknown), SystemPressure::MemoryLevel::unknown);
}

TEST(SystemPressureProbeTest, LiveMachineProbe) {
    SystemPressureProbe probe;
    // Sets the starting counters; the checks are made on the second sample.
    probe.sample();
    auto pressure = probe.sample();
    EXPECT_GE(pressure.busyFraction, 0.0);
    EXPECT_LE(pressure.busyFraction, 1.0);
    EXPECT_GE(pressure.ownBusyFraction, 0.0);
    EXPECT_LE(pressure.ownBusyFraction, 1.0);
    EXPECT_NE(pressure.memory, SystemPressure::MemoryLevel::unknown);
}

}  // namespace
}  // namespace cpuSensorTest
}  // namespace vantry

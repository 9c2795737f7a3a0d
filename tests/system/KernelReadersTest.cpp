#include "platform/HostKernel.h"
#include "platform/MemoryCounters.h"

#include "SystemTrees.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <fstream>

namespace vantry {
namespace kernelReadersTest {
namespace {

using test::systemTree;

TEST(KernelReadersTest, CpuTicksFoldLinuxStatesIntoFourCounts) {
    auto ticks = readCpuLoadTicks(systemTree("laptop"));
    ASSERT_TRUE(ticks);
    EXPECT_EQ(ticks->user, 4705u);
    EXPECT_EQ(ticks->nice, 150u);
    EXPECT_EQ(ticks->system, 1120u + 30 + 25 + 0);  // system + irq + softirq + steal
    EXPECT_EQ(ticks->idle, 16250u + 520);           // idle + iowait
    EXPECT_EQ(readCpuLoadTicks(systemTree("broken")), std::nullopt);
    EXPECT_EQ(readCpuLoadTicks("/no/such/root"), std::nullopt);
}

TEST(KernelReadersTest, MemoryCountersFollowTheLinuxMapping) {
    // The laptop's meminfo is in whole GiB; the counters hold gigabytes of
    // 10^9 bytes, as every page shows them.
    constexpr double gib = 1'073'741'824.0 / 1e9;
    auto memory = readMemoryCounters(systemTree("laptop"));
    EXPECT_DOUBLE_EQ(memory.total, 16.0 * gib);
    EXPECT_DOUBLE_EQ(memory.free, 8.0 * gib);                            // MemAvailable
    EXPECT_DOUBLE_EQ(memory.wired, 0.5 * gib);                           // Unevictable+SUnreclaim+KernelStack+PageTables
    EXPECT_DOUBLE_EQ(memory.compressed, 0.25 * gib);                     // Zswap
    EXPECT_DOUBLE_EQ(memory.cached, 5.75 * gib);                         // Buffers+Cached-Shmem
    EXPECT_DOUBLE_EQ(memory.app, (16.0 - 8.0 - 0.5 - 0.25) * gib);
    EXPECT_DOUBLE_EQ(memory.swapUsed, 1.0 * gib);

    auto desktop = readMemoryCounters(systemTree("desktop"));
    EXPECT_DOUBLE_EQ(desktop.compressed, 0.0);  // no zswap
    EXPECT_DOUBLE_EQ(desktop.swapUsed, 0.0);

    auto broken = readMemoryCounters(systemTree("broken"));
    EXPECT_DOUBLE_EQ(broken.total, 0.0);
    EXPECT_DOUBLE_EQ(broken.app, 0.0);

    // A total without the available figure is no reading at all, not 0 free.
    test::TempFolder partial;
    partial.write("proc/meminfo", "MemTotal: 16777216 kB\nSwapTotal: 0 kB\nSwapFree: 0 kB\n");
    auto noAvailable = readMemoryCounters(partial.path());
    EXPECT_DOUBLE_EQ(noAvailable.total, 0.0);
    EXPECT_DOUBLE_EQ(noAvailable.app, 0.0);
}

TEST(KernelReadersTest, PressureLevelFromStallsAndAvailableMemory) {
    struct Case {
        std::optional<double> some, full, available;
        MemoryPressureLevel level;
    } cases[] = {
        {0.5, 0.1, 0.5, MemoryPressureLevel::normal},
        {10.0, 0.0, 0.5, MemoryPressureLevel::warn},
        {9.99, 9.99, 0.5, MemoryPressureLevel::normal},
        {0.0, 10.0, 0.5, MemoryPressureLevel::critical},
        {0.0, 0.0, 0.149, MemoryPressureLevel::warn},
        {0.0, 0.0, 0.15, MemoryPressureLevel::normal},
        {0.0, 0.0, 0.049, MemoryPressureLevel::critical},
        // One source alone still decides.
        {std::nullopt, std::nullopt, 0.5, MemoryPressureLevel::normal},
        {12.0, std::nullopt, std::nullopt, MemoryPressureLevel::warn},
    };
    for (const auto& c : cases) {
        std::optional<MemoryStallAverages> stalls;
        if (c.some || c.full) stalls = MemoryStallAverages{c.some, c.full};
        EXPECT_EQ(memoryPressureLevel(stalls, c.available), c.level)
            << c.some.value_or(-1) << " " << c.full.value_or(-1) << " " << c.available.value_or(-1);
    }
    EXPECT_EQ(memoryPressureLevel(std::nullopt, std::nullopt), MemoryPressureLevel::unknown);

    EXPECT_EQ(readMemoryPressureLevel(systemTree("laptop")), MemoryPressureLevel::normal);
    // Nothing readable is unknown, never calm and never an emergency.
    EXPECT_EQ(readMemoryPressureLevel(systemTree("broken")), MemoryPressureLevel::unknown);
    EXPECT_EQ(readMemoryPressureLevel("/no/such/root"), MemoryPressureLevel::unknown);

    test::TempFolder root;
    root.write("proc/meminfo", "MemTotal: 1000 kB\nMemAvailable: 40 kB\n");
    EXPECT_EQ(readMemoryPressureLevel(root.path()), MemoryPressureLevel::critical);
}

TEST(KernelReadersTest, APartOfMeminfoIsNothingKnownNotAnEmergency) {
    test::TempFolder root;
    // Without MemAvailable, or with its line cut short, the free figure is
    // unknown: never 0 GB free and never critical pressure.
    for (const char* meminfo : {"MemTotal:       16777216 kB\nCached:  1000 kB\n",
                                "MemTotal:       16777216 kB\nMemAvailable:    12",
                                "MemTotal:       16777216 kB\nMemAvailable:    12 k"}) {
        root.write("proc/meminfo", meminfo);
        auto memory = readMemoryCounters(root.path());
        EXPECT_DOUBLE_EQ(memory.total, 0.0) << meminfo;
        EXPECT_DOUBLE_EQ(memory.app, 0.0) << meminfo;
        EXPECT_EQ(readMemoryPressureLevel(root.path()), MemoryPressureLevel::unknown) << meminfo;
    }
    root.write("proc/meminfo", "MemTotal:       16777216 kB\nMemAvailable:    8388608 kB\r\n");
    EXPECT_DOUBLE_EQ(readMemoryCounters(root.path()).free, 8'589'934'592.0 / 1e9);
}

TEST(KernelReadersTest, LiveMachineMemoryIsReadable) {
    auto memory = readMemoryCounters();
    EXPECT_GT(memory.total, 0.0);
    EXPECT_NE(readMemoryPressureLevel(), MemoryPressureLevel::unknown);
    EXPECT_TRUE(readCpuLoadTicks().has_value());
}

// The watchdog's reader keeps its file open: each read must give the text as
// it is now, whole however long, and a file that cannot be opened reads as
// nothing rather than as the last text.
TEST(KernelReadersTest, AKeptOpenFileIsReadAfreshAtEveryCall) {
    test::TempFolder root;
    const std::string path = root.write("loadavg", "0.50 0.40 0.30 1/100 42\n");
    KernelFileReader reader(path);
    auto text = reader.read();
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(*text, "0.50 0.40 0.30 1/100 42\n");
    ASSERT_TRUE(parseLoadAverages(*text).has_value());
    EXPECT_DOUBLE_EQ(parseLoadAverages(*text)->one, 0.5);

    // Rewritten in place, longer than the first buffer.
    const std::string longer = "cpu  10 20 30 40 5 6 7 8 0 0\n" + std::string(9000, 'x') + "\n";
    { std::ofstream(path, std::ios::trunc) << longer; }
    text = reader.read();
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(*text, longer);
    EXPECT_EQ(parseCpuLoadTicks(*text), (CpuLoadTicks{10, 30 + 6 + 7 + 8, 40 + 5, 20}));

    KernelFileReader missing(root / "absent");
    EXPECT_FALSE(missing.read().has_value());

    // The live files read twice through one reader, as the watchdog does.
    KernelFileReader stat("/proc/stat");
    ASSERT_TRUE(stat.read().has_value());
    auto again = stat.read();
    ASSERT_TRUE(again.has_value());
    EXPECT_TRUE(parseCpuLoadTicks(*again).has_value());
}

}  // namespace
}  // namespace kernelReadersTest
}  // namespace vantry

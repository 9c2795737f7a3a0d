#include "system/SystemVitals.h"

#include "SystemTrees.h"
#include "platform/NetworkInterfaces.h"
#include "platform/SystemRoot.h"
#include "support/FileOpens.h"
#include "support/TestEnvironment.h"

#include "LogLines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>

namespace vantry {
namespace systemVitalsTest {
namespace {

using test::systemTree;

// A writable copy of a recorded tree, with a clock the test moves by hand,
// and counters of the slow readings. The processor's cooling device holds
// one of its five states: 80 % of the speed is left.
struct Machine {
    explicit Machine(const std::string& tree) {
        std::filesystem::copy(systemTree(tree), folder.path(), std::filesystem::copy_options::recursive);
        cooling(1, 5);
    }
    void cooling(int current, int maximum, const std::string& type = "Processor", int device = 0) {
        const std::string base = "sys/class/thermal/cooling_device" + std::to_string(device) + "/";
        write(base + "type", type + "\n");
        write(base + "cur_state", std::to_string(current) + "\n");
        write(base + "max_state", std::to_string(maximum) + "\n");
    }

    SystemVitals::Sources sources() {
        SystemVitals::Sources sources;
        sources.root = folder.path();
        sources.clock = [this] { return now; };
        auto root = folder.path();
        sources.readBattery = [this, root] {
            ++batteryReads;
            return BatteryInfo::fromReadings(copyPowerSourceDescriptions(root), copySmartBatteryProperties(root),
                                             std::nullopt);
        };
        sources.gpuUtilization = [this] {
            ++gpuReads;
            return std::optional<double>(12.5);
        };
        sources.gpuCoreCount = [this] {
            ++gpuCoreAsks;
            return std::optional<int>();
        };
        return sources;
    }

    void write(const std::string& relative, const std::string& contents) { folder.write(relative, contents); }

    test::TempFolder folder;
    Date now = Date(std::chrono::seconds(1'700'100'000));
    int batteryReads = 0;
    int gpuReads = 0;
    int gpuCoreAsks = 0;
};

std::string netDev(std::uint64_t wifiIn, std::uint64_t wifiOut, std::uint64_t loopback) {
    return "Inter-|   Receive |  Transmit\n face |bytes packets|bytes packets\n"
           "    lo: " + std::to_string(loopback) + " 1 0 0 0 0 0 0 " + std::to_string(loopback) + " 1 0 0 0 0 0 0\n"
           "wlp0s20f3: " + std::to_string(wifiIn) + " 1 0 0 0 0 0 0 " + std::to_string(wifiOut) + " 1 0 0 0 0 0 0\n"
           "  eth1: 1000 1 0 0 0 0 0 0 1000 1 0 0 0 0 0 0\n";
}

TEST(SystemVitalsTest, TheFirstSampleReadsEveryDomain) {
    Machine machine("laptop");
    SystemVitals vitals(machine.sources());
    auto snapshot = vitals.sample();

    EXPECT_EQ(snapshot.chip, "12th Gen Intel(R) Core(TM) i7-1260P");
    EXPECT_DOUBLE_EQ(snapshot.ramGB, 17'179'869'184.0 / 1e9);  // 16 GiB in gigabytes of 10^9 bytes
    EXPECT_EQ(snapshot.macOS, "Debian GNU/Linux 12 (bookworm)");
    EXPECT_EQ(snapshot.coresLogical, 16);
    EXPECT_EQ(snapshot.coresPerformance, 8);
    EXPECT_EQ(snapshot.coresEfficiency, 8);
    EXPECT_EQ(snapshot.bootTime, Date(std::chrono::seconds(1'700'000'000)));
    EXPECT_DOUBLE_EQ(snapshot.uptime, 100'000.0);
    EXPECT_EQ(snapshot.cpuPct, std::nullopt);
    EXPECT_EQ(snapshot.load1, 1.25);

    // The fixture's meminfo is in whole GiB, held as gigabytes of 10^9 bytes.
    constexpr double gib = 1'073'741'824.0 / 1e9;
    EXPECT_DOUBLE_EQ(snapshot.memTotalGB, 16.0 * gib);
    EXPECT_DOUBLE_EQ(snapshot.memFreeGB, 8.0 * gib);
    EXPECT_DOUBLE_EQ(snapshot.memUsedGB, 8.0 * gib);
    EXPECT_DOUBLE_EQ(snapshot.memUsedPct, 50.0);
    EXPECT_DOUBLE_EQ(snapshot.memCachedGB, 5.75 * gib);
    EXPECT_DOUBLE_EQ(snapshot.swapGB, 1.0 * gib);
    EXPECT_EQ(snapshot.memPressurePct, 1);  // 0.25 of 16 GiB compressed, truncated

    EXPECT_GT(snapshot.diskTotalGB, 0.0);
    EXPECT_LE(snapshot.diskFreeGB, snapshot.diskTotalGB);
    EXPECT_GE(snapshot.diskUsedPct, 0.0);
    EXPECT_LE(snapshot.diskUsedPct, 100.0);
    EXPECT_DOUBLE_EQ(snapshot.netUpBps, 0.0);
    EXPECT_DOUBLE_EQ(snapshot.netDownBps, 0.0);
    EXPECT_EQ(snapshot.netLink, "Wi-Fi");

    EXPECT_NEAR(*snapshot.cpuTempC, 52.0, 1e-4);
    EXPECT_NEAR(*snapshot.gpuTempC, 61.0, 1e-4);
    EXPECT_EQ(snapshot.fanRPM, 3105);
    EXPECT_EQ(snapshot.fanCount, 2);
    EXPECT_EQ(snapshot.gpuPct, 12.5);
    EXPECT_EQ(snapshot.gpuCores, std::nullopt);
    EXPECT_EQ(snapshot.cpuSpeedLimit, 80);
    ASSERT_TRUE(snapshot.battery);
    EXPECT_DOUBLE_EQ(snapshot.battery->percent, 76.0);
    EXPECT_EQ(snapshot.sampledAt, machine.now);
    EXPECT_EQ(machine.batteryReads, 1);
}

TEST(SystemVitalsTest, DomainsAreReadOnTheirStridesAndReusedBetween) {
    Machine machine("laptop");
    SystemVitals vitals(machine.sources());
    vitals.sample();  // tick 0

    // New readings everywhere; only the core domain sees them on tick 1.
    machine.write("sys/class/hwmon/hwmon1/fan2_input", "4000\n");
    machine.write("proc/loadavg", "2.50 1.00 0.50 1/1 1\n");
    machine.write("proc/net/route", "Iface\tDestination\tGateway\tFlags\tRefCnt\tUse\tMetric\tMask\n");
    machine.write("sys/class/power_supply/BAT0/capacity", "60\n");
    machine.cooling(2, 5);
    auto second = vitals.sample();
    EXPECT_EQ(second.load1, 2.5);
    EXPECT_EQ(second.cpuSpeedLimit, 80);
    EXPECT_EQ(second.fanRPM, 3105);
    EXPECT_EQ(second.netLink, "Wi-Fi");
    EXPECT_DOUBLE_EQ(second.battery->percent, 76.0);
    EXPECT_EQ(machine.gpuReads, 1);

    auto third = vitals.sample();  // tick 2: thermal too
    EXPECT_EQ(third.fanRPM, 4000);
    EXPECT_EQ(machine.gpuReads, 2);
    EXPECT_EQ(third.netLink, "Wi-Fi");

    while (vitals.tick() < 15) vitals.sample();
    auto fifteenth = vitals.sample();  // tick 15: battery, disk, link
    EXPECT_EQ(fifteenth.netLink, "");
    EXPECT_DOUBLE_EQ(fifteenth.battery->percent, 60.0);
    EXPECT_EQ(machine.batteryReads, 2);
    EXPECT_EQ(fifteenth.cpuSpeedLimit, 80);

    while (vitals.tick() < 30) vitals.sample();
    EXPECT_EQ(vitals.sample().cpuSpeedLimit, 60);  // tick 30: everything again
    EXPECT_EQ(machine.batteryReads, 3);
    // The GPU core count was asked once for the sampler's life.
    EXPECT_EQ(machine.gpuCoreAsks, 1);

    // A limit that can no longer be read is unknown, not the last one read.
    std::filesystem::remove_all(machine.folder / "sys/class/thermal/cooling_device0");
    while (vitals.tick() < 60) vitals.sample();
    EXPECT_EQ(vitals.sample().cpuSpeedLimit, std::nullopt);
}

TEST(SystemVitalsTest, ASampleOpensEachProcFileOnceAndStatServesBothBootAndTicks) {
    Machine machine("laptop");
    machine.write("proc/stat", "cpu  100 0 100 800 0 0 0 0 0 0\nbtime 1700000000\n");
    test::FileOpens opens;
    ASSERT_TRUE(opens.watch(machine.folder / "proc", "proc"));
    ASSERT_TRUE(opens.watch(machine.folder / "proc/net", "proc/net"));
    SystemVitals vitals(machine.sources());
    vitals.sample();
    opens.take();  // the first sample also learns the host once

    machine.write("proc/stat", "cpu  140 0 100 860 0 0 0 0 0 0\nbtime 1700000000\n");
    opens.take();
    machine.now += std::chrono::seconds(2);
    auto second = vitals.sample();
    const auto seen = opens.take();
    for (const char* file : {"proc/stat", "proc/loadavg", "proc/meminfo", "proc/net/dev"}) {
        EXPECT_EQ(seen.contains(file) ? seen.at(file) : 0, 1) << file;
    }
    // Both facts of the one read.
    EXPECT_DOUBLE_EQ(*second.cpuPct, 40.0);
    EXPECT_EQ(second.bootTime, Date(std::chrono::seconds(1'700'000'000)));
    EXPECT_DOUBLE_EQ(second.uptime, 100'002.0);
}

TEST(SystemVitalsTest, RatesComeFromWiredAndWiFiInterfacesOnly) {
    Machine machine("laptop");
    machine.write("proc/net/dev", netDev(5'000'000, 1'000'000, 100));
    SystemVitals vitals(machine.sources());
    vitals.sample();
    machine.now += std::chrono::seconds(2);
    machine.write("proc/net/dev", netDev(5'200'000, 1'050'000, 900'000));
    auto snapshot = vitals.sample();
    EXPECT_DOUBLE_EQ(snapshot.netDownBps, 100'000.0);
    EXPECT_DOUBLE_EQ(snapshot.netUpBps, 25'000.0);
    // A counter that went down (an interface went away) gives 0, not a negative rate.
    machine.now += std::chrono::seconds(2);
    machine.write("proc/net/dev", netDev(100, 2'000'000, 900'000));
    auto after = vitals.sample();
    EXPECT_DOUBLE_EQ(after.netDownBps, 0.0);
    EXPECT_DOUBLE_EQ(after.netUpBps, 475'000.0);
}

TEST(SystemVitalsTest, AnUnreadableCountersFileIsNoBurstAfterwards) {
    Machine machine("laptop");
    machine.write("proc/net/dev", netDev(5'000'000, 1'000'000, 100));
    SystemVitals vitals(machine.sources());
    vitals.sample();
    // One read fails, or leaves the Wi-Fi line out; the next whole read must
    // not count every byte since boot as sent in two seconds.
    for (const char* damaged : {"", "Inter-|\n face |\nwlp0s20f3: 5000000 x\n"}) {
        machine.now += std::chrono::seconds(2);
        machine.write("proc/net/dev", damaged);
        auto failed = vitals.sample();
        EXPECT_DOUBLE_EQ(failed.netDownBps, 0.0);
        EXPECT_DOUBLE_EQ(failed.netUpBps, 0.0);
        machine.now += std::chrono::seconds(2);
        machine.write("proc/net/dev", netDev(5'200'000, 1'050'000, 900'000));
        auto after = vitals.sample();
        EXPECT_DOUBLE_EQ(after.netDownBps, 0.0);
        EXPECT_DOUBLE_EQ(after.netUpBps, 0.0);
        machine.now += std::chrono::seconds(2);
        machine.write("proc/net/dev", netDev(5'400'000, 1'100'000, 900'000));
        auto next = vitals.sample();
        EXPECT_DOUBLE_EQ(next.netDownBps, 100'000.0);
        EXPECT_DOUBLE_EQ(next.netUpBps, 25'000.0);
        machine.write("proc/net/dev", netDev(5'000'000, 1'000'000, 100));
    }
}

TEST(SystemVitalsTest, AnUnreadableCountersFileIsLoggedOnceUntilItReadsAgain) {
    Machine machine("laptop");
    machine.write("proc/net/dev", "");
    SystemVitals vitals(machine.sources());
    Log::clearRecent();
    for (int i = 0; i < 5; ++i) vitals.sample();
    EXPECT_EQ(test::logLinesContaining("/proc/net/dev did not answer"), 1);
    machine.write("proc/net/dev", netDev(5'000'000, 1'000'000, 100));
    vitals.sample();
    machine.write("proc/net/dev", "");
    vitals.sample();
    vitals.sample();
    EXPECT_EQ(test::logLinesContaining("/proc/net/dev did not answer"), 2) << "again once after it had recovered";
}

TEST(SystemVitalsTest, ProcessorTemperatureRetriesEveryKeyAfterAMiss) {
    Machine machine("laptop");
    SystemVitals vitals(machine.sources());
    EXPECT_NEAR(*vitals.sample().cpuTempC, 52.0, 1e-4);
    // One active key stops answering: the others still average.
    machine.write("sys/class/hwmon/hwmon2/temp1_input", "gone\n");
    vitals.sample();
    EXPECT_NEAR(*vitals.sample().cpuTempC, 51.0, 1e-4);
    // All of them stop: nothing, and the next turn tries every key again.
    for (int index = 2; index <= 5; ++index) machine.write("sys/class/hwmon/hwmon2/temp" + std::to_string(index) + "_input", "x\n");
    vitals.sample();
    EXPECT_EQ(vitals.sample().cpuTempC, std::nullopt);
    machine.write("sys/class/hwmon/hwmon2/temp1_input", "70000\n");
    vitals.sample();
    EXPECT_NEAR(*vitals.sample().cpuTempC, 70.0, 1e-4);
}

TEST(SystemVitalsTest, TheSpeedLimitIsWhatTheCoolingDevicesLeave) {
    struct Case {
        std::string name;
        std::function<void(Machine&)> build;
        std::optional<int> limit;
    };
    auto policy = [](Machine& machine, int index, int allowed, int maximum, int current) {
        const std::string base = "sys/devices/system/cpu/cpufreq/policy" + std::to_string(index) + "/";
        machine.write(base + "scaling_max_freq", std::to_string(allowed) + "\n");
        machine.write(base + "cpuinfo_max_freq", std::to_string(maximum) + "\n");
        machine.write(base + "scaling_cur_freq", std::to_string(current) + "\n");
    };
    const std::vector<Case> cases{
        {"two of five states engaged", [](Machine& m) { m.cooling(2, 5); }, 60},
        {"none engaged", [](Machine& m) { m.cooling(0, 10); }, 100},
        {"an idle core runs slow without a cap",
         [&](Machine& m) {
             m.cooling(0, 10);
             policy(m, 0, 4'000'000, 4'000'000, 400'000);
         },
         100},
        {"the lowest of two devices", [](Machine& m) { m.cooling(1, 4, "thermal-cpufreq-1", 1); m.cooling(3, 4, "cpufreq-cpu0", 2); }, 25},
        {"an engaged device's frequency steps", [&](Machine& m) {
             m.cooling(1, 10);
             policy(m, 0, 1'600'000, 4'000'000, 1'200'000);
             policy(m, 1, 4'000'000, 4'000'000, 3'000'000);
         }, 40},
        {"a frequency the user capped is no thermal limit", [&](Machine& m) {
             m.cooling(0, 10);
             policy(m, 0, 1'600'000, 4'000'000, 1'200'000);
         }, 100},
        {"idle injection is not a processor state", [](Machine& m) { m.cooling(50, 50, "intel_powerclamp"); }, std::nullopt},
        {"a state past the last counts as the last", [](Machine& m) { m.cooling(9, 4); }, 0},
    };
    for (const auto& c : cases) {
        Machine machine("laptop");
        std::filesystem::remove_all(machine.folder / "sys/class/thermal/cooling_device0");
        c.build(machine);
        SystemVitals vitals(machine.sources());
        auto snapshot = vitals.sample();
        EXPECT_EQ(snapshot.cpuSpeedLimit, c.limit) << c.name;
        EXPECT_EQ(snapshot.cpuThrottled, c.limit && *c.limit < 100) << c.name;
    }
}

// A rise of the kernel's throttle counters between two turns holds the
// processor back: the speed it runs at then is the limit, below 100 even
// when a core reads its top frequency; a turn without a rise says nothing.
TEST(SystemVitalsTest, ARiseOfTheThrottleCountersIsTheSpeedLimitOfThatTurn) {
    struct Policy {
        int current;
        int maximum;
    };
    struct Case {
        std::string name;
        std::vector<Policy> policies;
        int coreRise;
        int packageRise;
        std::optional<int> coolingEngaged;  // of 5 states; nothing: no cooling device
        std::optional<int> limitWhenRisen;
        std::optional<int> limitAfter;
    };
    const std::vector<Case> cases{
        {"the core counter rises, the busiest core at 70 %", {{2'000'000, 4'000'000}, {2'800'000, 4'000'000}}, 1, 0, 0, 70, 100},
        {"the package counter rises alone", {{1'500'000, 3'000'000}}, 0, 7, 0, 50, 100},
        {"no cooling device, only the counters", {{1'200'000, 4'000'000}}, 7, 0, std::nullopt, 30, std::nullopt},
        {"a core at its top speed still was held back", {{4'000'000, 4'000'000}}, 2, 0, 0, 99, 100},
        {"an engaged device that leaves less wins", {{3'600'000, 4'000'000}}, 1, 1, 3, 40, 40},
        {"no frequency to read: throttled without a figure", {}, 3, 0, 0, 100, 100},
    };
    for (const auto& c : cases) {
        Machine machine("laptop");
        if (c.coolingEngaged) machine.cooling(*c.coolingEngaged, 5);
        else std::filesystem::remove_all(machine.folder / "sys/class/thermal/cooling_device0");
        for (std::size_t index = 0; index < c.policies.size(); ++index) {
            const std::string base = "sys/devices/system/cpu/cpufreq/policy" + std::to_string(index) + "/";
            machine.write(base + "scaling_cur_freq", std::to_string(c.policies[index].current) + "\n");
            machine.write(base + "scaling_max_freq", std::to_string(c.policies[index].maximum) + "\n");
            machine.write(base + "cpuinfo_max_freq", std::to_string(c.policies[index].maximum) + "\n");
        }
        auto counters = [&](int core, int package) {
            for (const char* cpu : {"cpu0", "cpu1"}) {
                const std::string base = std::string("sys/devices/system/cpu/") + cpu + "/thermal_throttle/";
                machine.write(base + "core_throttle_count", std::to_string(core) + "\n");
                machine.write(base + "package_throttle_count", std::to_string(package) + "\n");
            }
        };
        counters(4, 10);
        SystemVitals vitals(machine.sources());
        auto first = vitals.sample();
        EXPECT_EQ(first.cpuThrottled, c.limitAfter && *c.limitAfter < 100)
            << c.name << ": counts from before the first turn say nothing about now";
        counters(4 + c.coreRise, 10 + c.packageRise);
        while (vitals.tick() < 30) EXPECT_EQ(vitals.sample().cpuSpeedLimit, first.cpuSpeedLimit) << c.name;
        auto risen = vitals.sample();
        EXPECT_TRUE(risen.cpuThrottled) << c.name;
        EXPECT_EQ(risen.cpuSpeedLimit, c.limitWhenRisen) << c.name;
        while (vitals.tick() < 60) EXPECT_EQ(vitals.sample().cpuSpeedLimit, c.limitWhenRisen) << c.name;
        auto after = vitals.sample();
        EXPECT_EQ(after.cpuSpeedLimit, c.limitAfter) << c.name << ": no rise since the last turn";
        EXPECT_EQ(after.cpuThrottled, c.limitAfter && *c.limitAfter < 100) << c.name;
    }
}

// The battery is read every 15th tick from the power supply class; its
// health comes from the capacities, so a whole day of ticks starts no
// program and logs no error about a tool this computer does not have.
TEST(SystemVitalsTest, ADayOfTicksReadsTheBatteryWithoutRunningAnything) {
    Machine machine("laptop");
    auto sources = machine.sources();
    sources.readBattery = nullptr;  // the machine's own battery reader and mirror
    SystemVitals vitals(sources);
    Log::clearRecent();
    const auto childrenBefore = ownPids().size();
    std::optional<BatteryInfo> battery;
    // Every 10 s, as the sampler runs while no window is shown, for 24 hours.
    for (int tick = 0; tick < 24 * 60 * 6; ++tick) {
        machine.now += std::chrono::seconds(10);
        auto snapshot = vitals.sample();
        if (snapshot.battery) battery = snapshot.battery;
        EXPECT_LE(ownPids().size(), childrenBefore);
    }
    ASSERT_TRUE(battery);
    EXPECT_NEAR(*battery->healthPct, 50000.0 / 57000.0 * 100.0, 1e-9);
    for (const auto& record : Log::recent())
        EXPECT_LT(record.level, LogLevel::error) << record.category << ": " << record.message;
    EXPECT_EQ(test::logLinesContaining("system_profiler"), 0);
}

TEST(SystemVitalsTest, ADesktopWithoutBatteryOrFans) {
    Machine machine("desktop");
    auto sources = machine.sources();
    sources.readBattery = nullptr;  // the machine's own battery reader
    SystemVitals vitals(sources);
    for (int sample = 0; sample < 16; ++sample) {
        auto snapshot = vitals.sample();
        EXPECT_EQ(snapshot.battery, std::nullopt);
        EXPECT_EQ(snapshot.fanCount, 0);
        EXPECT_EQ(snapshot.fanRPM, std::nullopt);
        EXPECT_EQ(snapshot.netLink, "Ethernet");
        EXPECT_NEAR(*snapshot.cpuTempC, 44.125, 1e-4);
        EXPECT_EQ(snapshot.gpuTempC, std::nullopt);
        EXPECT_EQ(snapshot.memPressurePct, 0);
        EXPECT_EQ(snapshot.macOS, "Fedora Linux");
    }
}

TEST(SystemVitalsTest, NothingReadableGivesEmptyValuesNotErrors) {
    for (const char* tree : {"broken", "missing"}) {
        SystemVitals::Sources sources;
        sources.root = std::string(tree) == "missing" ? "/no/such/root" : systemTree(tree);
        SystemVitals vitals(sources);
        vitals.sample();
        auto snapshot = vitals.sample();
        EXPECT_EQ(snapshot.chip, "") << tree;
        EXPECT_DOUBLE_EQ(snapshot.ramGB, 0.0);
        EXPECT_EQ(snapshot.cpuPct, std::nullopt);
        EXPECT_EQ(snapshot.load1, std::nullopt);
        EXPECT_DOUBLE_EQ(snapshot.memUsedPct, 0.0);
        EXPECT_EQ(snapshot.memPressurePct, 0);
        EXPECT_EQ(snapshot.netLink, "");
        EXPECT_EQ(snapshot.cpuTempC, std::nullopt);
        EXPECT_EQ(snapshot.cpuSpeedLimit, std::nullopt);
        EXPECT_GE(snapshot.coresLogical, 1);
    }
    SystemVitals::Sources missing;
    missing.root = "/no/such/root";
    SystemVitals vitals(missing);
    auto snapshot = vitals.sample();
    EXPECT_DOUBLE_EQ(snapshot.diskTotalGB, 0.0);
    EXPECT_DOUBLE_EQ(snapshot.diskFreeGB, 0.0);
    EXPECT_DOUBLE_EQ(snapshot.diskUsedPct, 0.0);
    EXPECT_EQ(snapshot.fanCount, 0);
    EXPECT_EQ(snapshot.battery, std::nullopt);
    EXPECT_EQ(vitals.refreshDisk(), (DiskReading{0, 0}));
}

TEST(SystemVitalsTest, DiskFiguresAreCountedAsDfCountsThem) {
    // Recorded statvfs counts: blocks, free, available to users, block size.
    struct Case {
        const char* what;
        std::uint64_t blocks, freeBlocks, available, blockSize;
        double usedGB, freeGB, usedPct;
    } cases[] = {
        // A volume whose reserve for root is large: df says 38 %, not 76 %.
        {"large reserve", 66'053'021, 56'549'958, 15'581'234, 4096, 9'503'063.0 * 4096 / 1e9, 15'581'234.0 * 4096 / 1e9,
         9'503'063.0 / (9'503'063.0 + 15'581'234.0) * 100},
        {"ext4's 5 %", 1'000'000, 550'000, 500'000, 4096, 450'000.0 * 4096 / 1e9, 500'000.0 * 4096 / 1e9,
         450.0 / 950.0 * 100},
        {"full but for root's share", 1'000, 50, 0, 4096, 950 * 4096 / 1e9, 0, 100},
        {"nothing reserved", 2'000, 500, 500, 512, 1500 * 512 / 1e9, 500 * 512 / 1e9, 75},
    };
    for (const auto& c : cases) {
        auto reading = DiskReading::of(volumeCapacityFromBlocks(c.blocks, c.freeBlocks, c.available, c.blockSize));
        auto snapshot = VitalsSnapshot::empty();
        reading.fill(snapshot);
        EXPECT_NEAR(reading.used, c.usedGB, 1e-9) << c.what;
        EXPECT_NEAR(snapshot.diskTotalGB, c.blocks * c.blockSize / 1e9, 1e-9) << c.what;
        EXPECT_NEAR(snapshot.diskFreeGB, c.freeGB, 1e-9) << c.what;
        EXPECT_NEAR(snapshot.diskUsedPct, c.usedPct, 1e-9) << c.what;
    }
    auto empty = VitalsSnapshot::empty();
    DiskReading::of(volumeCapacityFromBlocks(0, 0, 0, 4096)).fill(empty);
    EXPECT_EQ(empty.diskTotalGB, 0.0);
    EXPECT_EQ(empty.diskUsedPct, 0.0);
}

TEST(SystemVitalsTest, TheDiskIsTheOneTheHomeIsOn) {
    // A home on its own partition: the disk read is the home's, as on Explore;
    // with no home readable, the root's.
    const auto ofBlocks = [](std::uint64_t blocks) { return volumeCapacityFromBlocks(blocks, blocks / 2, blocks / 4, 1000); };
    std::vector<std::string> asked;
    SystemVitals::Sources sources;
    sources.root = "/";
    bool homeReadable = true;
    sources.volumeCapacity = [&](const std::string& path) -> std::optional<VolumeCapacity> {
        asked.push_back(path);
        if (path == homeFolder()) return homeReadable ? std::optional(ofBlocks(8'000'000)) : std::nullopt;
        if (path == "/") return ofBlocks(2'000'000);
        return std::nullopt;
    };
    SystemVitals vitals(sources);
    EXPECT_EQ(vitals.refreshDisk(), (DiskReading{4.0, 8.0, 2.0}));
    homeReadable = false;
    EXPECT_EQ(vitals.refreshDisk(), (DiskReading{1.0, 2.0, 0.5}));
    EXPECT_EQ(asked, (std::vector<std::string>{homeFolder(), homeFolder(), "/"}));
}

TEST(SystemVitalsTest, RefreshDiskReadsTheVolumeAtOnce) {
    Machine machine("laptop");
    SystemVitals vitals(machine.sources());
    auto reading = vitals.refreshDisk();
    EXPECT_GT(reading.total, 0.0);
    EXPECT_GE(reading.used, 0.0);
    EXPECT_LE(reading.used, reading.total);
}

TEST(SystemVitalsTest, TheLiveMachineGivesWhatItCanRead) {
    SystemVitals vitals;
    vitals.sample();
    auto snapshot = vitals.sample();
    EXPECT_GT(snapshot.memTotalGB, 0.0);
    EXPECT_GT(snapshot.ramGB, 0.0);
    EXPECT_GE(snapshot.coresLogical, 1);
    EXPECT_FALSE(snapshot.macOS.empty());
    EXPECT_GT(snapshot.diskTotalGB, 0.0);
    EXPECT_TRUE(snapshot.bootTime.has_value());
    EXPECT_TRUE(snapshot.load1.has_value());
    EXPECT_GE(snapshot.netDownBps, 0.0);
}

TEST(VitalsHistoryTest, SeriesKeepTheNewestSixty) {
    VitalsHistory history;
    auto snapshot = VitalsSnapshot::empty();
    snapshot.cpuTempC = 40;
    snapshot.fanRPM = 1200;
    for (int index = 0; index < 60; ++index) {
        snapshot.cpuPct = index;
        history.record(snapshot, index);
    }
    snapshot.cpuPct = 60;
    snapshot.cpuTempC.reset();
    snapshot.fanRPM.reset();
    history.record(snapshot, 99);
    EXPECT_EQ(history.cpu.size(), 60u);
    EXPECT_EQ(history.cpu.front(), 1.0);
    EXPECT_EQ(history.cpu.back(), 60.0);
    EXPECT_EQ(history.health.back(), 99.0);
    EXPECT_EQ(history.tempC.size(), 60u);  // nothing added without a temperature
    EXPECT_EQ(history.tempC.front(), 40.0);
    EXPECT_EQ(history.fanRPM.size(), 60u);

    VitalsHistory fresh;
    auto blank = VitalsSnapshot::empty();
    fresh.record(blank, 50);
    EXPECT_EQ(fresh.cpu, std::deque<double>{0.0});
    EXPECT_EQ(fresh.gpu, std::deque<double>{0.0});
    EXPECT_TRUE(fresh.tempC.empty());
    EXPECT_TRUE(fresh.fanRPM.empty());
}

TEST(VitalsDomainTest, DomainsDueByTick) {
    using D = VitalsDomain;
    EXPECT_EQ(domainsDue(0), (std::vector<D>{D::core, D::thermal, D::throttle, D::battery, D::disk, D::link}));
    EXPECT_EQ(domainsDue(1), (std::vector<D>{D::core}));
    EXPECT_EQ(domainsDue(2), (std::vector<D>{D::core, D::thermal}));
    EXPECT_EQ(domainsDue(15), (std::vector<D>{D::core, D::battery, D::disk, D::link}));
    EXPECT_EQ(domainsDue(30), domainsDue(0));
    EXPECT_EQ(VitalsSnapshot::empty(Date{}), VitalsSnapshot{});
}

TEST(VitalsDomainTest, LinkNames) {
    EXPECT_EQ(linkKindName({false, true, true, true}), std::nullopt);
    EXPECT_EQ(linkKindName({true, true, true, false}), "Wi-Fi");
    EXPECT_EQ(linkKindName({true, false, true, true}), "Ethernet");
    EXPECT_EQ(linkKindName({true, false, false, true}), "Cellular");
    EXPECT_EQ(linkKindName({true, false, false, false}), std::nullopt);
}

TEST(NetworkInterfacesTest, RecordedCountersAndLinks) {
    auto counters = readInterfaceCounters(systemTree("laptop"));
    ASSERT_EQ(counters.size(), 4u);
    EXPECT_EQ(counters[1], (InterfaceCounters{"wlp0s20f3", 5'000'000, 1'000'000}));
    EXPECT_TRUE(readInterfaceCounters(systemTree("broken")).empty());
    EXPECT_TRUE(readInterfaceCounters("/no/such/root").empty());

    EXPECT_EQ(readLinkEvidence(systemTree("laptop")), (LinkEvidence{true, true, false, false}));
    EXPECT_EQ(readLinkEvidence(systemTree("desktop")), (LinkEvidence{true, false, true, false}));
    EXPECT_EQ(readLinkEvidence(systemTree("broken")), LinkEvidence{});

    test::TempFolder root;
    root.write("proc/net/route", "Iface\tDestination\tGateway\tFlags\tRefCnt\tUse\tMetric\tMask\n"
                                 "wwan0\t00000000\t00000000\t0001\t0\t0\t0\t00000000\n"
                                 "eth0\t00000000\t0100A8C0\t0003\t0\t0\t0\t00000000\n");
    root.write("sys/class/net/wwan0/uevent", "DEVTYPE=wwan\n");
    root.write("sys/class/net/wwan0/type", "519\n");
    root.write("sys/class/net/eth0/type", "1\n");
    root.write("sys/class/net/eth0/operstate", "down\n");
    EXPECT_EQ(readLinkEvidence(root.path()), (LinkEvidence{true, false, false, true}));
}

}  // namespace
}  // namespace systemVitalsTest
}  // namespace vantry

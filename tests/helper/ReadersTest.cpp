#include "helper/DeveloperToolColors.h"
#include "helper/GPUSensor.h"
#include "helper/LaunchctlJobs.h"
#include "helper/LocalSnapshots.h"
#include "support/FakeCommandRunner.h"
#include "support/TestEnvironment.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <thread>
#include <unordered_set>

namespace vantry {
namespace readersTest {
namespace {

using test::FakeCommandRunner;
using ::testing::ElementsAre;
using Kind = LoadedJobError::Kind;

// MARK: - launchd jobs

const char* kList = "PID\tStatus\tLabel\n"
                    "123\t0\t com.example.agent \n"
                    "-\t0\n"
                    "-\t0\t   \n"
                    "456\t0\tcom.example.other\n";

const char* kDump = "gui/501/com.example.agent = {\n"
                    "\tprogram = /Applications/Agent.app/Contents/MacOS/agent\n"
                    "\targuments = {\n"
                    "\t\t/usr/local/bin/helper\n"
                    "\t\t--flag\n"
                    "\t}\n"
                    "\tendpoints = {\n"
                    "\t\tcom.example.nested = {\n"
                    "\t}\n"
                    "}\n"
                    "system/com.example.daemon = {\n"
                    "\tprogram = relative/tool\n"
                    "\targuments = {\n"
                    "\t\t/Applications/Agent.app/Contents/MacOS/agent\n"
                    "\t}\n"
                    "}\n"
                    "nodomain = {\n"
                    "gui/501/nodot = {\n"
                    "gui/501/com.example.agent = {\n";

TEST(LaunchctlJobsTest, ParsersTakeWhatTheyShould) {
    EXPECT_THAT(LaunchctlJobs::parseList(kList), ElementsAre("com.example.agent", "com.example.other"));
    EXPECT_TRUE(LaunchctlJobs::parseList("PID\tStatus\tLabel\n").empty());
    EXPECT_THAT(LaunchctlJobs::parseProgramPaths(kDump),
                ElementsAre("/Applications/Agent.app/Contents/MacOS/agent", "/usr/local/bin/helper"));
    EXPECT_THAT(LaunchctlJobs::parseDomainLabels(kDump), ElementsAre("com.example.agent", "com.example.daemon"));
}

TEST(LaunchctlJobsTest, TheDumpRunsOnceAfterItSucceeded) {
    auto commands = std::make_shared<FakeCommandRunner>();
    commands->answer("/bin/launchctl", {"dumpstate"}, {"", "", 3});
    LaunchctlJobs reader(commands);
    EXPECT_EQ(reader.programPaths().error(), (LoadedJobError{Kind::launchctlFailed, 3}));
    commands->answer("/bin/launchctl", {"dumpstate"}, {kDump, "", 0});
    EXPECT_TRUE(reader.programPaths());
    EXPECT_TRUE(reader.domainLabels());
    EXPECT_TRUE(reader.programPaths());
    std::size_t dumps = 0;
    for (const auto& call : commands->calls()) {
        dumps += call.arguments == std::vector<std::string>{"dumpstate"};
        EXPECT_EQ(call.timeoutSeconds, std::optional<double>(120));
    }
    EXPECT_EQ(dumps, 2u);  // the failed one and the one that is kept
}

TEST(LaunchctlJobsTest, InventoryJoinsTheLabelsAndStopsOnRealFailures) {
    auto commands = std::make_shared<FakeCommandRunner>();
    {
        LaunchctlJobs reader(commands);  // no launchctl at all, as on Linux
        EXPECT_EQ(loadedJobInventory(reader).error(), (LoadedJobError{Kind::launchctlFailed, -1}));
    }
    commands->answer("/bin/launchctl", {"list"}, {"PID\tStatus\tLabel\n", "", 0});
    {
        LaunchctlJobs reader(commands);
        EXPECT_EQ(loadedJobInventory(reader).error(), (LoadedJobError{Kind::launchdReportedNothing, 0}));
    }
    commands->answer("/bin/launchctl", {"list"}, {kList, "", 0});
    commands->answer("/bin/launchctl", {"dumpstate"}, {"gui/501/com.x = {\n}\n", "", 0});
    {
        LaunchctlJobs reader(commands);
        EXPECT_EQ(loadedJobInventory(reader).error(), (LoadedJobError{Kind::launchdReportedNothing, 0}));
    }
    commands->answer("/bin/launchctl", {"dumpstate"}, {kDump, "", 0});
    LaunchctlJobs reader(commands);
    auto inventory = loadedJobInventory(reader);
    ASSERT_TRUE(inventory);
    EXPECT_EQ(inventory->labels,
              (std::set<std::string>{"com.example.agent", "com.example.other", "com.example.daemon"}));
    EXPECT_EQ(inventory->programPaths.size(), 2u);
}

TEST(LaunchctlJobsTest, DomainLabelFailureLeavesTheListLabels) {
    struct Reader final : LoadedJobReading {
        std::expected<std::vector<std::string>, LoadedJobError> loadedLabels() override {
            return std::vector<std::string>{"a.b"};
        }
        std::expected<std::vector<std::string>, LoadedJobError> programPaths() override {
            return std::vector<std::string>{"/bin/x", "relative"};
        }
        std::expected<std::vector<std::string>, LoadedJobError> domainLabels() override {
            return std::unexpected(LoadedJobError{Kind::launchctlFailed, 1});
        }
    } reader;
    auto inventory = loadedJobInventory(reader);
    ASSERT_TRUE(inventory);
    EXPECT_EQ(inventory->labels, (std::set<std::string>{"a.b"}));
    EXPECT_EQ(inventory->programPaths, (std::set<std::string>{"/bin/x"}));
}

// MARK: - snapshots

std::chrono::system_clock::time_point localTime(int year, int month, int day, int hour, int minute, int second) {
    std::tm parts{};
    parts.tm_year = year - 1900;
    parts.tm_mon = month - 1;
    parts.tm_mday = day;
    parts.tm_hour = hour;
    parts.tm_min = minute;
    parts.tm_sec = second;
    parts.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&parts));
}

TEST(LocalSnapshotsTest, NamesAndDates) {
    auto expected = localTime(2025, 1, 1, 13, 4, 5);
    EXPECT_EQ(LocalSnapshots::takenDate("com.apple.TimeMachine.2025-01-01-130405.local"), expected);
    EXPECT_EQ(LocalSnapshots::takenDate("com.apple.TimeMachine.2025-01-01-130405"), expected);
    EXPECT_EQ(LocalSnapshots::takenDate("com.apple.os.update-1234"), std::nullopt);
    EXPECT_EQ(LocalSnapshots::takenDate("com.apple.TimeMachine.2025-13-01-130405"), std::nullopt);
    EXPECT_EQ(LocalSnapshots::takenDate("com.apple.TimeMachine.2025-04-31-130405"), std::nullopt);

    auto parsed = LocalSnapshots::parse("Snapshots for disk /:\n  com.apple.TimeMachine.2025-01-01-130405.local\n"
                                        "com.apple.os.update-AB\n\nother line\n");
    ASSERT_EQ(parsed.size(), 2u);
    EXPECT_EQ(parsed[0].name, "com.apple.TimeMachine.2025-01-01-130405.local");
    EXPECT_EQ(parsed[0].taken, expected);
    EXPECT_EQ(parsed[1].taken, std::nullopt);
    EXPECT_TRUE(LocalSnapshots::parse("Snapshots for disk /:\n").empty());

    LocalSnapshots::Snapshot a{"com.apple.TimeMachine.2025-01-01-130405", expected};
    LocalSnapshots::Snapshot b = a;
    EXPECT_EQ(a, b);
    EXPECT_EQ(std::hash<LocalSnapshots::Snapshot>{}(a), std::hash<LocalSnapshots::Snapshot>{}(b));
    std::unordered_set<LocalSnapshots::Snapshot> set{a, b};
    EXPECT_EQ(set.size(), 1u);
}

TEST(LocalSnapshotsTest, ToolFailuresGiveNone) {
    FakeCommandRunner commands;
    EXPECT_TRUE(LocalSnapshots::list(commands, "/").empty());  // no tmutil
    commands.answer("/usr/bin/tmutil", {"listlocalsnapshots", "/Volumes/Data"},
                    {"com.apple.TimeMachine.2025-01-01-130405.local\n", "", 0});
    EXPECT_EQ(LocalSnapshots::list(commands, "/Volumes/Data").size(), 1u);
    commands.answer("/usr/bin/tmutil", {"listlocalsnapshots", "/Volumes/Data"}, {"com.apple.x\n", "", 1});
    EXPECT_TRUE(LocalSnapshots::list(commands, "/Volumes/Data").empty());
    EXPECT_EQ(commands.calls().back().timeoutSeconds, std::optional<double>(120));
}

// MARK: - GPU

class FakeRegistry final : public AcceleratorRegistry {
public:
    std::map<Handle, std::optional<Statistics>> services;  // in registry order by handle
    bool lookupFails = false;
    std::vector<Handle> released;
    int lookups = 0;

    std::optional<std::vector<Handle>> matching() override {
        ++lookups;
        if (lookupFails) return std::nullopt;
        std::vector<Handle> handles;
        for (const auto& [handle, stats] : services) handles.push_back(handle);
        return handles;
    }
    std::optional<Statistics> performanceStatistics(Handle service) override {
        auto found = services.find(service);
        return found == services.end() ? std::nullopt : found->second;
    }
    void release(Handle service) override { released.push_back(service); }
};

TEST(GPUSensorTest, KeysAreReadInOrderAndClamped) {
    auto registry = std::make_shared<FakeRegistry>();
    registry->services[1] = AcceleratorRegistry::Statistics{{"Device Utilization %", std::int64_t{135}}};
    registry->services[2] = AcceleratorRegistry::Statistics{{"Device Utilization %", std::int64_t{-4}}};
    registry->services[3] = AcceleratorRegistry::Statistics{{"Device Utilization %", 12.5},
                                                             {"GPU Activity(%)", std::int64_t{37}}};
    registry->services[4] = AcceleratorRegistry::Statistics{{"Renderer Utilization %", std::string("9")}};
    registry->services[5] = std::nullopt;
    GPUSensor sensor(registry);
    EXPECT_EQ(sensor.readUtilization(1), 100.0);
    EXPECT_EQ(sensor.readUtilization(2), 0.0);
    EXPECT_EQ(sensor.readUtilization(3), 37.0);
    EXPECT_EQ(sensor.readUtilization(4), std::nullopt);
    EXPECT_EQ(sensor.readUtilization(5), std::nullopt);
}

TEST(GPUSensorTest, OneAnsweringAcceleratorIsKeptSeveralAreSearchedEachTime) {
    auto registry = std::make_shared<FakeRegistry>();
    registry->services[1] = AcceleratorRegistry::Statistics{{"Device Utilization %", std::int64_t{20}}};
    registry->services[2] = AcceleratorRegistry::Statistics{{"Device Utilization %", std::int64_t{55}}};
    {
        GPUSensor sensor(registry);
        EXPECT_EQ(sensor.utilization(), 55.0);
        EXPECT_EQ(sensor.cached(), 0u);
        EXPECT_THAT(registry->released, ElementsAre(1u, 2u));
        EXPECT_EQ(sensor.utilization(), 55.0);
        EXPECT_EQ(registry->lookups, 2);
    }

    registry->services = {{7, AcceleratorRegistry::Statistics{{"GPU Activity(%)", std::int64_t{12}}}},
                          {8, std::nullopt}};
    registry->released.clear();
    registry->lookups = 0;
    GPUSensor sensor(registry);
    EXPECT_EQ(sensor.utilization(), 12.0);
    EXPECT_EQ(sensor.cached(), 7u);
    EXPECT_EQ(sensor.utilization(), 12.0);
    EXPECT_EQ(registry->lookups, 1);
    // It stops answering: released, and the search runs again in the same call.
    registry->services[7] = std::nullopt;
    registry->services[9] = AcceleratorRegistry::Statistics{{"GPU Activity(%)", std::int64_t{40}}};
    EXPECT_EQ(sensor.utilization(), 40.0);
    EXPECT_EQ(sensor.cached(), 9u);
    EXPECT_EQ(registry->lookups, 2);
    EXPECT_EQ(std::count(registry->released.begin(), registry->released.end(), 7u), 2);  // cached, then searched

    registry->lookupFails = true;
    registry->services[9] = std::nullopt;
    EXPECT_EQ(sensor.utilization(), std::nullopt);
}

TEST(GPUSensorTest, DrmCardsThatPublishTheirBusyFigureAreTheAccelerators) {
    test::TempFolder root;
    // card0 (i915-like) publishes nothing, card1 and card10 do, card2 writes
    // junk; connectors and render nodes are no cards.
    root.write("sys/class/drm/card0/device/vendor", "0x8086\n");
    root.write("sys/class/drm/card1/device/gpu_busy_percent", "37\n");
    root.write("sys/class/drm/card2/device/gpu_busy_percent", "busy\n");
    root.write("sys/class/drm/card10/device/gpu_busy_percent", "140\n");
    root.write("sys/class/drm/card1-DP-1/device/gpu_busy_percent", "99\n");
    root.write("sys/class/drm/renderD128/device/gpu_busy_percent", "99\n");
    auto registry = drmAcceleratorRegistry(root.path());
    EXPECT_THAT(registry->matching(), ::testing::Optional(ElementsAre(2u, 11u)));

    GPUSensor sensor(registry);
    EXPECT_EQ(sensor.utilization(), 100.0);  // the busier of the two, clamped
    EXPECT_EQ(sensor.cached(), 0u);

    // One card left: it is kept and read again while it answers.
    std::filesystem::remove_all(root / "sys/class/drm/card10");
    EXPECT_EQ(sensor.utilization(), 37.0);
    EXPECT_EQ(sensor.cached(), 2u);
    root.write("sys/class/drm/card1/device/gpu_busy_percent", "5\n");
    EXPECT_EQ(sensor.utilization(), 5.0);

    // The driver stops publishing: nothing answers, nothing is kept.
    std::filesystem::remove(root / "sys/class/drm/card1/device/gpu_busy_percent");
    EXPECT_EQ(sensor.utilization(), std::nullopt);
    EXPECT_EQ(sensor.cached(), 0u);

    // No DRM class at all (a container, a server without graphics).
    EXPECT_EQ(drmAcceleratorRegistry(root / "nowhere")->matching(), std::nullopt);
    EXPECT_EQ(GPUSensor(drmAcceleratorRegistry(root / "nowhere")).utilization(), std::nullopt);
}

TEST(GPUSensorTest, CoreCountFromTheSystemProfiler) {
    FakeCommandRunner commands;
    EXPECT_EQ(GPUSensor::coreCount(commands), std::nullopt);
    commands.answerAny("/bin/sh", {"Graphics:\n  Total Number of Cores: n/a\n  Total Number of Cores: 10\n", "", 0});
    EXPECT_EQ(GPUSensor::coreCount(commands), 10);
    EXPECT_EQ(commands.calls().back().arguments,
              (std::vector<std::string>{"-c", "system_profiler SPDisplaysDataType 2>/dev/null"}));
    EXPECT_EQ(commands.calls().back().timeoutSeconds, std::optional<double>(10));
}

// MARK: - colours

TEST(DeveloperToolColorsTest, ExactNamesAndFallbacks) {
    EXPECT_EQ(packageManagerColor("bun"), (ToolColour{ToolColour::Kind::rgb, 0.97, 0.9, 0.8}));
    EXPECT_EQ(runtimeColor("bun"), (ToolColour{ToolColour::Kind::rgb, 0.8, 0.72, 0.55}));
    EXPECT_EQ(packageManagerColor("brew"), packageManagerColor("homebrew"));
    EXPECT_EQ(packageManagerColor("pip"), packageManagerColor("pipx"));
    EXPECT_EQ(packageManagerColor("NPM").kind, ToolColour::Kind::systemGray);
    EXPECT_EQ(runtimeColor("go"), (ToolColour{ToolColour::Kind::rgb, 0.0, 0.68, 0.8}));
    EXPECT_EQ(runtimeColor("zig").kind, ToolColour::Kind::brand2);
}

}  // namespace
}  // namespace readersTest
}  // namespace vantry

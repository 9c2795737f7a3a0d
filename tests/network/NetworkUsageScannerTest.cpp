#include "network/NetworkUsageScanner.h"
#include "processes/ProcessScanner.h"


#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <map>

namespace vantry {
namespace networkUsageScannerTest {
namespace {

using namespace std::chrono_literals;
using Counters = NetworkUsageScanner::Counters;

TrackedProcess scannedProcess(std::int32_t pid, std::string path, SpawnerKind kind = SpawnerKind::user) {
    TrackedProcess p;
    p.pid = pid;
    p.comm = path.substr(path.rfind('/') + 1);
    p.executablePath = std::move(path);
    p.spawner.kind = kind;
    p.startTime = 100 + static_cast<std::uint64_t>(pid);
    return p;
}

const Date kStart = Date{} + 1'000'000s;

TEST(NetworkUsageScannerTest, RatesAreMeasuredAgainstThePreviousScan) {
    NetworkUsageScanner scanner(nullptr);
    const ProcessSnapshot snapshot(kStart, {scannedProcess(10, "/usr/bin/fetcher"), scannedProcess(11, "/usr/bin/late")});
    auto first = scanner.fold({{10, {5'000'000, 40}}}, &snapshot, kStart);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].downBps, 0) << "the first scan has nothing to measure against";
    EXPECT_EQ(first[0].totalDownBytes, 5'000'000u);

    // 2 s later: +1,000,000 in; the out counter went backwards; pid 11 is new.
    auto second = scanner.fold({{10, {6'000'000, 20}}, {11, {300, 300}}}, &snapshot, kStart + 2s);
    ASSERT_EQ(second.size(), 2u);
    EXPECT_EQ(second[0].id, "/usr/bin/fetcher");
    EXPECT_DOUBLE_EQ(second[0].downBps, 500'000);
    EXPECT_EQ(second[0].upBps, 0);
    // First seen since the last reading: everything it counts flowed since then.
    EXPECT_EQ(second[1].id, "/usr/bin/late");
    EXPECT_DOUBLE_EQ(second[1].downBps, 150);
    EXPECT_DOUBLE_EQ(second[1].upBps, 150);
    EXPECT_EQ(second[1].totalUpBytes, 300u);

    // The next scan measures from the lowered value.
    auto third = scanner.fold({{10, {6'000'000, 220}}}, &snapshot, kStart + 4s);
    EXPECT_DOUBLE_EQ(third[0].upBps, 100);
}

// A page at rest, then a flow first seen after 29.7 MB went through it: its
// rate is the rate of the bytes seen, never 0 B/s; the first reading of all
// is a baseline and measures nothing.
TEST(NetworkUsageScannerTest, AFirstSeenFlowReadsTheRateOfTheBytesItMoved) {
    NetworkUsageScanner scanner(nullptr);
    const ProcessSnapshot snapshot(kStart, {scannedProcess(10, "/usr/bin/fetcher")});
    EXPECT_FALSE(scanner.hasReading());
    EXPECT_TRUE(scanner.fold({}, &snapshot, kStart).empty()) << "at rest";
    EXPECT_TRUE(scanner.hasReading());
    const auto flowing = scanner.fold({{10, {29'700'000, 0}}}, &snapshot, kStart + 2s);
    ASSERT_EQ(flowing.size(), 1u);
    EXPECT_DOUBLE_EQ(flowing[0].downBps, 14'850'000);
    const auto after = scanner.fold({{10, {29'700'000, 0}}}, &snapshot, kStart + 4s);
    EXPECT_EQ(after[0].downBps, 0) << "nothing moved since";
}

TEST(NetworkUsageScannerTest, ProcessesFoldIntoTheirApps) {
    NetworkUsageScanner scanner(nullptr);
    ProcessAppLookup desktopApp = [](const TrackedProcess& p) -> std::optional<ProcessApp> {
        if (p.pid == 40) return ProcessApp{"/usr/share/applications/org.example.Chat.desktop", "Chat"};
        return std::nullopt;
    };
    const ProcessSnapshot snapshot(
        kStart, {scannedProcess(21, "/Applications/Editor.app/Contents/Frameworks/Worker.app/Contents/MacOS/Worker"),
                 scannedProcess(20, "/Applications/Editor.app/Contents/MacOS/Editor", SpawnerKind::editor),
                 scannedProcess(30, "/usr/sbin/exampled", SpawnerKind::daemon),
                 scannedProcess(40, "/usr/lib/chat/chat-bin"), scannedProcess(50, "")});
    const auto apps = scanner.fold({{21, {10, 0}}, {20, {10, 0}}, {30, {5, 0}}, {40, {4, 0}}, {50, {3, 0}},
                                    {60, {2, 0}}, {70, {0, 0}}},
                                   &snapshot, kStart, desktopApp);
    std::map<std::string, AppBandwidth> byId;
    for (const auto& app : apps) byId[app.id] = app;
    ASSERT_EQ(byId.size(), 4u);

    const AppBandwidth& editor = byId.at("/Applications/Editor.app");
    EXPECT_EQ(editor.name, "Editor");
    EXPECT_EQ(editor.bundlePath, "/Applications/Editor.app");
    EXPECT_EQ(editor.pids, (std::vector<std::int32_t>{20, 21}));
    EXPECT_EQ(editor.totalDownBytes, 20u);

    const AppBandwidth& daemon = byId.at("/usr/sbin/exampled");
    EXPECT_EQ(daemon.name, "exampled");
    EXPECT_FALSE(daemon.bundlePath);
    EXPECT_EQ(daemon.kind, SpawnerKind::daemon);

    const AppBandwidth& chat = byId.at("/usr/share/applications/org.example.Chat.desktop");
    EXPECT_EQ(chat.name, "Chat");
    EXPECT_EQ(chat.bundlePath, "/usr/share/applications/org.example.Chat.desktop");

    // No executable, or not in the snapshot (pid 70 moved nothing, but its app did).
    const AppBandwidth& rest = byId.at("unidentified");
    EXPECT_EQ(rest.name, "Everything else");
    EXPECT_FALSE(rest.kind);
    EXPECT_EQ(rest.pids, (std::vector<std::int32_t>{50, 60, 70}));
}

TEST(NetworkUsageScannerTest, AProcessBornSinceTheSnapshotIsReadOnTheSpot) {
    NetworkUsageScanner scanner(nullptr);
    const ProcessSnapshot snapshot(kStart, {scannedProcess(10, "/usr/bin/known")});
    std::vector<std::int32_t> asked;
    auto readMissing = [&asked](std::int32_t pid) -> std::optional<TrackedProcess> {
        asked.push_back(pid);
        if (pid == 11) return scannedProcess(11, "/usr/bin/curl");
        return std::nullopt;  // pid 12 ended between the socket walk and the read
    };
    const auto apps = scanner.fold({{10, {1, 0}}, {11, {200, 0, 200, 0}}, {12, {7, 0}}}, &snapshot, kStart, {},
                                   readMissing);
    EXPECT_EQ(asked, (std::vector<std::int32_t>{11, 12})) << "only the pids the snapshot lacks";
    std::map<std::string, AppBandwidth> byId;
    for (const auto& app : apps) byId[app.id] = app;
    ASSERT_TRUE(byId.contains("/usr/bin/curl"));
    EXPECT_EQ(byId.at("/usr/bin/curl").name, "curl");
    EXPECT_EQ(byId.at("/usr/bin/curl").totalDownBytes, 200u);
    EXPECT_EQ(byId.at("/usr/bin/curl").localDownBytes, 200u) << "the local bytes travel with the row";
    ASSERT_TRUE(byId.contains("unidentified"));
    EXPECT_EQ(byId.at("unidentified").pids, (std::vector<std::int32_t>{12}));
    EXPECT_EQ(byId.at("unidentified").totalDownBytes, 7u);
}

TEST(NetworkUsageScannerTest, ALoneProcessIsReadFromTheRealTable) {
    // This test process itself, as a process born since a scan would be read.
    const auto self = readLoneProcess(ProcessTable::system(), static_cast<std::int32_t>(::getpid()));
    ASSERT_TRUE(self);
    EXPECT_EQ(self->pid, static_cast<std::int32_t>(::getpid()));
    EXPECT_NE(self->startTime, 0u);
    EXPECT_EQ(self->executablePath, std::filesystem::read_symlink("/proc/self/exe").string());
    EXPECT_FALSE(readLoneProcess(ProcessTable::system(), 1)) << "pid 1 is never read as someone's";
    EXPECT_FALSE(readLoneProcess(ProcessTable::system(), 0x3ffffff));
}

TEST(NetworkUsageScannerTest, BusiestFirstThenLargestTotalAndIdleAppsLeftOut) {
    NetworkUsageScanner scanner(nullptr);
    const ProcessSnapshot snapshot(kStart, {scannedProcess(1, "/bin/a"), scannedProcess(2, "/bin/b"), scannedProcess(3, "/bin/c"),
                                            scannedProcess(4, "/bin/d")});
    scanner.fold({{1, {0, 0}}, {2, {0, 0}}, {3, {0, 0}}, {4, {0, 0}}}, &snapshot, kStart);
    const auto apps = scanner.fold({{1, {100, 0}}, {2, {200, 100}}, {3, {100, 900}}, {4, {0, 0}}}, &snapshot,
                                   kStart + 1s);
    std::vector<std::string> order;
    for (const auto& app : apps) order.push_back(app.id);
    // b and c move 300 and 1000 B/s; a 100; d nothing at all.
    EXPECT_EQ(order, (std::vector<std::string>{"/bin/c", "/bin/b", "/bin/a"}));

    // Equal rates: the larger total first.
    NetworkUsageScanner tie(nullptr);
    const auto tied = tie.fold({{1, {10, 0}}, {2, {50, 0}}}, &snapshot, kStart);
    EXPECT_EQ(tied[0].id, "/bin/b");
}

}  // namespace
}  // namespace networkUsageScannerTest
}  // namespace vantry

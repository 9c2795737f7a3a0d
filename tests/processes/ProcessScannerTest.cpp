#include "processes/ProcessScanner.h"

#include "ChildProcess.h"
#include "base/PathText.h"
#include "model/AppBundlePaths.h"
#include "platform/CommandRunner.h"
#include "platform/SystemRoot.h"
#include "processes/ProcessCatalogs.h"
#include "RecordedScan.h"
#include "support/FileOpens.h"
#include "support/PidReuse.h"
#include "support/SleepingChild.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <set>

namespace vantry {
namespace processScannerTest {
namespace {

using namespace std::chrono_literals;
using test::RecordedScan;
constexpr double kGB = 1e9;  // gigabytes as every page counts them

// A copy of the fixture tree for a test to change, and a scanner over it on
// `recorded`'s clocks with nothing signed.
struct CopiedTreeScan {
    test::RecordedTable table;
    const std::string& tree = table.tree;
    RecordedScan recorded;
    ProcessScanner scanner{std::make_shared<ProjectResolver>(10, 300.0), ProcessTable(tree),
                           ProcessScanner::Sources{{}, [] { return std::set<pid_t>{}; }, [this] { return recorded.now; },
                                                   [] { return 2; }, 1, [this] { return recorded.monotonic; }}};
};

// Replaces the first `from` in a recorded file with `to`.
void replaceIn(const std::string& file, const std::string& from, const std::string& to) {
    std::ifstream in(file);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from << " in " << file;
    text.replace(at, from.size(), to);
    std::ofstream(file, std::ios::trunc) << text;
}

// Gives a recorded stat line a new name and, when asked, a new start time.
void renameInStat(const std::string& statFile, const std::string& from, const std::string& to,
            std::optional<std::uint64_t> startTime = std::nullopt) {
    replaceIn(statFile, "(" + from + ")", "(" + to + ")");
    if (startTime) replaceIn(statFile, " 250000 ", " " + std::to_string(*startTime) + " ");
}

TEST(ProcessScannerTest, FirstScanOfARecordedTable) {
    RecordedScan recorded;
    auto result = recorded.scanner.scan(ScanCursor::empty(), false);
    const auto& snapshot = result.snapshot;
    EXPECT_EQ(snapshot.at, recorded.now);
    EXPECT_FALSE(snapshot.signersResolved);
    std::vector<std::int32_t> pids;
    for (const auto& p : snapshot.processes()) pids.push_back(p.pid);
    EXPECT_EQ(pids, (std::vector<std::int32_t>{2, 812, 1400, 1401})) << "pid 1 is never tracked";

    const TrackedProcess& node = *snapshot.process(1400);
    EXPECT_EQ(node.ppid, 812);
    EXPECT_EQ(node.executablePath, "/usr/bin/node");
    EXPECT_EQ(node.args, "node /home/ada/shop/node_modules/.bin/vite --port 5173");
    EXPECT_EQ(node.cwd, recorded.table.at("/home/ada/shop"));
    EXPECT_EQ(node.spawnerChain, std::vector<std::int32_t>{812});
    EXPECT_EQ(node.spawner, (Spawner{SpawnerKind::user, "node", std::nullopt}));
    EXPECT_DOUBLE_EQ(node.footprintGB, (150000.0 + 10240.0) * 1024 / kGB);
    EXPECT_DOUBLE_EQ(node.residentGB, 204800.0 * 1024 / kGB);
    EXPECT_EQ(node.cpuPct, 0);
    EXPECT_FALSE(node.cpuSampled);
    EXPECT_EQ(node.idleSeconds, 0);
    EXPECT_FALSE(node.pageinBytesPerSec.has_value());
    EXPECT_FALSE(node.wakeupsPerSec.has_value());
    EXPECT_EQ(node.firstSeen, recorded.now);
    EXPECT_EQ(node.verdict, Verdict::active);
    EXPECT_EQ(node.agent, AgentEvidence::none());
    EXPECT_FALSE(node.signer.has_value()) << "/usr/bin is not a user-installed place";
    EXPECT_EQ(node.startTime, 250000u);
    EXPECT_EQ(recorded.signerCalls, 0);

    const TrackedProcess& odd = *snapshot.process(812);
    EXPECT_TRUE(odd.spawnerChain.empty()) << "a child of init has no chain";
    EXPECT_FALSE(odd.cwd.has_value());

    const TrackedProcess& kernel = *snapshot.process(2);
    EXPECT_EQ(kernel.displayName(), "kthreadd");
    EXPECT_TRUE(kernel.args.empty());
    EXPECT_FALSE(kernel.project.has_value());
    EXPECT_EQ(kernel.spawner, (Spawner{SpawnerKind::daemon, "kthreadd", std::nullopt})) << "a kernel thread is the system's";
    EXPECT_FALSE(isUserPausable(kernel, kernel.uid));

    const TrackedProcess& other = *snapshot.process(1401);
    EXPECT_TRUE(other.executablePath.empty());
    EXPECT_TRUE(other.args.empty()) << "no details without an executable path";

    EXPECT_EQ(result.cursor.sampledAt, recorded.now);
    EXPECT_EQ(result.cursor.cpuTotalsNS.size(), 4u);
    EXPECT_TRUE(result.cursor.wakeups.empty());
    EXPECT_EQ(result.cursor.pageins.at(node.token()), 321u);
}

TEST(ProcessScannerTest, RatesAndIdleTimeAgainstThePreviousCursor) {
    RecordedScan recorded;
    auto firstScan = recorded.scanner.scan(ScanCursor::empty(), false);
    auto key = [&](std::int32_t pid) { return firstScan.snapshot.process(pid)->token(); };
    const auto& first = firstScan.cursor;
    ScanCursor previous = first;
    previous.sampledAtMonotonic = recorded.monotonic - 10s;
    previous.cpuTotalsNS[key(1400)] = first.cpuTotalsNS.at(key(1400)) - 1'000'000'000;  // 1 s of CPU in 10 s
    previous.pageins[key(1400)] = 311;
    previous.idleSeconds[key(812)] = 25;                           // unchanged CPU: idle grows
    previous.cpuTotalsNS[key(2)] = first.cpuTotalsNS.at(key(2)) + 5;  // total went down
    previous.idleSeconds[key(2)] = 7;
    previous.firstSeen[key(2)] = Date(1000s);
    previous.cpuTotalsNS.erase(key(1401));                         // not seen before

    auto result = recorded.scanner.scan(previous, false);
    const auto& snapshot = result.snapshot;
    const auto& node = *snapshot.process(1400);
    EXPECT_NEAR(node.cpuPct, 10.0, 1e-9);
    EXPECT_TRUE(node.cpuSampled);
    EXPECT_EQ(node.idleSeconds, 0);
    ASSERT_TRUE(node.pageinBytesPerSec.has_value());
    EXPECT_DOUBLE_EQ(*node.pageinBytesPerSec, static_cast<double>(ProcessTable::pageSize()) * 10 / 10);

    const auto& odd = *snapshot.process(812);
    EXPECT_EQ(odd.cpuPct, 0);
    EXPECT_TRUE(odd.cpuSampled);
    EXPECT_EQ(odd.idleSeconds, 35);

    const auto& dropped = *snapshot.process(2);
    EXPECT_FALSE(dropped.cpuSampled);
    EXPECT_EQ(dropped.cpuPct, 0);
    EXPECT_EQ(dropped.idleSeconds, 17);
    EXPECT_EQ(dropped.firstSeen, Date(1000s));

    const auto& fresh = *snapshot.process(1401);
    EXPECT_FALSE(fresh.cpuSampled);
    EXPECT_EQ(fresh.idleSeconds, 0);

    // A cursor from later on measures 0.001 s, and the CPU stays capped at 100 per core.
    ScanCursor backwards = first;
    backwards.sampledAtMonotonic = recorded.monotonic + 1h;
    backwards.cpuTotalsNS[key(1400)] = 0;
    auto capped = recorded.scanner.scan(backwards, false);
    EXPECT_DOUBLE_EQ(capped.snapshot.process(1400)->cpuPct, 200.0);
}

TEST(ProcessScannerTest, RatesAndIdleTimeFollowTheMonotonicClockWhateverTheWallClockDoes) {
    struct Case {
        const char* what;
        std::chrono::seconds wallStep;
    };
    for (const Case& c : {Case{"wall clock steady", 10s}, Case{"wall clock set an hour forward", 1h},
                          Case{"wall clock set an hour back", -1h}}) {
        RecordedScan recorded;
        auto first = recorded.scanner.scan(ScanCursor::empty(), false);
        const ProcessToken node = first.snapshot.process(1400)->token();
        const ProcessToken odd = first.snapshot.process(812)->token();
        ScanCursor previous = first.cursor;
        previous.cpuTotalsNS[node] -= 1'000'000'000;  // 1 s of CPU since the first scan
        previous.idleSeconds[odd] = 25;                // unchanged CPU: idle grows

        // Ten seconds pass on the monotonic clock while the wall clock does as the case says.
        recorded.monotonic += 10s;
        recorded.now += c.wallStep;
        auto second = recorded.scanner.scan(previous, false);
        EXPECT_NEAR(second.snapshot.process(1400)->cpuPct, 10.0, 1e-9) << c.what;
        EXPECT_EQ(second.snapshot.process(812)->idleSeconds, 35) << c.what;
        EXPECT_EQ(second.snapshot.at, recorded.now) << c.what << ": the shown date stays the wall clock's";
        EXPECT_EQ(second.cursor.sampledAtMonotonic, recorded.monotonic) << c.what;
    }
}

TEST(ProcessScannerTest, AProcessThatTookOverAPidStartsAfresh) {
    RecordedScan recorded;
    auto firstScan = recorded.scanner.scan(ScanCursor::empty(), false);
    const ProcessToken now = firstScan.snapshot.process(1400)->token();
    // The previous scan saw an earlier process under pid 1400.
    const ProcessToken earlier{now.pid, now.startTime - 100};
    ScanCursor previous;
    previous.sampledAtMonotonic = recorded.monotonic - 10s;
    previous.cpuTotalsNS[earlier] = 1'000'000;
    previous.wakeups[earlier] = 1;
    previous.pageins[earlier] = 1;
    previous.idleSeconds[earlier] = 600;
    previous.firstSeen[earlier] = Date(1000s);

    auto result = recorded.scanner.scan(previous, false);
    const auto& node = *result.snapshot.process(1400);
    EXPECT_FALSE(node.cpuSampled);
    EXPECT_EQ(node.cpuPct, 0);
    EXPECT_EQ(node.idleSeconds, 0);
    EXPECT_EQ(node.firstSeen, recorded.now);
    EXPECT_FALSE(node.pageinBytesPerSec.has_value());
    EXPECT_FALSE(result.cursor.firstSeen.contains(earlier));
    EXPECT_EQ(result.cursor.firstSeen.at(now), recorded.now);
}

// What a process ran is classified once: the next scan takes the class from
// the cursor while name, executable and arguments are the same.
TEST(ProcessScannerTest, AProcessRunningTheSameIsNotClassifiedAgain) {
    CopiedTreeScan copy;
    const std::string& tree = copy.tree;
    ProcessScanner& scanner = copy.scanner;
    auto first = scanner.scan(ScanCursor::empty(), false);
    const ProcessToken node = first.snapshot.process(1400)->token();
    ASSERT_TRUE(first.cursor.spawners.contains(node));
    EXPECT_FALSE(first.cursor.spawners.contains(first.snapshot.process(2)->token())) << "a kernel thread is never classified";

    ScanCursor marked = first.cursor;
    marked.spawners.at(node).second = Spawner{SpawnerKind::editor, "Marked", std::nullopt};
    EXPECT_EQ(scanner.scan(marked, false).snapshot.process(1400)->spawner.name, "Marked");

    // New arguments after an exec (the kernel renames the process): classified afresh.
    std::ofstream(tree + "/1400/cmdline", std::ios::trunc) << std::string("node\0/srv/other.js\0", 19);
    renameInStat(tree + "/1400/stat", "node", "nodejs");
    EXPECT_EQ(scanner.scan(marked, false).snapshot.process(1400)->spawner, (Spawner{SpawnerKind::user, "node", std::nullopt}));
}

// A process's executable, arguments and environment are read when it is first
// seen; each later scan reads its stat and status alone. A new process under
// the pid, an exec (a new name), a pid not listed before or one that was gone
// for a scan reads them again.
TEST(ProcessScannerTest, WhatAProcessRunsIsReadOncePerProcess) {
    enum class Listed { always, notAtFirst, goneForAScan };
    const struct {
        const char* name;
        const char* comm;           // the name in stat after the change
        std::uint64_t startTime;    // the start time in stat after the change
        Listed listed;
        bool readAgain;
    } cases[] = {
        {"the same process", "node", 250000, Listed::always, false},
        {"another process under the pid", "node", 260000, Listed::always, true},
        {"the same process after an exec", "vite", 250000, Listed::always, true},
        {"a pid not listed at the first scan", "node", 250000, Listed::notAtFirst, true},
        {"a pid gone for a scan and listed again", "node", 250000, Listed::goneForAScan, true},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        CopiedTreeScan copy;
        const std::string& tree = copy.tree;
        ProcessScanner& scanner = copy.scanner;
        const auto hide = [&] { std::filesystem::rename(tree + "/1400", tree + "/hidden-1400"); };
        const auto show = [&] { std::filesystem::rename(tree + "/hidden-1400", tree + "/1400"); };
        if (entry.listed == Listed::notAtFirst) hide();
        auto first = scanner.scan(ScanCursor::empty(), false);
        if (entry.listed == Listed::notAtFirst) {
            ASSERT_FALSE(first.snapshot.contains(1400));
            show();
        } else {
            ASSERT_EQ(first.snapshot.process(1400)->args, "node /home/ada/shop/node_modules/.bin/vite --port 5173");
        }
        if (entry.listed == Listed::goneForAScan) {
            hide();
            first = scanner.scan(first.cursor, false);
            ASSERT_FALSE(first.snapshot.contains(1400));
            show();
        }

        std::ofstream(tree + "/1400/cmdline", std::ios::trunc) << std::string("node\0/srv/other.js\0", 19);
        std::ofstream(tree + "/1400/environ", std::ios::trunc) << std::string("OPENAI_API_KEY=x\0", 17);
        std::filesystem::remove(tree + "/1400/exe");
        std::filesystem::create_symlink("/usr/bin/nodejs", tree + "/1400/exe");
        renameInStat(tree + "/1400/stat", "node", entry.comm, entry.startTime);
        // Stat and status are read on every scan.
        replaceIn(tree + "/1400/status", "VmRSS:\t  204800 kB", "VmRSS:\t  102400 kB");

        auto second = scanner.scan(first.cursor, false);
        ASSERT_TRUE(second.snapshot.contains(1400));
        const TrackedProcess& node = *second.snapshot.process(1400);
        EXPECT_DOUBLE_EQ(node.residentGB, 102400.0 * 1024 / kGB);
        if (entry.readAgain) {
            EXPECT_EQ(node.executablePath, "/usr/bin/nodejs");
            EXPECT_EQ(node.args, "node /srv/other.js");
            EXPECT_EQ(node.apiKeyEnv, std::vector<std::string>{"OPENAI_API_KEY"});
        } else {
            EXPECT_EQ(node.executablePath, "/usr/bin/node");
            EXPECT_EQ(node.args, "node /home/ada/shop/node_modules/.bin/vite --port 5173");
            EXPECT_EQ(node.apiKeyEnv, first.snapshot.process(1400)->apiKeyEnv);
        }
    }
}

TEST(ProcessScannerTest, TheBootTimeIsReadAgainOnlyWhenTheWallClockWasSet) {
    const struct {
        const char* name;
        std::chrono::milliseconds wall;  // how far the wall clock moves between the scans
        std::chrono::seconds monotonic;  // and the monotonic clock
        int statOpens;
    } cases[] = {
        {"both clocks move together", 10s, 10s, 0},
        {"the wall clock was set an hour ahead", 3610s, 10s, 1},
        {"the wall clock was set back", -50s, 10s, 1},
        {"half a second of drift", 10500ms, 10s, 0},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        CopiedTreeScan copy;
        test::FileOpens opens;
        ASSERT_TRUE(opens.watch(copy.tree, "proc"));
        auto first = copy.scanner.scan(ScanCursor::empty(), false);
        EXPECT_EQ(opens.take()["proc/stat"], 1);
        const auto startedBefore = first.snapshot.process(1400)->startedAt;

        replaceIn(copy.tree + "/stat", "btime 1700000000", "btime 1700000100");
        opens.take();
        copy.recorded.now += std::chrono::duration_cast<Date::duration>(entry.wall);
        copy.recorded.monotonic += entry.monotonic;
        auto second = copy.scanner.scan(first.cursor, false);
        EXPECT_EQ(opens.take()["proc/stat"], entry.statOpens);
        // A start time follows the boot time the scan holds.
        const auto startedAfter = second.snapshot.process(1400)->startedAt;
        ASSERT_TRUE(startedBefore && startedAfter);
        EXPECT_EQ(*startedAfter - *startedBefore, entry.statOpens ? std::chrono::seconds(100) : 0s);
    }
}

TEST(ProcessScannerTest, OwnProcessesAndTheirChildrenAreLeftOut) {
    RecordedScan recorded;
    recorded.own = {812};
    auto snapshot = recorded.scanner.scan(ScanCursor::empty(), false).snapshot;
    EXPECT_FALSE(snapshot.contains(812));
    EXPECT_FALSE(snapshot.contains(1400)) << "a direct child of an own process";
    EXPECT_TRUE(snapshot.contains(1401));
}

TEST(ProcessScannerTest, PathRules) {
    test::ScopedEnv home("HOME", "/home/ada");
    struct Case {
        const char* path;
        bool details;
        bool userInstalled;
    };
    for (auto c : std::vector<Case>{{"/usr/libexec/thing", false, false},
                                    {"/System/Library/x", false, false},
                                    {"/usr/bin/node", true, false},
                                    {"/Applications/Foo.app/Contents/MacOS/Foo", true, true},
                                    {"/home/ada/.local/bin/claude", true, true},
                                    {"/opt/x/Com.Apple.Thing", false, true},
                                    {"/usr/local/bin/ollama", true, true},
                                    {"", false, false}}) {
        EXPECT_EQ(readsProcessDetails(c.path), c.details) << c.path;
        EXPECT_EQ(isUserInstalledPath(c.path), c.userInstalled) << c.path;
    }
    std::unordered_map<std::int32_t, std::int32_t> parents{{10, 9}, {9, 8}, {8, 7}, {7, 6}, {6, 5},
                                                           {5, 4},  {4, 3}, {3, 1}, {1, 0}};
    EXPECT_EQ(buildSpawnerChain(10, parents), (std::vector<std::int32_t>{9, 8, 7, 6, 5, 4}));
    EXPECT_EQ(buildSpawnerChain(4, parents), (std::vector<std::int32_t>{3}));
    EXPECT_EQ(cpuPercent(std::nullopt, 5, 1, 4), 0);
}

TEST(ProcessScannerTest, SignerPassFillsOnlyUserInstalledExecutables) {
    TrackedProcess installed;
    installed.pid = 10;
    installed.executablePath = "/opt/tool/bin/tool";
    TrackedProcess signedAlready = installed;
    signedAlready.pid = 11;
    signedAlready.signer = SignerIdentity{"Kept", std::nullopt, std::nullopt, SignerIdentity::Trust::adhoc};
    TrackedProcess noPath;
    noPath.pid = 12;
    RecordedScan recorded;
    auto enriched = recorded.scanner.enrichSigners(ProcessSnapshot(Date(5s), {installed, signedAlready, noPath}));
    EXPECT_EQ(enriched.at, Date(5s));
    EXPECT_FALSE(enriched.signersResolved);
    EXPECT_EQ(enriched.process(10)->signer->publisher, "/opt/tool/bin/tool");
    EXPECT_EQ(enriched.process(11)->signer->publisher, "Kept");
    EXPECT_FALSE(enriched.process(12)->signer.has_value());
    EXPECT_EQ(recorded.signerCalls, 1);

    // A round in which no process gains a signer gives nothing back to copy:
    // none lacks one in a user-installed place, or the lookup finds none.
    EXPECT_FALSE(recorded.scanner.addedSigners(ProcessSnapshot(Date(5s), {signedAlready, noPath})).has_value());
    EXPECT_EQ(recorded.signerCalls, 1);
    int unsignedCalls = 0;
    ProcessScanner unsignedLookup(std::make_shared<ProjectResolver>(10, 300.0), ProcessTable(recorded.table.tree),
                                  ProcessScanner::Sources{[&](const std::string&) {
                                                              ++unsignedCalls;
                                                              return std::optional<SignerIdentity>();
                                                          },
                                                          {}, {}, {}});
    EXPECT_FALSE(unsignedLookup.addedSigners(ProcessSnapshot(Date(5s), {installed, noPath})).has_value());
    EXPECT_EQ(unsignedCalls, 1);
    auto copied = unsignedLookup.enrichSigners(ProcessSnapshot(Date(5s), {installed, noPath}));
    EXPECT_EQ(copied.processes().size(), 2u);
    EXPECT_FALSE(copied.process(10)->signer.has_value());
}

TEST(ProcessScannerTest, RealAppShapedProcessUnderTheHomeFolder) {
    test::TempFolder project;
    project.write("package.json", "{}");
    project.write("src/index.js");
    // The app sits in a user-installed place: under the home folder.
    test::TempFolder scratch;
    std::string apps = homeFolder() + "/Apps-" + lastPathComponent(scratch.path());
    std::filesystem::create_directories(apps);
    std::string executable = apps + "/Foo.app/Contents/MacOS/Foo";
    std::filesystem::create_directories(std::filesystem::path(executable).parent_path());
    std::filesystem::copy_file("/bin/sleep", executable);
    std::filesystem::permissions(executable, std::filesystem::perms::owner_all);

    // The shell is our direct child (never tracked); Foo is its child.
    test::ChildProcess shell({"/bin/sh", "-c", "\"$0\" 30 & wait", executable}, project / "src");
    ASSERT_TRUE(test::eventually([&] { return test::childrenOf(shell.pid()).size() == 1; }));
    pid_t foo = test::childrenOf(shell.pid()).front();
    ASSERT_TRUE(test::awaitExec(foo, executable));

    int signerCalls = 0;
    ProcessScanner scanner(std::make_shared<ProjectResolver>(10, 300.0), test::ownProcessTable(),
                           ProcessScanner::Sources{[&](const std::string&) {
                                                       ++signerCalls;
                                                       return std::optional<SignerIdentity>(SignerIdentity{});
                                                   },
                                                   {}, {}, {}});
    auto result = scanner.scan(ScanCursor::empty(), false);
    EXPECT_FALSE(result.snapshot.contains(::getpid()));
    EXPECT_FALSE(result.snapshot.contains(shell.pid()));
    const TrackedProcess* found = result.snapshot.process(foo);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->displayName(), "Foo");
    EXPECT_EQ(found->args, executable + " 30");
    EXPECT_EQ(found->cwd, project / "src");
    EXPECT_EQ(found->project, lastPathComponent(project.path()));
    EXPECT_EQ(found->spawnerChain.front(), shell.pid());
    // The sandbox path is random, so the kind is whatever the classifier makes of these inputs.
    EXPECT_EQ(found->spawner, classifySpawner(found->comm, found->executablePath, found->args));
    EXPECT_EQ(found->comm, "Foo");
    EXPECT_EQ(owningAppBundlePath(found->executablePath, {}), apps + "/Foo.app");
    EXPECT_EQ(found->uid, ::geteuid());
    EXPECT_EQ(found->token(), *currentProcessToken(foo));
    EXPECT_FALSE(found->signer.has_value());
    EXPECT_EQ(signerCalls, 0);

    auto enriched = scanner.enrichSigners(result.snapshot);
    EXPECT_TRUE(enriched.process(foo)->signer.has_value());

    // The next scan measures against this one.
    std::this_thread::sleep_for(20ms);
    auto second = scanner.scan(result.cursor, false);
    EXPECT_TRUE(second.snapshot.process(foo)->cpuSampled);
    EXPECT_EQ(second.snapshot.process(foo)->firstSeen, found->firstSeen);
    std::filesystem::remove_all(apps);
}

TEST(ProcessScannerTest, CommandsRunByTheAppAreLeftOutButTheirGrandchildrenAreNot) {
    ProcessScanner scanner(std::make_shared<ProjectResolver>(10, 300.0), test::ownProcessTable());
    auto running = std::async(std::launch::async, [] {
        return runCommand("/bin/sh", {"-c", "(/bin/sleep 3; true) & wait"}, 10);
    });
    pid_t command = 0;
    ASSERT_TRUE(test::eventually([&] {
        for (pid_t pid : ownPids()) {
            if (pid != ::getpid()) command = pid;
        }
        return command != 0 && !test::childrenOf(command).empty() &&
               !test::childrenOf(test::childrenOf(command).front()).empty();
    }));
    pid_t subshell = test::childrenOf(command).front();
    pid_t grandchild = test::childrenOf(subshell).front();
    auto snapshot = scanner.scan(ScanCursor::empty(), false).snapshot;
    EXPECT_FALSE(snapshot.contains(command));
    EXPECT_FALSE(snapshot.contains(subshell));
    EXPECT_TRUE(snapshot.contains(grandchild));
    ::kill(grandchild, SIGKILL);
    EXPECT_EQ(running.get().exit, 0);
}

TEST(ProcessScannerTest, AnUnreadableTableGivesAnEmptySnapshot) {
    ProcessScanner scanner(nullptr, ProcessTable("/nonexistent-proc"));
    auto result = scanner.scan(ScanCursor::empty(), false);
    EXPECT_TRUE(result.snapshot.processes().empty());
    EXPECT_TRUE(result.cursor.cpuTotalsNS.empty());
    EXPECT_GT(result.cursor.sampledAt, distantPast());
}

}  // namespace
}  // namespace processScannerTest
}  // namespace vantry

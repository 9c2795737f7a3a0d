#include "processes/ProcessScanner.h"

#include "ChildProcess.h"
#include "RecordedScan.h"
#include "processes/ProcessCatalogs.h"
#include "support/PidReuse.h"
#include "support/SleepingChild.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <set>

namespace vantry {
namespace heldRecordFilesTest {
namespace {

using namespace std::chrono_literals;
using test::RecordedScan;

// The record files this test process holds open, as "<pid>/<file>".
std::multiset<std::string> heldRecordFiles() {
    std::multiset<std::string> held;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        std::string target = std::filesystem::read_symlink(entry.path(), error).string();
        if (error || !target.starts_with("/proc/")) continue;
        std::string rest = target.substr(6);
        const bool folder = !rest.empty() && rest.find_first_not_of("0123456789") == std::string::npos;
        if (folder || rest.ends_with("/stat") || rest.ends_with("/status")) held.insert(rest);
    }
    return held;
}

// How often each of a process's folder, stat and status is held.
struct HeldOfOne {
    std::size_t folder = 0, stat = 0, status = 0;
    friend bool operator==(const HeldOfOne&, const HeldOfOne&) = default;
};
HeldOfOne heldFor(pid_t pid, const std::multiset<std::string>& before = {}) {
    const auto held = heldRecordFiles();
    const std::string folder = std::to_string(pid);
    auto count = [&](const std::string& name) { return held.count(name) - before.count(name); };
    return {count(folder), count(folder + "/stat"), count(folder + "/status")};
}

// Whether this machine has swap in use, from its meminfo: only then does a
// scan read (and hold) a process's status, for the swapped-out share.
bool swapInUseHere() {
    std::ifstream in("/proc/meminfo");
    long total = -1, free = -1;
    for (std::string name; in >> name;) {
        long kib = 0;
        in >> kib;
        if (name == "SwapTotal:") total = kib;
        if (name == "SwapFree:") free = kib;
        in.ignore(64, '\n');
    }
    return total < 0 || free < 0 || total > free;
}

// Over the kernel's table as it lists the test's own processes and `also`.
ProcessScanner liveScanner(std::optional<std::size_t> keptFiles, bool trackOwnChildren = false,
                           std::vector<pid_t> also = {}) {
    ProcessScanner::Sources sources;
    sources.keptFiles = keptFiles;
    // The test's own children are tracked when it asks (the app's never are).
    if (trackOwnChildren) sources.ownPids = [] { return std::set<pid_t>{}; };
    return ProcessScanner(std::make_shared<ProjectResolver>(10, 300.0), test::ownProcessTable(std::move(also)),
                          std::move(sources));
}

// A scanner that may hold the record files of every process of the test's
// tree now and of some that come meanwhile: held files go to the lowest
// pids first, and a test's own child is among the newest.
ProcessScanner roomyScanner(bool trackOwnChildren = false) {
    const std::size_t files = ProcessFiles::kMostHeld * (test::ownProcessTree().size() + 512);
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < files + 1024) {
        limit.rlim_cur = std::min<rlim_t>(limit.rlim_max, files + 1024);
        ::setrlimit(RLIMIT_NOFILE, &limit);
    }
    return liveScanner(files, trackOwnChildren);
}

TEST(HeldRecordFilesTest, RecordFilesHeldBetweenScansReadFreshFiguresAndGoWithTheirProcess) {
    // A busy grandchild (the shell, our child, is never tracked).
    test::ChildProcess shell({"/bin/sh", "-c", "/bin/sh -c 'while :; do :; done' & wait"});
    ASSERT_TRUE(test::eventually([&] { return test::childrenOf(shell.pid()).size() == 1; }));
    const pid_t busy = test::childrenOf(shell.pid()).front();
    const std::string statFile = std::to_string(busy) + "/stat";
    const std::string statusFile = std::to_string(busy) + "/status";

    auto scanner = roomyScanner();
    const auto before = heldRecordFiles();
    // The first look reads the table on several workers, and only the
    // caller's reads stay open: the tick after it holds the rest.
    auto first = scanner.scan(scanner.scan(ScanCursor::empty(), false).cursor, false);
    ASSERT_TRUE(first.snapshot.contains(busy));
    auto held = heldRecordFiles();
    EXPECT_EQ(held.count(statFile) - before.count(statFile), 1u);
    // Its status once at most: it is read again only while the process moves
    // memory or its folder cannot name its user, which a loop started just
    // before may or may not do.
    EXPECT_LE(held.count(statusFile) - before.count(statusFile), 1u);
    EXPECT_EQ(heldFor(busy, before).folder, 1u) << "its folder, for the reads of later ticks";

    // The second scan reads through the held files: the figures are new ones.
    std::this_thread::sleep_for(300ms);
    auto second = scanner.scan(first.cursor, false);
    const TrackedProcess* again = second.snapshot.process(busy);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->cpuSampled);
    EXPECT_GT(again->cpuPct, 20.0);
    EXPECT_GT(again->residentGB, 0.0);
    EXPECT_EQ(again->uid, ::geteuid());
    EXPECT_EQ(again->startTime, first.snapshot.process(busy)->startTime);
    EXPECT_EQ(heldRecordFiles().count(statFile) - before.count(statFile), 1u) << "held once, not opened again";

    ::kill(busy, SIGKILL);
    ASSERT_TRUE(test::eventually([&] { return test::childrenOf(shell.pid()).empty(); }));
    auto third = scanner.scan(second.cursor, false);
    EXPECT_FALSE(third.snapshot.contains(busy));
    EXPECT_EQ(heldFor(busy, before), HeldOfOne{}) << "nothing of it is held once it has gone";
}

// Between two ticks a process may run on unchanged, exec another program, or
// end and leave its pid to a newcomer: the second tick shows each as it is
// then, through the files held for the first only while they still show it.
TEST(HeldRecordFilesTest, ATickReadsThroughHeldFilesOnlyWhileTheyShowTheProcessFirstSeen) {
    VANTRY_NEEDS_PID_REUSE();
    test::TempFolder folder;
    const std::string napper = folder / "napper";
    std::filesystem::copy_file("/bin/sleep", napper);
    std::filesystem::permissions(napper, std::filesystem::perms::owner_all);
    const std::string trigger = folder / "go";
    const std::string sleep = std::filesystem::canonical("/bin/sleep").string();

    // What a case runs; the pid stays the subject's through the change.
    struct Subject {
        std::unique_ptr<test::SleepingChild> sleeper;
        std::unique_ptr<test::ChildProcess> shell;
        pid_t pid() const { return sleeper ? sleeper->pid() : shell->pid(); }
    };
    auto napping = [&] { return Subject{std::make_unique<test::SleepingChild>(napper), nullptr}; };
    const struct Case {
        const char* name;
        std::function<Subject()> start;
        // Changes the subject between the ticks; false when that could not be done.
        std::function<bool(Subject&)> between;
        std::string comm, executable, args;  // what the second tick shows
        bool sameProcess;
    } cases[] = {
        {"unchanged", napping, [](Subject&) { return true; }, "napper", napper, napper + " 60", true},
        {"an exec between the ticks",
         [&] {
             const std::string script = "while [ ! -e " + trigger + " ]; do sleep 0.02; done; exec " + napper + " 45";
             return Subject{nullptr, std::make_unique<test::ChildProcess>(std::vector<std::string>{"/bin/sh", "-c", script})};
         },
         [&](Subject& subject) {
             std::ofstream(trigger).put('\n');
             return test::eventually([&] {
                 auto now = readLoneProcess(ProcessTable(), subject.pid());
                 return now && now->args == napper + " 45";
             });
         },
         "napper", napper, napper + " 45", true},
        {"a newcomer at the pid", napping,
         [](Subject& subject) {
             const pid_t pid = subject.sleeper->pid();
             subject.sleeper.reset();  // ended and reaped: the pid is free
             subject.sleeper = test::sleeperWithPid(pid);
             return subject.sleeper != nullptr;
         },
         "sleep", sleep, "/bin/sleep 60", false},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        Subject subject = entry.start();
        const pid_t pid = subject.pid();
        auto scanner = roomyScanner(true);
        const auto before = heldRecordFiles();
        auto first = scanner.scan(scanner.scan(ScanCursor::empty(), false).cursor, false);
        const TrackedProcess* seen = first.snapshot.process(pid);
        ASSERT_NE(seen, nullptr);
        const HeldOfOne held{1, 1, swapInUseHere() ? 1u : 0u};
        EXPECT_EQ(heldFor(pid, before), held);
        const ProcessToken firstToken = seen->token();

        if (!entry.between(subject)) {
            std::printf("skipped \"%s\": other processes kept taking the pid\n", entry.name);
            continue;
        }
        ASSERT_EQ(subject.pid(), pid);
        auto second = scanner.scan(first.cursor, false);
        const TrackedProcess* now = second.snapshot.process(pid);
        ASSERT_NE(now, nullptr);
        EXPECT_EQ(now->comm, entry.comm);
        EXPECT_EQ(now->executablePath, entry.executable);
        EXPECT_EQ(now->args, entry.args);
        EXPECT_EQ(now->token() == firstToken, entry.sameProcess);
        if (!entry.sameProcess) {
            EXPECT_EQ(now->firstSeen, second.snapshot.at) << "a newcomer is first seen now";
        }
        EXPECT_EQ(heldFor(pid, before), held) << "held once, whichever process has the pid";
        // What the tick keeps to know the run again is what a first look finds.
        auto fresh = liveScanner(std::nullopt, true).scan(ScanCursor::empty(), false);
        ASSERT_TRUE(second.cursor.spawners.contains(now->token()));
        ASSERT_TRUE(fresh.cursor.spawners.contains(now->token()));
        EXPECT_EQ(second.cursor.spawners.at(now->token()), fresh.cursor.spawners.at(now->token()));
        EXPECT_EQ(now->spawner, classifySpawner(now->comm, now->executablePath, now->args));
    }
}

TEST(HeldRecordFilesTest, AKernelThreadIsReadFromItsStatAndHoldsNothingElse) {
    const auto kernelThread = test::someKernelThread();
    if (!kernelThread) GTEST_SKIP() << "this table lists no kernel thread (a pid namespace of its own)";
    auto scanner = liveScanner(std::nullopt, false, {*kernelThread});
    const auto before = heldRecordFiles();
    auto scan = scanner.scan(scanner.scan(ScanCursor::empty(), false).cursor, false);
    const auto& processes = scan.snapshot.processes();
    auto thread = std::find_if(processes.begin(), processes.end(), [](const TrackedProcess& p) { return p.kernelThread; });
    if (thread == processes.end()) GTEST_SKIP() << "this table lists no kernel thread (a pid namespace of its own)";
    EXPECT_EQ(thread->uid, 0u);
    EXPECT_EQ(thread->executablePath, "");
    EXPECT_EQ(thread->args, "");
    EXPECT_FALSE(thread->cwd.has_value());
    EXPECT_EQ(thread->spawner.kind, SpawnerKind::daemon);
    EXPECT_EQ(heldFor(thread->pid, before), (HeldOfOne{0, 1, 0}));
}

TEST(HeldRecordFilesTest, HeldRecordFilesStayWithinTheirLimit) {
    struct Case {
        std::optional<std::size_t> limit;
        std::size_t most;
    };
    // More processes than five files would hold.
    std::vector<std::unique_ptr<test::SleepingChild>> sleepers;
    for (int index = 0; index < 4; ++index) sleepers.push_back(std::make_unique<test::SleepingChild>());
    for (const Case& c : {Case{0, 0}, Case{5, 5}}) {
        auto scanner = liveScanner(c.limit, true);
        const auto before = heldRecordFiles().size();
        auto first = scanner.scan(ScanCursor::empty(), false);
        auto second = scanner.scan(first.cursor, false);
        EXPECT_LE(heldRecordFiles().size() - before, c.most) << "limit " << *c.limit;
        EXPECT_GT(second.snapshot.processes().size(), 1u);
    }
    // A recorded table's files are never held: they would not show a process that took over a pid.
    RecordedScan recorded;
    const auto before = heldRecordFiles().size();
    recorded.scanner.scan(ScanCursor::empty(), false);
    EXPECT_EQ(heldRecordFiles().size(), before);
}

}  // namespace
}  // namespace heldRecordFilesTest
}  // namespace vantry

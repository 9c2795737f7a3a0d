#include "processes/ProcessScanner.h"

#include "platform/DesktopSession.h"

#include "ChildProcess.h"
#include "support/FileOpens.h"
#include "support/SleepingChild.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <thread>

namespace vantry {
namespace scanRereadsTest {
namespace {

using namespace std::chrono_literals;

constexpr pid_t kPid = 900;

// What the fixture's stat shows of the process.
struct Shown {
    std::string comm = "node";
    char state = 'S';
    std::uint64_t utime = 40;
    // Start of code, end of code, start of stack.
    std::uint64_t codeStart = 94000000000000, codeEnd = 94000000020000, stackStart = 140700000000000;
};

std::string statLine(const Shown& shown) {
    char line[512];
    std::snprintf(line, sizeof line,
                  "%d (%s) %c 1 %d %d 0 -1 4194304 300 0 2 0 %llu 5 0 0 20 0 1 0 250000 10000000 64 "
                  "18446744073709551615 %llu %llu %llu 0 0 0 0 0 0 0 0 0 17 3 0 0 0 0 0 0 0 0 0 0 0 0 0\n",
                  kPid, shown.comm.c_str(), shown.state, kPid, kPid, static_cast<unsigned long long>(shown.utime),
                  static_cast<unsigned long long>(shown.codeStart), static_cast<unsigned long long>(shown.codeEnd),
                  static_cast<unsigned long long>(shown.stackStart));
    return line;
}

// One process in a /proc-like tree of the test's own, whose files can be
// watched for opens (the kernel's /proc raises no such events).
struct FakeTable {
    test::TempFolder root;
    std::string tree = root.mkdir("proc");
    std::string folder = root.mkdir("proc/" + std::to_string(kPid));
    std::string workspace = root.mkdir("work");

    FakeTable() {
        put("status", "Name:\tnode\nUid:\t1000\t1000\t1000\t1000\nVmRSS:\t2048 kB\nRssAnon:\t1024 kB\nVmSwap:\t0 kB\n");
        put("cgroup", "0::/user.slice/user-1000.slice/user@1000.service/app.slice/shop.service\n");
        runs("/usr/bin/node", std::string("node\0/srv/a.js\0", 15), std::string("HOME=/home/ada\0", 15));
        std::filesystem::create_symlink(workspace, folder + "/cwd");
    }
    void put(const std::string& name, const std::string& text) const {
        std::ofstream(folder + "/" + name, std::ios::trunc) << text;
    }
    void runs(const std::string& executable, const std::string& cmdline, const std::string& environ) const {
        std::filesystem::remove(folder + "/exe");
        std::filesystem::create_symlink(executable, folder + "/exe");
        put("cmdline", cmdline);
        put("environ", environ);
    }
};

ProcessScanner scannerOver(const std::string& tree) {
    ProcessScanner::Sources sources;
    sources.signers = [](const std::string&) { return std::nullopt; };
    sources.ownPids = [] { return std::set<pid_t>{}; };
    sources.workers = 1;
    return ProcessScanner(std::make_shared<ProjectResolver>(10, 300.0), ProcessTable(tree), std::move(sources));
}

// A scan reads a process's executable, arguments and environment again only
// once it exec'd: a new name, or its program laid out afresh under the same
// name. What a process does between scans without an exec (running, ending)
// leaves them as first read.
TEST(ScanRereadsTest, TheProgramIsReadAgainOnlyAfterAnExec) {
    const struct Case {
        const char* name;
        std::function<void(Shown&)> change;
        bool readAgain;
    } cases[] = {
        {"unchanged", [](Shown&) {}, false},
        {"ran meanwhile", [](Shown& shown) { shown.utime += 30; }, false},
        {"ended, its memory gone", [](Shown& shown) { shown.state = 'Z', shown.codeStart = shown.codeEnd = shown.stackStart = 0; }, false},
        {"renamed by an exec", [](Shown& shown) { shown.comm = "vite"; }, true},
        {"the same name laid out afresh", [](Shown& shown) { shown.stackStart += 0x5000; }, true},
        {"another program of the same name", [](Shown& shown) { shown.codeEnd += 0x1000; }, true},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        FakeTable table;
        Shown shown;
        table.put("stat", statLine(shown));
        auto scanner = scannerOver(table.tree);
        auto first = scanner.scan(ScanCursor::empty(), false);
        const TrackedProcess* before = first.snapshot.process(kPid);
        ASSERT_NE(before, nullptr);
        ASSERT_EQ(before->executablePath, "/usr/bin/node");
        ASSERT_EQ(before->args, "node /srv/a.js");

        table.runs("/usr/bin/nodejs", std::string("node\0/srv/b.js\0", 15), std::string("OPENAI_API_KEY=x\0", 17));
        entry.change(shown);
        table.put("stat", statLine(shown));
        test::FileOpens opens;
        ASSERT_TRUE(opens.watch(table.folder, "p"));
        auto second = scanner.scan(first.cursor, false);
        const TrackedProcess* now = second.snapshot.process(kPid);
        ASSERT_NE(now, nullptr);
        const auto opened = opens.take();
        const auto count = [&](const std::string& name) {
            const auto found = opened.find("p/" + name);
            return found == opened.end() ? 0 : found->second;
        };
        EXPECT_EQ(count("cmdline"), entry.readAgain ? 1 : 0);
        EXPECT_EQ(count("environ"), entry.readAgain ? 1 : 0);
        EXPECT_EQ(now->executablePath, entry.readAgain ? "/usr/bin/nodejs" : "/usr/bin/node");
        EXPECT_EQ(now->args, entry.readAgain ? "node /srv/b.js" : "node /srv/a.js");
        EXPECT_EQ(now->apiKeyEnv, entry.readAgain ? std::vector<std::string>{"OPENAI_API_KEY"} : std::vector<std::string>{});
        EXPECT_EQ(count("stat"), 1) << "its stat is read at every scan";
    }
}

// A real child that execs its own program again, under the same name and
// executable: the scan after the exec shows the arguments it runs with now.
TEST(ScanRereadsTest, AChildThatExecsItsOwnProgramShowsItsNewArguments) {
    test::TempFolder folder;
    const std::string trigger = folder / "go";
    const std::string script = "while [ ! -e " + trigger + " ]; do sleep 0.02; done; exec /bin/sh -c 'sleep 45; exit 0' again";
    test::ChildProcess child({"/bin/sh", "-c", script});
    const std::string after = "/bin/sh -c sleep 45; exit 0 again";

    ProcessScanner::Sources sources;
    sources.ownPids = [] { return std::set<pid_t>{}; };  // the test's own child is tracked
    ProcessScanner scanner(std::make_shared<ProjectResolver>(10, 300.0), test::ownProcessTable(), std::move(sources));
    ASSERT_TRUE(test::eventually([&] {
        std::vector<char> buffer;
        return ProcessTable::system().readProcessArguments(child.pid(), buffer).text == "/bin/sh -c " + script;
    }));
    auto first = scanner.scan(ScanCursor::empty(), false);
    ASSERT_NE(first.snapshot.process(child.pid()), nullptr);
    const TrackedProcess before = *first.snapshot.process(child.pid());
    EXPECT_EQ(before.args, "/bin/sh -c " + script);
    // A second look before the exec, so the files it holds have seen the process.
    first = scanner.scan(first.cursor, false);

    std::ofstream(trigger).put('\n');
    ASSERT_TRUE(test::eventually([&] {
        std::vector<char> buffer;
        return ProcessTable::system().readProcessArguments(child.pid(), buffer).text == after;
    }));
    auto second = scanner.scan(first.cursor, false);
    const TrackedProcess* now = second.snapshot.process(child.pid());
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(now->comm, before.comm);
    EXPECT_EQ(now->executablePath, before.executablePath);
    EXPECT_EQ(now->token(), before.token()) << "the same process";
    EXPECT_EQ(now->args, after);
}

// A scan meeting many new processes takes their groups from the tree of
// groups it is given, and the group of a process the tree does not know from
// the process's own cgroup file; a scan meeting few reads no tree.
TEST(ScanRereadsTest, ManyNewProcessesTakeTheirGroupsFromTheTree) {
    std::vector<std::unique_ptr<test::SleepingChild>> many;  // enough new processes on a bare machine too
    for (int index = 0; index < 70; ++index) many.push_back(std::make_unique<test::SleepingChild>());
    test::SleepingChild unlisted;
    test::TempFolder tree;
    tree.write("cgroup.procs", "");
    tree.write("system.slice/cgroup.procs", "");
    std::string listing;
    for (const auto& child : many) listing += std::to_string(child->pid()) + "\n";
    tree.write("system.slice/example.service/cgroup.procs", listing);
    // The tree speaks only for processes started before it was read, a clock tick at least.
    std::this_thread::sleep_for(30ms);

    std::vector<std::size_t> asked;
    ProcessScanner::Sources sources;
    sources.ownPids = [] { return std::set<pid_t>{}; };  // the test's own children are tracked
    sources.controlGroups = [&](std::size_t mostGroups) {
        asked.push_back(mostGroups);
        return ControlGroupIndex::ofTree(tree.path(), bootClockTicks(), mostGroups);
    };
    ProcessScanner scanner(std::make_shared<ProjectResolver>(10, 300.0), test::ownProcessTable(), std::move(sources));
    const auto first = scanner.scan(ScanCursor::empty(), false);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_GE(asked[0], 2u);
    for (const auto& child : many) {
        const TrackedProcess* process = first.snapshot.process(child->pid());
        ASSERT_NE(process, nullptr);
        EXPECT_TRUE(process->unitManaged) << "a service unit's, as the tree says";
    }
    const TrackedProcess* own = first.snapshot.process(unlisted.pid());
    ASSERT_NE(own, nullptr);
    const std::string group = ProcessTable::system().readControlGroup(unlisted.pid());
    EXPECT_EQ(own->unitManaged, isUnitManagedControlGroup(group, hasDesktopEntry)) << group;

    scanner.scan(first.cursor, false);
    EXPECT_EQ(asked.size(), 1u) << "no tree for a scan of the same processes";
}

}  // namespace
}  // namespace scanRereadsTest
}  // namespace vantry

// The groups of many processes read from the unified hierarchy's own tree:
// over generated trees whose answers the case itself lays down, and over
// this machine, against each process's own cgroup file.
#include "platform/ControlGroupIndex.h"

#include "support/FileContents.h"
#include "support/GenProperty.h"
#include "support/InChild.h"
#include "support/ProcRecords.h"
#include "support/SleepingChild.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <sys/vfs.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <random>
#include <thread>

namespace vantry {
namespace controlGroupIndexTest {
namespace {

constexpr std::uint64_t kTakenAt = 1000;

// Over generated trees, each process placed in no group, one or two, and
// started before the reading or after it: a process is known exactly when
// one group lists it and it started before, and then by the name of that
// group from the tree's root. A tree of one group more than allowed is not
// read at all.
VANTRY_PROPERTY(ControlGroupIndexProperty, AProcessIsKnownByTheOneGroupThatListsIt, ()) {
    test::TempFolder tree;
    const int groupCount = *rc::gen::inRange(1, 8);
    std::vector<std::string> names{"/"};
    for (int group = 1; group < groupCount; ++group) {
        const std::string& parent = names[static_cast<std::size_t>(*rc::gen::inRange(0, group))];
        names.push_back((parent == "/" ? "" : parent) + "/g" + std::to_string(group) + ".scope");
        tree.mkdir(names.back().substr(1));
    }
    struct Placed {
        std::vector<int> groups;
        std::uint64_t startTime = 0;
    };
    std::map<pid_t, Placed> processes;
    std::vector<std::vector<pid_t>> listings(names.size());
    const int processCount = *rc::gen::inRange(0, 30);
    for (int index = 0; index < processCount; ++index) {
        const pid_t pid = 100 + index * 7;
        Placed placed;
        placed.startTime = *rc::gen::element<std::uint64_t>(0, kTakenAt - 1, kTakenAt, kTakenAt + 50);
        const int times = *rc::gen::weightedElement<int>({{1, 0}, {6, 1}, {1, 2}});
        for (int time = 0; time < times; ++time) {
            const int group = *rc::gen::inRange(0, groupCount);
            placed.groups.push_back(group);
            listings[static_cast<std::size_t>(group)].push_back(pid);
        }
        processes.emplace(pid, placed);
    }
    std::mt19937 shuffle(static_cast<unsigned>(*rc::gen::arbitrary<unsigned>()));
    for (std::size_t group = 0; group < names.size(); ++group) {
        std::shuffle(listings[group].begin(), listings[group].end(), shuffle);
        std::string text;
        for (pid_t pid : listings[group]) text += std::to_string(pid) + "\n";
        tree.write((group == 0 ? std::string() : names[group].substr(1) + "/") + "cgroup.procs", text);
    }

    const auto index = ControlGroupIndex::ofTree(tree.path(), kTakenAt, names.size());
    RC_ASSERT(index.has_value());
    RC_ASSERT(index->groups() == names.size());
    for (const auto& [pid, placed] : processes) {
        std::optional<std::string> expected;
        if (placed.groups.size() == 1 && placed.startTime < kTakenAt) expected = names[static_cast<std::size_t>(placed.groups[0])];
        const auto known = index->groupOf(pid, placed.startTime);
        RC_ASSERT((known ? std::optional<std::string>(*known) : std::nullopt) == expected);
    }
    RC_ASSERT(!index->groupOf(99, 0).has_value());
    RC_ASSERT(!ControlGroupIndex::ofTree(tree.path(), kTakenAt, names.size() - 1).has_value());
}

TEST(ControlGroupIndexTest, AGroupThatCannotBeReadOrIsMisreadLeavesNoIndex) {
    test::TempFolder tree;
    tree.write("cgroup.procs", "1\n2\n");
    tree.write("app.slice/cgroup.procs", "30\n");
    ASSERT_TRUE(ControlGroupIndex::ofTree(tree.path(), kTakenAt, 10).has_value());
    EXPECT_EQ(ControlGroupIndex::ofTree(tree.path(), kTakenAt, 10)->groupOf(30, 0), std::optional<std::string_view>("/app.slice"));

    // A threaded subtree's group refuses to list its processes (EOPNOTSUPP);
    // here a file that opens and fails to read (this process's memory read
    // from address 0 fails with EIO) stands for it.
    tree.mkdir("app.slice/threaded");
    std::filesystem::create_symlink("/proc/self/mem", tree.path() + "/app.slice/threaded/cgroup.procs");
    EXPECT_FALSE(ControlGroupIndex::ofTree(tree.path(), kTakenAt, 10).has_value());
    std::filesystem::remove(tree.path() + "/app.slice/threaded/cgroup.procs");
    EXPECT_FALSE(ControlGroupIndex::ofTree(tree.path(), kTakenAt, 10).has_value()) << "a group with no listing";
    std::filesystem::remove(tree.path() + "/app.slice/threaded");

    for (const char* listing : {"30", "30\nx\n", "-\n", "30 31\n"}) {
        tree.write("app.slice/cgroup.procs", listing);
        EXPECT_FALSE(ControlGroupIndex::ofTree(tree.path(), kTakenAt, 10).has_value()) << listing;
    }
    EXPECT_FALSE(ControlGroupIndex::ofTree(tree.path() + "/missing", kTakenAt, 10).has_value());
}

// The group the unified hierarchy's line of a cgroup file names.
std::optional<std::string> unifiedLine(const std::string& text) {
    const auto at = text.find("0::");
    if (at == std::string::npos || (at > 0 && text[at - 1] != '\n')) return std::nullopt;
    return text.substr(at + 3, text.find('\n', at) - at - 3);
}

// Where this machine mounts the unified hierarchy, if it does.
std::optional<std::string> unifiedMount() {
    for (const char* path : {"/sys/fs/cgroup", "/sys/fs/cgroup/unified"}) {
        struct statfs info {};
        if (::statfs(path, &info) == 0 && info.f_type == 0x63677270) return std::string(path);
    }
    return std::nullopt;
}

// Over this machine, for every process the tree knows and that stayed in
// one group from before the tree was read to after, the group its own
// cgroup file names; and a process started before the reading is known.
TEST(ControlGroupIndexTest, OnThisMachineEachKnownProcessIsInTheGroupItsOwnFileNames) {
    const auto mount = unifiedMount();
    const auto ownGroup = unifiedLine(test::procRecord(::getpid(), "cgroup"));
    if (!mount || !ownGroup) GTEST_SKIP() << "no unified control-group hierarchy mounted here";
    const std::string listed = test::contentsOf(*mount + (*ownGroup == "/" ? std::string() : *ownGroup) + "/cgroup.procs");
    if (("\n" + listed).find("\n" + std::to_string(::getpid()) + "\n") == std::string::npos)
        GTEST_SKIP() << "this process's group is not in the mounted tree (a namespace of groups of its own)";

    test::SleepingChild child;
    const auto childStat = ProcessTable::system().readProcess(child.pid());
    ASSERT_TRUE(childStat);
    // The tree speaks only for processes started before it was read, a clock tick at least.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    std::map<pid_t, std::optional<std::string>> before;
    for (const pid_t pid : test::listedPids()) before[pid] = unifiedLine(test::procRecord(pid, "cgroup"));
    const auto index = ControlGroupIndex::ofThisMachine(ProcessTable::system(), 100'000);
    ASSERT_TRUE(index.has_value()) << "the tree at " << *mount << " lists this process, but no index was read";
    EXPECT_EQ(index->groupOf(child.pid(), childStat->startTime), unifiedLine(test::procRecord(child.pid(), "cgroup")));
    int known = 0;
    for (const auto& [pid, group] : before) {
        const auto process = ProcessTable::system().readProcess(pid);
        const auto after = unifiedLine(test::procRecord(pid, "cgroup"));
        if (!process || !group || group != after) continue;  // ended, or moved while looked at
        const auto fromTree = index->groupOf(pid, process->startTime);
        if (!fromTree) continue;
        ++known;
        EXPECT_EQ(std::string(*fromTree), *group) << "pid " << pid;
    }
    EXPECT_GT(known, 0);
}

// A process that reads the tree in the clock tick it started in (a tool's
// first scan, right after its launch) still has it: its own pid was its own
// all through the read. Each child reads it at once after its fork.
TEST(ControlGroupIndexTest, AProcessJustStartedReadsTheTree) {
    const auto mount = unifiedMount();
    const auto ownGroup = unifiedLine(test::procRecord(::getpid(), "cgroup"));
    if (!mount || !ownGroup) GTEST_SKIP() << "no unified control-group hierarchy mounted here";
    if (!ControlGroupIndex::ofThisMachine(ProcessTable::system(), 100'000))
        GTEST_SKIP() << "this process's group is not in the mounted tree (a namespace of groups of its own)";
    for (int child = 0; child < 5; ++child) {
        const int ended = test::inChild([] { return ControlGroupIndex::ofThisMachine(ProcessTable::system(), 100'000) ? 0 : 1; });
        EXPECT_EQ(ended, 0) << "child " << child << " read no tree";
    }
}

}  // namespace
}  // namespace controlGroupIndexTest
}  // namespace vantry

/*
 * Checks how evidence about an app becomes a working state, and how that evidence is gathered from
 * activation times, window owners and files held open by processes. The decision and window cases
 * use fixed values, and one part reads a recorded process tree. The live checks start a shell that
 * opens a file and then becomes sleep, and they wait for that change before looking at the
 * process.
 */
#include "processes/WorkingState.h"

#include "ChildProcess.h"

#include <gtest/gtest.h>

#include <thread>

namespace vantry {
namespace workingStateTest {
namespace {

using namespace std::chrono_literals;

TEST(WorkingStateTest, Decision) {
    const Date now(100000s);
    struct Case {
        WorkEvidence evidence;
        WorkingState expected;
    };
    // Being in front, owning a window or writing a file each outweigh an activation as old as
    // Date(1s). Without them only age counts: exactly 7200 s is idle and carries the activation
    // date, while 7199 s, no date or a date 60 s ahead stays unknown.
    for (const auto& c : std::vector<Case>{
             {{"/A.app", true, Date(1s), false, false}, WorkingState::inFront()},
             {{"/A.app", false, Date(1s), true, false}, WorkingState::working()},
             {{"/A.app", false, Date(1s), false, true}, WorkingState::working()},
             {{"/A.app", false, now - 7200s, false, false}, WorkingState::idle(now - 7200s)},
             {{"/A.app", false, now - 7199s, false, false}, WorkingState::unknown()},
             {{"/A.app", false, std::nullopt, false, false}, WorkingState::unknown()},
             {{"/A.app", false, now + 60s, false, false}, WorkingState::unknown()},
         }) {
        EXPECT_EQ(WorkingState::decide(c.evidence, now), c.expected);
    }
}

TEST(WorkingStateTest, GatheringProbesFilesOnlyWithoutAWindow) {
    test::TempFolder folder;
    std::string document = folder.write("draft.txt");
    // The path arrives as $0. The shell opens it for appending on descriptor 3, and exec keeps
    // both pid and descriptor, so writer.pid() itself holds the file.
    test::ChildProcess writer({"/bin/sh", "-c", "exec 3>>\"$0\"; exec /bin/sleep 30", document});
    // The executable path changes only after the redirection has run, so a match proves the file
    // is already open.
    ASSERT_TRUE(test::eventually(
        [&] { return ProcessTable::system().readExecutablePath(writer.pid()) == "/usr/bin/sleep"; }));
    const Date now(5000s);
    ActivationFacts activation{std::string("/B.app"), {{"/A.app", Date(10s)}}};

    auto writing = gatherWorkEvidence("/A.app", {4242, writer.pid()}, activation, {}, now);
    EXPECT_EQ(writing, (WorkEvidence{"/A.app", false, Date(10s), false, true}));
    // The writer still holds the document, yet the last flag is false: owning a window settles it
    // and the files are not probed.
    auto windowed = gatherWorkEvidence("/A.app", {writer.pid()}, activation, {writer.pid()}, now);
    EXPECT_EQ(windowed, (WorkEvidence{"/A.app", false, Date(10s), true, false}));
    // The front app has no entry in the activation map, so its date is now.
    auto front = gatherWorkEvidence("/B.app", {}, activation, {}, now);
    EXPECT_EQ(front, (WorkEvidence{"/B.app", true, now, false, false}));
}

TEST(WorkingStateTest, WindowsAndFrames) {
    using namespace OnScreenWindows;
    // Two of six survive: a width of 80 fails where 81 by 81 passes, and a nonzero layer, a
    // missing pid or missing bounds each drop an entry.
    std::vector<Description> listed{
        {7, 0, Rect{10, 20, 300, 200}},
        {8, 0, Rect{0, 0, 80, 200}},      // too narrow
        {9, 3, Rect{0, 0, 400, 400}},     // a floating panel
        {std::nullopt, 0, Rect{0, 0, 400, 400}},
        {7, 0, std::nullopt},
        {7, 0, Rect{500, 40, 81, 81}},
    };
    auto windows = filter(listed);
    ASSERT_EQ(windows.size(), 2u);
    EXPECT_EQ(ownerPids(windows), std::set<std::int32_t>{7});

    // The screen at the origin is listed second, yet its height of 1080 flips y: 1080 - 20 - 200 =
    // 860.
    std::vector<Screen> screens{{Rect{1920, 0, 1280, 800}}, {Rect{0, 0, 1920, 1080}}};
    EXPECT_EQ(frames(7, windows, screens, std::nullopt),
              (std::vector<Rect>{{10, 1080 - 20 - 200, 300, 200}, {500, 1080 - 40 - 81, 81, 81}}));
    // With no screens the fallback's height is used without its origin, giving 680; with neither,
    // the height counts as 0.
    EXPECT_EQ(frames(7, windows, {}, Screen{Rect{5, 5, 100, 900}}).front().y, 900 - 20 - 200);
    EXPECT_EQ(frames(7, windows, {}, std::nullopt).front().y, -20 - 200);
}

TEST(WorkingStateTest, OpenAndMappedFilesOfTheUsersProcesses) {
    const std::string tree = std::string(VANTRY_TEST_DATA_DIR) + "/processes/proc-basic";
    ProcOpenFiles recorded{ProcessTable(tree)};
    EXPECT_EQ(recorded.openFilePaths(1400), (std::vector<std::string>{"/dev/null", "/home/ada/shop/notes.md"}));
    EXPECT_EQ(recorded.mappedFilePaths(1400).size(), 4u);

    std::set<std::string> sink;
    std::mutex lock;
    recorded.collectPaths(0, {1400}, {"/home/ada/shop"}, sink, lock);
    EXPECT_EQ(sink, (std::set<std::string>{"/home/ada/shop/cache file.db", "/home/ada/shop/notes.md"}));
    // An empty folder list means no restriction. The sink keeps its earlier entries.
    recorded.collectPaths(0, {1400}, {}, sink, lock);
    EXPECT_EQ(sink.size(), 5u) << "the library mapped twice is kept once";
    recorded.collectPaths(3, {1400}, {}, sink, lock);  // an index past the list does nothing

    test::TempFolder folder;
    folder.mkdir("Foo");
    std::string inSibling = folder.write("FooBar/held.txt");
    test::ChildProcess holder({"/bin/sh", "-c", "exec 3<\"$0\"; exec /bin/sleep 30", inSibling});
    ASSERT_TRUE(test::eventually(
        [&] { return ProcessTable::system().readExecutablePath(holder.pid()) == "/usr/bin/sleep"; }));
    ProcOpenFiles live;
    auto pids = live.sameUserPids();
    EXPECT_NE(std::find(pids.begin(), pids.end(), holder.pid()), pids.end());
    std::set<std::string> held;
    std::vector<std::thread> workers;
    // Worker n takes indexes n, n + 8, n + 16 and so on, so each pid is visited once; the set is
    // shared, hence the lock.
    for (std::size_t worker = 0; worker < 8; ++worker) {
        workers.emplace_back([&, worker] {
            for (std::size_t index = worker; index < pids.size(); index += 8) {
                live.collectPaths(index, pids, {folder / "Foo"}, held, lock);
            }
        });
    }
    // All workers must finish before held is read without the lock.
    for (auto& worker : workers) worker.join();
    EXPECT_TRUE(held.contains(inSibling)) << "a plain string prefix also takes the sibling FooBar";
}

}  // namespace
}  // namespace workingStateTest
}  // namespace vantry

#include "processes/MemoryHogFinders.h"

#include "ChildProcess.h"

#include <gtest/gtest.h>

namespace vantry {
namespace memoryHogFindersTest {
namespace {

std::string pathLastComponentForTest(const std::string& path) { return path.substr(path.rfind('/') + 1); }

TrackedProcess proc(std::int32_t pid, std::string path, double footprint, std::string args = "") {
    TrackedProcess p;
    p.pid = pid;
    p.ppid = 1;
    p.uid = ::getuid();
    p.executablePath = std::move(path);
    p.comm = pathLastComponentForTest(p.executablePath);
    p.footprintGB = footprint;
    p.args = std::move(args);
    p.startTime = 1000 + static_cast<std::uint64_t>(pid);  // as a scan reads it
    return p;
}

TEST(MemoryHogFindersTest, HogsAreTheFiveLargestNamedForTheUser) {
    std::vector<TrackedProcess> processes{
        proc(1, "/Applications/Foo.app/Contents/MacOS/Foo", 2.0),
        proc(2, "/Applications/Foo.app/Contents/Frameworks/Bar.app/Contents/MacOS/Bar", 1.0),
        proc(3, "", 0.1),
        proc(4, "/usr/local/bin/node", 3.0, "/usr/local/bin/node /Users/me/shop/node_modules/.bin/vite --port 5173"),
        proc(5, "/usr/bin/tiny", 0.09),
    };
    processes[2].comm = "WindowServer";
    auto hogs = findHogs(processes);
    ASSERT_EQ(hogs.size(), 4u);
    EXPECT_EQ(hogs[0].name, "node");
    EXPECT_EQ(hogs[0].detail, "Vite dev server · shop");
    EXPECT_EQ(hogs[0].command, "node vite --port 5173");
    EXPECT_FALSE(hogs[0].iconPath.has_value());
    EXPECT_EQ(hogs[1].name, "Foo");
    EXPECT_EQ(hogs[1].iconPath, "/Applications/Foo.app");
    EXPECT_FALSE(hogs[1].detail.has_value()) << "not a script runtime";
    EXPECT_EQ(hogs[2].name, "Foo") << "a nested app is named by its outermost bundle";
    EXPECT_EQ(hogs[3].name, "System display engine");
    EXPECT_EQ(hogs[3].gb, 0.1);

    std::vector<TrackedProcess> many;
    for (int i = 0; i < 8; ++i) many.push_back(proc(10 + i, "/usr/bin/p" + std::to_string(i), 1.0));
    auto five = findHogs(many);
    ASSERT_EQ(five.size(), 5u);
    EXPECT_EQ(five[0].pid, 10) << "equal sizes keep their order";
    EXPECT_EQ(five[4].pid, 14);
}

TEST(MemoryHogFindersTest, RestartableHogNeedsALabelAndHalfAGigabyte) {
    Hog big{"Foo", 3.0, 1, std::nullopt, std::nullopt, std::nullopt, {}};
    Hog server{"node", 0.6, 2, std::string("Vite dev server · shop"), std::string("node vite"), std::nullopt, {}};
    Hog small{"node", 0.4, 3, std::string("Jest tests"), std::nullopt, std::nullopt, {}};
    EXPECT_EQ(restartableHog({big, server, small})->pid, 2);
    EXPECT_FALSE(restartableHog({big, small}).has_value());
    EXPECT_EQ(shortCommand("/opt/homebrew/bin/python3 /Users/me/api/manage.py --settings=a/b runserver"),
              "python3 manage.py --settings=a/b runserver");
}

TEST(MemoryHogFindersTest, AppEntriesAddUpEachBundle) {
    std::vector<RunningAppInfo> apps{{100, "Foo", "/Applications/Foo.app", false},
                                     {101, "Bar", "/Applications/Bar.app", true},
                                     {102, "Foo again", "/Applications/Foo.app", false}};
    auto a = proc(1, "/Applications/Foo.app/Contents/MacOS/Foo", 0.5);
    a.cpuPct = 10;
    a.wakeupsPerSec = 100;
    auto b = proc(2, "/Applications/Foo.app/Contents/Frameworks/Helper.app/Contents/MacOS/Helper", 0.25);
    b.cpuPct = 5;
    auto c = proc(3, "/Applications/Bar.app/Contents/MacOS/Bar", 0.04);
    auto entries = appEntries(apps, {a, b, c});
    ASSERT_EQ(entries.size(), 1u) << "Bar holds less than 0.05 GB; Foo is listed once";
    EXPECT_EQ(entries[0].name, "Foo");
    EXPECT_EQ(entries[0].pid, 100);
    EXPECT_DOUBLE_EQ(entries[0].totalGB, 0.75);
    EXPECT_DOUBLE_EQ(entries[0].cpuPct, 15);
    EXPECT_DOUBLE_EQ(*entries[0].energyImpact, 14);

    auto d = proc(4, "/Applications/Bar.app/Contents/MacOS/Bar", 1.0);
    auto withBar = appEntries(apps, {a, b, d});
    ASSERT_EQ(withBar.size(), 2u);
    EXPECT_EQ(withBar[0].name, "Bar");
    EXPECT_TRUE(withBar[0].hidden);
    EXPECT_FALSE(withBar[0].energyImpact.has_value());

    // A desktop app's processes lie in no bundle: the app they were given to counts them.
    const std::string entry = "/usr/share/applications/firefox-esr.desktop";
    std::vector<RunningAppInfo> desktop{{200, "Firefox ESR", entry, false}};
    auto browser = proc(200, "/usr/lib/firefox-esr/firefox-esr", 0.5);
    auto content = proc(201, "/usr/lib/firefox-esr/firefox-esr", 0.25);
    auto stray = proc(202, "/usr/lib/firefox-esr/firefox-esr", 2.0);  // another user's copy, given to no app
    auto counted = appEntries(desktop, {browser, content, stray}, {{200, entry}, {201, entry}});
    ASSERT_EQ(counted.size(), 1u);
    EXPECT_EQ(counted[0].name, "Firefox ESR");
    EXPECT_EQ(counted[0].pid, 200);
    EXPECT_DOUBLE_EQ(counted[0].totalGB, 0.75);
    EXPECT_TRUE(appEntries(desktop, {browser, content}).empty()) << "without members nothing reaches 0.05 GB";
}

TEST(MemoryHogFindersTest, IdleLeftoversAreTheUsersOrphanedDevToolsThatWriteNothing) {
    test::TempFolder folder;
    std::string source = folder.write("shop/src/index.ts", "export {}");
    test::ChildProcess idle({"/bin/sleep", "30"});
    test::ChildProcess writing({"/bin/sh", "-c", "exec 3>>\"$0\"; exec /bin/sleep 30", source});
    ASSERT_TRUE(test::eventually([&] {
        return ProcessTable::system().readExecutablePath(writing.pid()) == "/usr/bin/sleep" &&
               ProcessTable::system().readExecutablePath(idle.pid()) == "/usr/bin/sleep";
    }));

    // Snapshot records for the real processes, named as dev tools.
    auto orphan = proc(idle.pid(), "/usr/local/bin/node", 0.3, "node /work/shop/node_modules/.bin/vite");
    orphan.startTime = idle.token().startTime;
    auto writer = proc(writing.pid(), "/usr/local/bin/node", 0.3, "node server.js");
    auto withParent = proc(idle.pid(), "/usr/local/bin/node", 0.3);
    withParent.ppid = 4242;
    auto otherUser = orphan;
    otherUser.uid = ::getuid() + 1;
    auto notADevTool = proc(idle.pid(), "/usr/bin/sleep", 0.3);
    TrackedProcess userManager;
    userManager.pid = 900;
    userManager.comm = "systemd";
    userManager.uid = ::getuid();
    auto adoptedBySession = proc(idle.pid(), "/usr/bin/gopls", 0.1);
    adoptedBySession.ppid = 900;

    auto leftovers = findIdleLeftovers({orphan, writer, withParent, otherUser, notADevTool, userManager, adoptedBySession});
    ASSERT_EQ(leftovers.size(), 2u);
    EXPECT_EQ(leftovers[0].pid, idle.pid());
    EXPECT_EQ(leftovers[0].label, "Vite dev server · shop");
    EXPECT_LT(leftovers[0].ageSeconds, 5);
    EXPECT_DOUBLE_EQ(leftovers[0].footprintGB, 0.3);
    EXPECT_EQ(leftovers[0].token(), idle.token());
    EXPECT_EQ(leftovers[1].label, "gopls");
}

TEST(MemoryHogFindersTest, IdleServersAreTheLargestDevToolsWhateverTheirParent) {
    std::vector<TrackedProcess> processes;
    for (int i = 0; i < 25; ++i) {
        auto server = proc(2000000000 + i, "/usr/local/bin/node", 0.5 + i * 0.1);
        server.ppid = 4242;
        processes.push_back(server);
    }
    processes.push_back(proc(2000000100, "/Applications/Big.app/Contents/MacOS/Big", 9.0));
    processes.push_back(proc(2000000101, "/usr/local/bin/node", 0.4));
    auto servers = findIdleServers(processes, 6, 0.5);
    ASSERT_EQ(servers.size(), 6u);
    EXPECT_EQ(servers[0].pid, 2000000024);
    EXPECT_EQ(servers[0].label, "node");
    EXPECT_EQ(servers[0].ageSeconds, 0);
    EXPECT_EQ(servers[5].pid, 2000000019);
}

}  // namespace
}  // namespace memoryHogFindersTest
}  // namespace vantry

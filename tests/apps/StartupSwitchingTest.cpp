#include "apps/AppsFixture.h"
#include "apps/SessionStartupItems.h"
#include "apps/StartupListReading.h"
#include "apps/StartupSwitching.h"

#include <gtest/gtest.h>

namespace vantry {
namespace startupSwitchingTest {
namespace {

using test::answerLocate;
using test::answerLocateSystem;
using test::FakeCommandRunner;
using test::output;
using test::ScopedSystemRoot;
using test::TempFolder;
using Route = StartupSwitching::Route;

StartupItem launchd(std::string label, StartupItem::Kind kind, std::string path) {
    StartupItem item;
    item.id = path;
    item.label = std::move(label);
    item.path = std::move(path);
    item.kind = kind;
    return item;
}

StartupItem unit(std::string name, StartupItem::Kind kind, const std::string& folder) {
    return launchd(name, kind, folder + "/" + name);
}

TEST(StartupSwitchingTest, TheLabelScreen) {
    const std::pair<std::string, bool> labels[] = {
        {"com.example.agent", true}, {"A-b_c.9", true},       {"", false},
        {"with space", false},       {"a/b", false},          {"quo'te", false},
        {"caf\xc3\xa9", false},      {"x\"y", false},         {"com.vantry.bellows", false},
        {"com.vantry.bellows.socket", false},                 {"com.vantry.bellowsish", true},
    };
    for (const auto& [label, ok] : labels) {
        EXPECT_EQ(StartupSwitching::accepts(launchd(label, StartupItem::Kind::userAgent,
                                                    "/Users/u/Library/LaunchAgents/" + label + ".plist")),
                  ok)
            << label;
    }
}

TEST(StartupSwitchingTest, UnitsTheSystemShipsAreRefused) {
    TempFolder temp;
    ScopedSystemRoot root(temp.mkdir("root"));
    temp.write("root/usr/lib/systemd/system/cups.service", "[Service]\nExecStart=/usr/sbin/cupsd\n");
    temp.mkdir("root/etc/systemd/system");
    temp.symlink("root/etc/systemd/system/cups.service", temp / "root/usr/lib/systemd/system/cups.service");
    temp.write("root/etc/systemd/system/backup.service", "[Service]\nExecStart=/opt/backup\n");
    const std::string admin = temp / "root/etc/systemd/system";
    EXPECT_FALSE(StartupSwitching::accepts(unit("cups.service", StartupItem::Kind::daemon, admin)));
    EXPECT_FALSE(StartupSwitching::accepts(
        unit("cups.service", StartupItem::Kind::daemon, temp / "root/usr/lib/systemd/system")));
    EXPECT_FALSE(StartupSwitching::accepts(unit("x.service", StartupItem::Kind::daemon, temp / "root/lib/systemd")));
    EXPECT_TRUE(StartupSwitching::accepts(unit("backup.service", StartupItem::Kind::daemon, admin)));
    EXPECT_FALSE(StartupSwitching::accepts(unit("com.vantry.bellows.service", StartupItem::Kind::daemon, admin)));
}

TEST(StartupSwitchingTest, RoutesAndCommands) {
    const auto agent = launchd("com.example.agent", StartupItem::Kind::userAgent,
                               "/Users/u/Library/LaunchAgents/it's here.plist");
    const auto global = launchd("com.example.global", StartupItem::Kind::globalAgent, "/Library/LaunchAgents/g.plist");
    const auto daemon = launchd("com.example.daemon", StartupItem::Kind::daemon, "/Library/LaunchDaemons/d \".plist");
    const auto userUnit = unit("sync.service", StartupItem::Kind::userAgent, "/home/u/.config/systemd/user");
    const auto systemUnit = unit("backup.timer", StartupItem::Kind::daemon, "/etc/systemd/system");

    EXPECT_EQ(StartupSwitching::route(agent), Route::userShell);
    EXPECT_EQ(StartupSwitching::route(global), Route::userShell);
    EXPECT_EQ(StartupSwitching::route(daemon), Route::userShell);  // nothing to prompt for
    EXPECT_EQ(StartupSwitching::route(userUnit), Route::userShell);
    EXPECT_EQ(StartupSwitching::route(systemUnit), Route::adminPrompt);

    using Lines = std::vector<std::vector<std::string>>;
    for (const auto& plist : {agent, global, daemon}) {
        for (const Route route : {Route::userShell, Route::adminPrompt}) {
            EXPECT_EQ(StartupSwitching::commands(plist, true, route, "/usr/bin/systemctl", "/usr/bin/pkexec"), Lines{})
                << plist.label;
        }
    }
    EXPECT_EQ(StartupSwitching::commands(userUnit, false, Route::userShell, "/usr/bin/systemctl", ""),
              (Lines{{"/usr/bin/systemctl", "--user", "disable", "--now", "--", "sync.service"}}));
    EXPECT_EQ(StartupSwitching::commands(systemUnit, true, Route::adminPrompt, "/usr/bin/systemctl", "/usr/bin/pkexec"),
              (Lines{{"/usr/bin/pkexec", "/usr/bin/systemctl", "enable", "--now", "--", "backup.timer"}}));
}

TEST(StartupSwitchingTest, ALaunchdPropertyListFailsWithoutRunningAnything) {
    FakeCommandRunner runner;
    answerLocate(runner, "systemctl", "/usr/bin/systemctl");
    answerLocateSystem(runner, "pkexec", "/usr/bin/pkexec");
    const auto agent = launchd("a", StartupItem::Kind::userAgent, "/p/a.plist");
    const auto daemon = launchd("d", StartupItem::Kind::daemon, "/Library/LaunchDaemons/d.plist");
    for (const Route route : {Route::userShell, Route::adminPrompt}) {
        EXPECT_FALSE(StartupSwitching::run(runner, agent, true, route).succeeded());
        EXPECT_FALSE(StartupSwitching::run(runner, daemon, false, route).succeeded());
    }
    EXPECT_TRUE(runner.calls().empty());
    // Said as what is missing here, with no other system's tool named.
    const auto said = StartupSwitching::ending(agent, false, Route::userShell,
                                               StartupSwitching::run(runner, agent, false, Route::userShell));
    EXPECT_EQ(said.kind, OutcomeKind::unavailable);
    const std::string sentence = outcomeSentence(said, StartupSwitching::switchAct(false));
    EXPECT_NE(sentence.find("service manager that switches this item is missing"), std::string::npos) << sentence;
    EXPECT_EQ(sentence.find("launchctl"), std::string::npos) << sentence;
}

// The unit's state read after the switch decides what is said; what
// systemctl printed or exited with only explains why it did not switch.
TEST(StartupSwitchingTest, TheStateReadBackDecidesTheSwitchsEnding) {
    const auto item = unit("tsixsync.service", StartupItem::Kind::userAgent, "/home/ada/.config/systemd/user");
    struct Case {
        const char* name;
        bool enable;
        ShellResult result;
        std::optional<bool> after;
        OutcomeKind kind;
        const char* sentence;  // "" when nothing is said
    } cases[] = {
        {"a failure printed on exit 0, the link kept", false,
         ShellResult{"", "Failed to disable unit: Access denied\n", 0}, true, OutcomeKind::failed,
         "systemctl could not turn off tsixsync.service, so nothing was switched."},
        {"done, and read back off", false, ShellResult{"Removed \"...\".\n", "", 0}, false, OutcomeKind::done, ""},
        {"an error, but the state asked for", true, ShellResult{"", "Job for tsixsync.service failed.\n", 1}, true,
         OutcomeKind::done, ""},
        {"no user manager, left on", false,
         ShellResult{"", "Failed to connect to bus: No medium found\n", 1}, true, OutcomeKind::unavailable,
         "The session's service manager is missing, so nothing was switched."},
        {"nothing to do, yet still on", false, ShellResult{"", "", 0}, true, OutcomeKind::failed,
         "systemctl could not turn off tsixsync.service, so nothing was switched."},
        {"not found after, done as the tool said", true, ShellResult{"", "", 0}, std::nullopt, OutcomeKind::done, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome said = StartupSwitching::endingReadBack(item, c.enable, Route::userShell, c.result, c.after);
        EXPECT_TRUE(said.kind == c.kind) << outcomeKindName(said);
        if (*c.sentence) {
            EXPECT_EQ(outcomeSentence(said, StartupSwitching::switchAct(c.enable)), c.sentence);
        }
    }
}

TEST(StartupSwitchingTest, UnitsRunSystemctlAsFound) {
    FakeCommandRunner runner;
    const auto userUnit = unit("sync.service", StartupItem::Kind::userAgent, "/h/.config/systemd/user");
    const auto systemUnit = unit("backup.service", StartupItem::Kind::daemon, "/etc/systemd/system");
    // Without systemctl nothing runs and the switch fails.
    EXPECT_FALSE(StartupSwitching::run(runner, userUnit, true, Route::userShell).succeeded());
    for (const auto& call : runner.calls()) EXPECT_EQ(call.executable, "/bin/sh");
    answerLocate(runner, "systemctl", "/usr/bin/systemctl");
    runner.answer("/usr/bin/systemctl", {"--user", "enable", "--now", "--", "sync.service"}, output(""));
    EXPECT_TRUE(StartupSwitching::run(runner, userUnit, true, Route::userShell).succeeded());
    // Behind the prompt pkexec must be there too, and both come from the
    // system's folders, never from one of the user's early on the search path.
    answerLocate(runner, "pkexec", "/h/.local/bin/pkexec");
    answerLocate(runner, "systemctl", "/h/.local/bin/systemctl");
    runner.answer("/h/.local/bin/pkexec", {"/h/.local/bin/systemctl", "disable", "--now", "--", "backup.service"},
                  output(""));
    EXPECT_FALSE(StartupSwitching::run(runner, systemUnit, false, Route::adminPrompt).succeeded());
    answerLocateSystem(runner, "pkexec", "/usr/bin/pkexec");
    EXPECT_FALSE(StartupSwitching::run(runner, systemUnit, false, Route::adminPrompt).succeeded());
    answerLocateSystem(runner, "systemctl", "/usr/bin/systemctl");
    runner.answer("/usr/bin/pkexec", {"/usr/bin/systemctl", "disable", "--now", "--", "backup.service"},
                  ShellResult{"", "Not authorized", 126});
    EXPECT_EQ(StartupSwitching::run(runner, systemUnit, false, Route::adminPrompt).exit, 126);
}

// What runs as root behind the prompt cannot be ended by the runner, so no
// limit cuts it off half done; the user's own runs keep theirs.
TEST(StartupSwitchingTest, RunsBehindThePromptAreAwaitedToTheirEnd) {
    struct Case {
        StartupItem item;
        Route route;
        std::optional<double> limit;
        std::size_t runs;
    };
    const std::vector<Case> cases{
        {unit("backup.service", StartupItem::Kind::daemon, "/etc/systemd/system"), Route::adminPrompt, std::nullopt, 1},
        {unit("sync.service", StartupItem::Kind::userAgent, "/h/.config/systemd/user"), Route::userShell, 120.0, 1},
    };
    for (const auto& c : cases) {
        FakeCommandRunner runner;
        answerLocate(runner, "systemctl", "/usr/bin/systemctl");
        answerLocateSystem(runner, "systemctl", "/usr/bin/systemctl");
        answerLocateSystem(runner, "pkexec", "/usr/bin/pkexec");
        StartupSwitching::run(runner, c.item, false, c.route);
        std::vector<FakeCommandRunner::Call> switches;
        for (const auto& call : runner.calls()) {
            if (call.executable != "/bin/sh") switches.push_back(call);
        }
        ASSERT_EQ(switches.size(), c.runs) << c.item.label;
        for (const auto& call : switches) EXPECT_EQ(call.timeoutSeconds, c.limit) << c.item.label;
    }
}

TEST(SessionStartupItemsTest, AutostartEntriesOpenAtLoginAndUnitsRunInTheBackground) {
    LoginItem tray{"/h/.config/autostart/org.example.Tray.desktop", "Tray", "/h/.config/autostart/org.example.Tray.desktop",
                   false, false};
    LoginItem keyring{"/etc/xdg/autostart/gnome-keyring-ssh.desktop", "SSH Key Agent",
                      "/etc/xdg/autostart/gnome-keyring-ssh.desktop", true, true};
    StartupItem userUnit = unit("sync.service", StartupItem::Kind::userAgent, "/h/.config/systemd/user");
    userUnit.enabled = true;
    StartupItem systemUnit = unit("backup.timer", StartupItem::Kind::daemon, "/etc/systemd/system");
    StartupItem plist = launchd("com.example.a", StartupItem::Kind::userAgent, "/h/Library/LaunchAgents/a.plist");

    auto items = SessionStartupItems::list({userUnit, systemUnit, plist}, {tray, keyring});
    ASSERT_EQ(items.size(), 3u);  // sorted by name; the session's own entry and the plist left out
    EXPECT_EQ(items[0].name, "backup.timer");
    EXPECT_EQ(items[0].kind, BTMItem::Kind::daemon);
    EXPECT_EQ(items[0].section, BTMItem::Section::allowInBackground);
    EXPECT_EQ(items[0].plistPath, "/etc/systemd/system/backup.timer");
    EXPECT_FALSE(items[0].enabled);
    EXPECT_EQ(items[1].name, "sync.service");
    EXPECT_EQ(items[1].kind, BTMItem::Kind::agent);
    EXPECT_TRUE(items[1].enabled);
    EXPECT_EQ(items[2].name, "Tray");
    EXPECT_EQ(items[2].kind, BTMItem::Kind::loginItem);
    EXPECT_EQ(items[2].section, BTMItem::Section::openAtLogin);
    EXPECT_EQ(items[2].bundleID, "org.example.Tray");
    EXPECT_EQ(items[2].plistPath, tray.path);
}

TEST(StartupListReadingTest, StatesInTheirOrder) {
    using Kind = StartupListReading::Kind;
    struct Case {
        bool scanning, scanned, readable, approved;
        std::size_t count;
        StartupListReading expected;
    };
    const Case cases[] = {
        {true, true, true, true, 3, {Kind::reading}},
        {false, false, true, true, 0, {Kind::notLookedYet}},
        {false, true, true, false, 2, {Kind::read, 2}},
        {false, true, false, false, 0, {Kind::needsHelperApproval}},
        {false, true, false, true, 0, {Kind::couldNotBeRead}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StartupListReading::from(c.scanning, c.scanned, c.readable, c.approved, c.count), c.expected);
    }
    EXPECT_NE((StartupListReading{Kind::read, 1}), (StartupListReading{Kind::read, 2}));
    EXPECT_EQ((StartupListReading{Kind::reading, 1}), (StartupListReading{Kind::reading, 2}));
    EXPECT_TRUE((StartupListReading{Kind::read, 0}).wasRead());
    EXPECT_FALSE((StartupListReading{Kind::couldNotBeRead}).wasRead());
}

}  // namespace
}  // namespace startupSwitchingTest
}  // namespace vantry

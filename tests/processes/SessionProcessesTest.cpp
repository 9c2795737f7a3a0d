#include "processes/BatterySaver.h"
#include "processes/ProcessScanner.h"
#include "processes/SessionProcesses.h"
#include "RecordedScan.h"
#include "running/RunningApp.h"

#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace vantry {
namespace sessionProcessesTest {
namespace {

using namespace std::chrono_literals;

// One desktop as a process table shows it: the display server started by
// startx, the window manager, a panel, the session bus with a portal it
// started, a terminal with the shell that started this app, and the user's
// own programs (a browser started from the window manager's menu, an editor
// in a terminal of its own, a sound server and an app under the user's
// service manager).
struct Member {
    std::int32_t pid;
    std::int32_t ppid;
    const char* comm;
    const char* cgroup;
};
constexpr std::int32_t kSelf = 900;
const Member kDesktop[] = {
    {200, 1, "login", "/"},
    {210, 200, "bash", "/"},          // the login shell that ran startx
    {220, 210, "startx", "/"},
    {230, 220, "xinit", "/"},
    {240, 230, "Xorg", "/"},          // display server
    {250, 230, "openbox-session", "/"},
    {260, 250, "openbox", "/"},       // window manager
    {270, 250, "trayer", "/"},        // panel
    {280, 250, "dbus-daemon", "/"},   // session bus
    {281, 280, "xdg-desktop-porta", "/"},
    {282, 281, "xdg-desktop-porta", "/"},  // started by the portal, not the bus
    {300, 260, "xterm", "/"},
    {310, 300, "bash", "/"},          // the shell this app was started from
    {320, 260, "firefox-esr", "/"},   // from the window manager's menu
    {330, 260, "xterm", "/"},
    {340, 330, "bash", "/"},          // another terminal's shell
    {350, 340, "vim", "/"},
    {400, 1, "systemd", "/user.slice/user-1000.slice/user@1000.service/init.scope"},
    {410, 400, "pipewire", "/user.slice/user-1000.slice/user@1000.service/session.slice/pipewire.service"},
    {420, 400, "gnome-calculator",
     "/user.slice/user-1000.slice/user@1000.service/app.slice/app-org.gnome.Calculator-5.scope"},
    {kSelf, 310, "vantry", "/"},
};

SessionFacts desktopFacts() {
    SessionFacts facts;
    facts.anchors = {{240, SessionRole::displayServer},
                     {260, SessionRole::windowManager},
                     {270, SessionRole::panel},
                     {280, SessionRole::sessionBus}};
    facts.self = kSelf;
    facts.selfSessionLeader = 310;
    return facts;
}

const std::set<std::int32_t> kSession{200, 210, 220, 230, 240, 250, 260, 270, 280, 281, 300, 310, 400, 410};
const std::set<std::int32_t> kUsers{282, 320, 330, 340, 350, 420};

TEST(SessionProcesses, TheSessionIsFoundFromItsAnchorsAncestorsBusAndControlGroups) {
    std::unordered_map<std::int32_t, std::int32_t> parents;
    std::unordered_set<std::int32_t> inSessionGroup;
    for (const auto& member : kDesktop) {
        parents[member.pid] = member.ppid;
        if (isSessionControlGroup(member.cgroup)) inSessionGroup.insert(member.pid);
    }
    const auto members = sessionMembers(desktopFacts(), parents, inSessionGroup);
    for (const auto& member : kDesktop) {
        if (member.pid == kSelf) continue;
        EXPECT_EQ(members.contains(member.pid), kSession.contains(member.pid)) << member.pid << " " << member.comm;
    }
    EXPECT_FALSE(members.contains(1));

    // Nothing known of the session: nothing is taken from the user.
    EXPECT_TRUE(sessionMembers(SessionFacts{}, parents, {}).empty());
    // A parent loop in a table read mid-change ends the walk.
    EXPECT_EQ(sessionMembers({{{5, SessionRole::windowManager}}}, {{5, 6}, {6, 5}}, {}),
              (std::unordered_set<std::int32_t>{5, 6}));
}

TEST(SessionProcesses, ControlGroupsOfTheSessionItself) {
    const struct {
        const char* group;
        bool session;
    } cases[] = {
        {"/user.slice/user-1000.slice/user@1000.service/init.scope", true},
        {"/user.slice/user-1000.slice/user@1000.service/session.slice/org.gnome.Shell@x11.service", true},
        {"/user.slice/user-1000.slice/user@1000.service/session.slice/plasma-kwin_x11.service", true},
        {"/user.slice/user-1000.slice/user@1000.service/dbus.service", true},
        {"/user.slice/user-1000.slice/user@1000.service/app.slice/dbus-broker.service", true},
        {"/user.slice/user-1000.slice/user@1000.service/app.slice/xdg-desktop-portal-gtk.service", true},
        {"/user.slice/user-1000.slice/user@1000.service/app.slice/pipewire-pulse.service", true},
        {"/user.slice/user-1000.slice/user@1000.service/app.slice/app-firefox-1234.scope", false},
        {"/user.slice/user-1000.slice/user@1000.service/app.slice/app-org.gnome.Terminal.slice/vte-spawn-1.scope", false},
        {"/user.slice/user-1000.slice/user@1000.service/background.slice/tracker-miner-fs-3.service", false},
        {"/user.slice/user-1000.slice/user@1000.service/app.slice/pipewire-tool.scope", false},
        {"/user.slice/user-1000.slice/session-2.scope", false},  // everything of a plain login session
        {"/system.slice/dbus.service", false},
        {"/", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(isSessionControlGroup(c.group), c.session) << c.group;
}

// Writes a process folder the way /proc shows it.
void writeProcess(const std::filesystem::path& root, const Member& member, uid_t uid) {
    const auto folder = root / std::to_string(member.pid);
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "stat") << member.pid << " (" << member.comm << ") S " << member.ppid
                                   << " 1 1 0 -1 4194304 10 0 0 0 100 50 0 0 20 0 1 0 " << 1000 + member.pid
                                   << " 100000 50 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n";
    std::ofstream(folder / "status") << "Name:\t" << member.comm << "\nUid:\t" << uid << "\t" << uid << "\t" << uid
                                     << "\t" << uid << "\nVmRSS:\t  204800 kB\nRssAnon:\t  150000 kB\n";
    std::ofstream(folder / "cgroup") << "0::" << member.cgroup << "\n";
    std::filesystem::create_symlink(std::string("/usr/bin/") + member.comm, folder / "exe");
}

TEST(SessionProcesses, TheScanClassesTheSessionWithTheSystemAndNothingOffersIt) {
    test::TempFolder folder;
    const std::filesystem::path root = folder / "proc";
    const uid_t user = ::getuid();
    for (const auto& member : kDesktop) writeProcess(root, member, user);
    writeProcess(root, {1, 0, "init", "/"}, 0);
    std::ofstream(root / "stat") << "cpu  1 2 3 4 5 6 7 0 0 0\nbtime 1700000000\n";

    ProcessScanner::Sources sources;
    sources.ownPids = [] { return std::set<pid_t>{kSelf}; };
    sources.now = [] { return Date(1800000000s); };
    sources.activeCores = [] { return 2; };
    sources.workers = 1;
    sources.signers = [](const std::string&) { return std::optional<SignerIdentity>(); };
    sources.session = [] { return desktopFacts(); };
    ProcessScanner scanner(nullptr, ProcessTable(root.string()), sources);
    auto result = scanner.scan(ScanCursor::empty(), false);

    for (const auto& process : result.snapshot.processes()) {
        const bool session = kSession.contains(process.pid);
        EXPECT_EQ(process.sessionPart, session) << process.pid << " " << process.comm;
        EXPECT_EQ(isUserPausable(process, user), !session) << process.pid << " " << process.comm;
        if (session) {
            EXPECT_EQ(process.spawner.kind, SpawnerKind::daemon) << process.comm;
        }
    }
    for (std::int32_t pid : kUsers) EXPECT_TRUE(result.snapshot.process(pid)) << pid;

    // The Battery Saver's list and the running apps offer none of the session.
    for (const auto& offered : BatterySaver::batteryUsers(result.snapshot, {}, user)) {
        EXPECT_FALSE(kSession.contains(offered.pid)) << offered.comm;
    }
    const ProcessAppLookup everyProgramIsAnApp = [](const TrackedProcess& process) {
        return std::optional<ProcessApp>(ProcessApp{"/usr/share/applications/" + process.comm + ".desktop", process.comm});
    };
    std::set<std::string> apps;
    for (const auto& app : groupRunningApps(result.snapshot, {}, {}, std::nullopt, {}, Date(1800000000s), kSelf,
                                            everyProgramIsAnApp, user)) {
        apps.insert(app.name);
    }
    EXPECT_EQ(apps, (std::set<std::string>{"xdg-desktop-porta", "firefox-esr", "xterm", "bash", "vim",
                                           "gnome-calculator"}));

    // The cursor remembers which processes' groups belong to the session.
    EXPECT_TRUE(result.cursor.sessionGroup.at(result.snapshot.process(410)->token()));
    EXPECT_FALSE(result.cursor.sessionGroup.at(result.snapshot.process(420)->token()));
}

TEST(SessionProcesses, ARecordedTableIsNeverJudgedByThisMachinesSession) {
    const test::RecordedTable recorded;
    ProcessScanner scanner(nullptr, ProcessTable(recorded.tree));
    // Held: a range over a member of the temporary would outlive it.
    const auto result = scanner.scan(ScanCursor::empty(), false);
    ASSERT_FALSE(result.snapshot.processes().empty());
    for (const auto& process : result.snapshot.processes()) {
        EXPECT_FALSE(process.sessionPart) << process.pid;
    }
}

}  // namespace
}  // namespace sessionProcessesTest
}  // namespace vantry

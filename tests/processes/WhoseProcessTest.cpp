#include "monitoring/ConsumerRanking.h"
#include "monitoring/Diagnosis.h"
#include "network/QuitTargets.h"
#include "platform/DesktopSession.h"
#include "processes/BatterySaver.h"
#include "processes/MemoryHogFinders.h"
#include "processes/ProcessScanner.h"
#include "processes/SessionProcesses.h"
#include "running/AppDetailContent.h"
#include "running/RunningApp.h"

#include "support/DesktopClients.h"
#include "support/ProcRecords.h"
#include "support/SleepingChild.h"
#include "support/TestEnvironment.h"
#include "support/VirtualDisplay.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <set>

extern char** environ;

namespace vantry {
namespace whoseProcessTest {
namespace {

using namespace std::chrono_literals;

// A child that runs `program` after becoming what the case needs: the
// leader of a session of its own, or another user (root only).
class ChildAs {
public:
    enum class Kind { sessionLeader, otherUser };
    ChildAs(const std::string& program, Kind kind) {
        pid_ = ::fork();
        if (pid_ == 0) {
            if (kind == Kind::sessionLeader && ::setsid() < 0) ::_exit(2);
            if (kind == Kind::otherUser) {
                const gid_t nobody = 65534;
                if (::setgroups(0, nullptr) != 0 || ::setgid(nobody) != 0 || ::setuid(nobody) != 0) ::_exit(2);
            }
            char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>("60"), nullptr};
            ::execv(program.c_str(), argv);
            ::_exit(127);
        }
        // Started once /proc shows the program in place.
        test::pollUntil([&] {
            std::error_code error;
            return std::filesystem::read_symlink("/proc/" + std::to_string(pid_) + "/exe", error) ==
                   std::filesystem::path(program);
        });
    }
    ~ChildAs() {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    pid_t pid() const { return pid_; }

private:
    pid_t pid_ = -1;
};

// A session bus started the way a login script starts one: `dbus-daemon
// --fork`, whose listener is the child left behind once the parent exits.
class ForkedBus {
public:
    explicit ForkedBus(const std::string& socket) : socket_(socket) {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        std::vector<std::string> args{"/usr/bin/dbus-daemon", "--session", "--fork", "--print-pid=1",
                                      "--address=unix:path=" + socket};
        std::vector<char*> argv;
        for (auto& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        pid_t parent = -1;
        const bool started = ::posix_spawn(&parent, argv[0], &actions, nullptr, argv.data(), environ) == 0;
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        std::string printed;
        pollfd ready{fds[0], POLLIN, 0};
        while (started && printed.find('\n') == std::string::npos && ::poll(&ready, 1, 10'000) == 1) {
            char chunk[32];
            const ssize_t count = ::read(fds[0], chunk, sizeof chunk);
            if (count <= 0) break;
            printed.append(chunk, static_cast<std::size_t>(count));
        }
        ::close(fds[0]);
        if (started) {
            ::waitpid(parent, nullptr, 0);  // the pre-fork parent is gone
            parentPid_ = parent;
        }
        pid_ = static_cast<pid_t>(std::atoi(printed.c_str()));
    }
    ~ForkedBus() {
        if (pid_ > 1) ::kill(pid_, SIGTERM);
    }
    pid_t pid() const { return pid_; }
    pid_t parentPid() const { return parentPid_; }
    const std::string& socket() const { return socket_; }

private:
    std::string socket_;
    pid_t pid_ = 0;
    pid_t parentPid_ = 0;
};

// What each place that offers pause, quit or end offers from one snapshot:
// the pids it would put in front of the user. `shown` are the pids the
// Battery Saver lists first whatever their score (as it does the paused).
std::map<std::string, std::set<std::int32_t>> offeredByEveryConsumer(const ProcessSnapshot& snapshot,
                                                                     const std::set<std::int32_t>& shown, uid_t user) {
    std::map<std::string, std::set<std::int32_t>> offered;
    for (const char* consumer : {"battery saver", "running page", "app sheet", "digest", "network quit", "free-up servers",
                                 "overview cards"}) {
        offered[consumer];
    }
    for (const auto& process : BatterySaver::batteryUsers(snapshot, shown, user)) offered["battery saver"].insert(process.pid);
    const ProcessAppLookup everyProgramIsAnApp = [](const TrackedProcess& process) {
        return std::optional<ProcessApp>(ProcessApp{"/apps/" + std::to_string(process.pid) + ".desktop", process.comm});
    };
    auto& running = offered["running page"];
    auto& sheet = offered["app sheet"];
    for (const auto& app : groupRunningApps(snapshot, {}, {}, std::nullopt, {}, snapshot.at, -1, everyProgramIsAnApp, user)) {
        running.insert(app.quittable.begin(), app.quittable.end());
        running.insert(app.pause.pausable.begin(), app.pause.pausable.end());
    }
    std::vector<std::int32_t> every;
    for (const auto& process : snapshot.processes()) {
        every.push_back(process.pid);
        auto reading = AppReading::gather("/apps/" + std::to_string(process.pid) + ".desktop", snapshot, {},
                                          everyProgramIsAnApp, user);
        if (!reading) continue;
        sheet.insert(reading->quittablePids.begin(), reading->quittablePids.end());
        sheet.insert(reading->pausablePids.begin(), reading->pausablePids.end());
        if (auto action = diagnosisAction(&process); action && std::holds_alternative<DiagnosisActions::QuitPid>(*action)) {
            offered["digest"].insert(process.pid);
        }
    }
    for (std::int32_t pid : every) {
        for (const auto& token : quitTargets({pid}, &snapshot, static_cast<std::int32_t>(::getpid()), user)) {
            offered["network quit"].insert(token.pid);
        }
    }
    // The free-up finders over the fixture's processes (a busy machine has larger ones).
    std::vector<TrackedProcess> fixture;
    for (const auto& process : snapshot.processes())
        if (shown.contains(process.pid)) fixture.push_back(process);
    for (const auto& server : findIdleServers(fixture, 100, 0)) offered["free-up servers"].insert(server.pid);
    // The overview's consumer cards, each process ranked as an app of its own.
    ProcessRankings rankings;
    for (const auto& process : snapshot.processes()) {
        if (!shown.contains(process.pid)) continue;
        rankings.topConsumers.push_back(RankedApp{.bundlePath = "", .name = process.comm, .pid = process.pid,
                                                  .pids = {process.pid}});
    }
    for (const auto& item : ConsumerRanking::items(rankings, {}, snapshot, user)) {
        offered["overview cards"].insert(item.pausablePids.begin(), item.pausablePids.end());
    }
    return offered;
}

TEST(WhoseProcess, OnlyTheUsersOwnProcessIsOfferedInARealSession) {
    if (::getuid() != 0) GTEST_SKIP() << "another user's process needs root to start here";
    test::VirtualDisplay display;
    if (display.name().empty()) GTEST_SKIP() << "no virtual X server here";
    test::WindowManagerProcess openbox(display.name());
    ASSERT_TRUE(openbox.running()) << openbox.failure();
    test::TempFolder folder;
    ForkedBus bus(folder / "bus");
    ASSERT_GT(bus.pid(), 1) << "dbus-daemon --fork printed no pid";
    // A program of the user's own, named as a development server so the
    // free-up finders look at it as well.
    const std::string notes = folder / "node";
    std::filesystem::copy_file("/bin/sleep", notes);
    test::SleepingChild own(notes);
    const std::string leaderProgram = folder / "leader";
    std::filesystem::copy_file("/bin/sleep", leaderProgram);
    ChildAs leader(leaderProgram, ChildAs::Kind::sessionLeader);
    ChildAs stranger("/bin/sleep", ChildAs::Kind::otherUser);
    folder.write("sessions/1", "UID=0\nLEADER=" + std::to_string(leader.pid()) + "\nTYPE=x11\n");

    // The session found by what each part is: the peer of the display, the
    // owner of the window manager's selection, the holder of the bus's
    // listening socket, logind's leader.
    SessionPlaces places;
    places.display = display.name();
    places.sockets = {{bus.socket(), SessionRole::sessionBus}};
    places.loginSessionsFolder = folder / "sessions";
    places.uid = 0;
    SessionFacts facts;
    facts.anchors = desktopSessionAnchors(places);
    facts.self = static_cast<std::int32_t>(::getpid());

    ProcessScanner::Sources sources;
    sources.ownPids = [] { return std::set<pid_t>{}; };
    sources.session = [facts] { return facts; };
    sources.signers = [](const std::string&) { return std::optional<SignerIdentity>(); };
    // Of the machine's processes, only the rows': the forked bus left the test's tree.
    const auto kernelThread = test::someKernelThread();
    std::vector<pid_t> named{1, bus.pid()};
    if (kernelThread) named.push_back(*kernelThread);
    ProcessScanner scanner(nullptr, test::ownProcessTable(named), sources);
    const ProcessSnapshot snapshot = scanner.scan(ScanCursor::empty(), false).snapshot;

    struct Row {
        const char* what;
        std::optional<std::int32_t> pid;
        bool offered;
    };
    const Row rows[] = {
        {"a kernel thread", kernelThread, false},
        {"pid 1", 1, false},
        {"this app", static_cast<std::int32_t>(::getpid()), false},
        {"another user's process", stranger.pid(), false},
        {"the session leader", leader.pid(), false},
        {"a dbus-daemon --fork bus", bus.pid(), false},
        {"openbox", openbox.pid(), false},
        {"Xvfb", display.serverPid(), false},
        {"the user's own process", own.pid(), true},
    };
    if (!kernelThread) std::cout << "[ NOTE ] /proc shows no kernel thread here; that row is left out\n";
    std::set<std::int32_t> fixture;
    for (const auto& row : rows)
        if (row.pid) fixture.insert(*row.pid);
    const auto offered = offeredByEveryConsumer(snapshot, fixture, 0);
    ASSERT_EQ(offered.size(), 7u);
    for (const auto& row : rows) {
        if (!row.pid) continue;
        const TrackedProcess* process = snapshot.process(*row.pid);
        if (row.offered) {
            ASSERT_TRUE(process) << row.what;
        }
        if (process) {
            EXPECT_EQ(isUserPausable(*process, 0), row.offered) << row.what;
        }
        for (const auto& [consumer, pids] : offered) {
            // The digest names only a process that grew, free-up only one that
            // writes no file (this one's output may be a log): both never offer
            // the others, and stand on the rule for the user's own.
            if ((consumer == "digest" || consumer == "free-up servers") && row.offered) continue;
            EXPECT_EQ(pids.contains(*row.pid), row.offered) << row.what << " in the " << consumer;
        }
    }
    // The bus is known by its listener, not by the parent that called listen().
    EXPECT_EQ(socketPeerPid(bus.socket()), bus.pid());
    EXPECT_NE(socketPeerPid(bus.socket()), bus.parentPid());
}

// A child that has ended and that this test does not collect: a zombie
// (state Z) until the end of the scope.
class ZombieChild {
public:
    explicit ZombieChild(const std::string& program) {
        pid_ = ::fork();
        if (pid_ == 0) {
            char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
            ::execv(program.c_str(), argv);
            ::_exit(127);
        }
        test::pollUntil([&] { return state() == 'Z'; });
    }
    ~ZombieChild() { ::waitpid(pid_, nullptr, 0); }
    pid_t pid() const { return pid_; }
    char state() const {
        const auto stat = test::procStat(pid_);
        return stat ? stat->state : char(0);
    }

private:
    pid_t pid_ = -1;
};

// What no act can end is never offered: a zombie of the user's own (named as
// a development server, so the free-up finders look at it too), and a
// process whose start time the scan could not read.
TEST(WhoseProcess, AZombieAndAnUnprovenProcessAreNeverOffered) {
    test::TempFolder folder;
    const std::string node = folder / "node";
    std::filesystem::copy_file("/bin/true", node);
    ZombieChild zombie(node);
    ASSERT_EQ(zombie.state(), 'Z');
    const std::string server = folder / "vite";
    std::filesystem::copy_file("/bin/sleep", server);
    test::SleepingChild alive(server);

    ProcessScanner::Sources sources;
    sources.ownPids = [] { return std::set<pid_t>{}; };
    sources.session = [] { return SessionFacts{}; };
    sources.signers = [](const std::string&) { return std::optional<SignerIdentity>(); };
    ProcessScanner scanner(nullptr, test::ownProcessTable(), sources);
    const ProcessSnapshot snapshot = scanner.scan(ScanCursor::empty(), false).snapshot;
    const TrackedProcess* dead = snapshot.process(zombie.pid());
    ASSERT_TRUE(dead) << "the scan lists the zombie";
    EXPECT_TRUE(dead->zombie);
    ASSERT_TRUE(snapshot.process(alive.pid()));
    EXPECT_FALSE(snapshot.process(alive.pid())->zombie);

    const uid_t user = ::getuid();
    EXPECT_FALSE(isUserPausable(*dead, user));
    EXPECT_TRUE(isUserPausable(*snapshot.process(alive.pid()), user));
    TrackedProcess unproven = *snapshot.process(alive.pid());
    unproven.startTime = 0;
    EXPECT_FALSE(isUserPausable(unproven, user));

    const auto offered = offeredByEveryConsumer(snapshot, {zombie.pid(), alive.pid()}, user);
    for (const auto& [consumer, pids] : offered) {
        EXPECT_FALSE(pids.contains(zombie.pid())) << "the zombie in the " << consumer;
        // As above: the digest names only what grew, free-up only what writes no file.
        if (consumer != "digest" && consumer != "free-up servers") {
            EXPECT_TRUE(pids.contains(alive.pid())) << "the live server in the " << consumer;
        }
    }
    EXPECT_TRUE(findIdleLeftovers({*dead}).empty());
}

// Writes a process folder the way /proc shows it.
void writeProcessFiles(const std::filesystem::path& root, std::int32_t pid, std::int32_t ppid, const std::string& comm,
                  const std::string& cgroup, unsigned flags = 4194304) {
    const auto folder = root / std::to_string(pid);
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "stat") << pid << " (" << comm << ") S " << ppid << " 1 1 0 -1 " << flags
                                   << " 10 0 0 0 100 50 0 0 20 0 1 0 " << 1000 + pid
                                   << " 100000 50 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n";
    const uid_t uid = ::getuid();
    std::ofstream(folder / "status") << "Name:\t" << comm << "\nUid:\t" << uid << "\t" << uid << "\t" << uid << "\t"
                                     << uid << "\nVmRSS:\t  204800 kB\nRssAnon:\t  150000 kB\n";
    std::ofstream(folder / "cgroup") << "0::" << cgroup << "\n";
    if (flags & 0x00200000) return;  // a kernel thread has no executable
    std::filesystem::create_symlink("/usr/bin/" + comm, folder / "exe");
}

TEST(WhoseProcess, AServiceUnitsProcessIsEndedThroughItsUnitNeverOffered) {
    test::TempFolder folder;
    const std::filesystem::path root = folder / "proc";
    const std::string user = "/user.slice/user-1000.slice/user@1000.service/app.slice/";
    struct Row {
        std::int32_t pid;
        const char* comm;
        std::string cgroup;
        unsigned flags;
        bool offered;
    };
    const Row rows[] = {
        {501, "cron", "/system.slice/cron.service", 4194304, false},
        {502, "syncthing", user + "syncthing.service", 4194304, false},
        {503, "tracker-miner", user + "dbus-:1.2-org.freedesktop.Tracker3.Miner.Files@0.service", 4194304, false},
        {504, "gnome-calculator", user + "app-gnome-org.gnome.Calculator@5e1a.service", 4194304, true},
        {505, "notes", user + "dbus-:1.9-org.example.Notes@0.service", 4194304, true},
        {506, "firefox", user + "app-firefox-1234.scope", 4194304, true},
        {507, "vim", "/user.slice/user-1000.slice/session-3.scope", 4194304, true},
        {508, "kworker/0:1", "/", 0x00200000, false},
    };
    for (const auto& row : rows) writeProcessFiles(root, row.pid, 300, row.comm, row.cgroup, row.flags);
    writeProcessFiles(root, 300, 1, "bash", "/user.slice/user-1000.slice/session-3.scope");
    std::ofstream(root / "stat") << "cpu  1 2 3 4 5 6 7 0 0 0\nbtime 1700000000\n";

    ProcessScanner::Sources sources;
    sources.ownPids = [] { return std::set<pid_t>{}; };
    sources.now = [] { return Date(1800000000s); };
    sources.activeCores = [] { return 2; };
    sources.workers = 1;
    sources.signers = [](const std::string&) { return std::optional<SignerIdentity>(); };
    sources.isDesktopID = [](const std::string& id) { return id == "org.example.Notes"; };
    ProcessScanner scanner(nullptr, ProcessTable(root.string()), sources);
    const auto result = scanner.scan(ScanCursor::empty(), false);
    for (const auto& row : rows) {
        const TrackedProcess* process = result.snapshot.process(row.pid);
        ASSERT_TRUE(process) << row.comm;
        EXPECT_EQ(isUserPausable(*process, ::getuid()), row.offered) << row.comm << " in " << row.cgroup;
        // Decision 14's orphans leave a unit's process alone too.
        TrackedProcess adopted = *process;
        adopted.ppid = 1;
        if (row.cgroup.ends_with(".service") && !row.offered) {
            EXPECT_FALSE(isAdoptedOrphan(adopted, result.snapshot.processes(), ::getuid())) << row.comm;
        }
    }
    // The classification is carried to the next scan with the cursor.
    const auto again = scanner.scan(result.cursor, false);
    for (const auto& row : rows) {
        EXPECT_EQ(isUserPausable(*again.snapshot.process(row.pid), ::getuid()), row.offered) << row.comm;
    }
}

TEST(WhoseProcess, AGroupHoldingAPartOfTheSessionOffersNothing) {
    auto member = [](std::int32_t pid, bool session) {
        TrackedProcess process;
        process.pid = pid;
        process.ppid = 100;
        process.uid = ::getuid();
        process.startTime = 5000 + static_cast<std::uint64_t>(pid);
        process.sessionPart = session;
        return process;
    };
    EXPECT_EQ(offeredPids({member(10, false), member(11, false)}, ::getuid()), (std::vector<std::int32_t>{10, 11}));
    EXPECT_TRUE(offeredPids({member(10, false), member(11, true)}, ::getuid()).empty());
    TrackedProcess kernel = member(12, false);
    kernel.ppid = 2;
    EXPECT_EQ(offeredPids({member(10, false), kernel}, ::getuid()), (std::vector<std::int32_t>{10}));

    // The network page's quit takes the same answer.
    const ProcessSnapshot snapshot(Date{}, {member(10, false), member(11, true), member(20, false)});
    EXPECT_TRUE(quitTargets({10, 11}, &snapshot, 1, ::getuid()).empty());
    EXPECT_EQ(quitTargets({20}, &snapshot, 1, ::getuid()), (std::vector<ProcessToken>{{20, 5020}}));
}

}  // namespace
}  // namespace whoseProcessTest
}  // namespace vantry

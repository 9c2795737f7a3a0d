#include "processes/OpenApplications.h"

#include "ChildProcess.h"
#include "support/TextEditorEntry.h"

#include <gtest/gtest.h>

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

namespace vantry {
namespace openApplicationsTest {
namespace {

DesktopApplications::Folders foldersIn(const test::TempFolder& folder) { return test::desktopFoldersIn(folder); }

TEST(OpenApplicationsTest, ScopeNamesGiveDesktopIds) {
    using OpenApplications::desktopIdCandidates;
    EXPECT_EQ(desktopIdCandidates("/user.slice/app.slice/app-gnome-org.gnome.Terminal-42.scope"),
              (std::vector<std::string>{"gnome-org.gnome.Terminal", "org.gnome.Terminal"}));
    EXPECT_EQ(desktopIdCandidates("/app.slice/app-firefox-1234.scope"), std::vector<std::string>{"firefox"});
    EXPECT_EQ(desktopIdCandidates("/app.slice/app-flatpak-org.example.My\\x2dApp-7.scope"),
              (std::vector<std::string>{"flatpak-org.example.My-App", "org.example.My-App"}));
    EXPECT_EQ(desktopIdCandidates("/user.slice/user-1000.slice/user@1000.service/app.slice/snap.foo.foo-1a2b.scope"),
              std::vector<std::string>{"foo_foo"});
    EXPECT_EQ(desktopIdCandidates("/user.slice/snap.my\\x2dsnap.editor-9.scope"),
              std::vector<std::string>{"my-snap_editor"});
    EXPECT_TRUE(desktopIdCandidates("/user.slice/snap.foo-1a2b.scope").empty());
    EXPECT_EQ(desktopIdCandidates("/user.slice/user@1000.service/app.slice/app-org.kde.dolphin@a1b2c3.service"),
              (std::vector<std::string>{"org.kde.dolphin"}));
    EXPECT_EQ(desktopIdCandidates("/user.slice/user@1000.service/app.slice/app-kde-org.kde.konsole@9f.service"),
              (std::vector<std::string>{"kde-org.kde.konsole", "org.kde.konsole"}));
    EXPECT_EQ(desktopIdCandidates("/app.slice/app-firefox.service"), std::vector<std::string>{"firefox"});
    EXPECT_TRUE(desktopIdCandidates("/app.slice/app-@x.service").empty());
    EXPECT_TRUE(desktopIdCandidates("/system.slice/postgresql.service").empty());
    EXPECT_TRUE(desktopIdCandidates("").empty());
}

TEST(OpenApplicationsTest, BundlesAndDesktopScopesOfTheUser) {
    test::TempFolder folder;
    std::string entry = test::writeTextEditorEntry(folder);
    DesktopApplications applications(foldersIn(folder));
    ProcessTable recorded(std::string(VANTRY_TEST_DATA_DIR) + "/processes/proc-basic");
    EXPECT_EQ(OpenApplications::regularBundlePaths(recorded, applications, "", 1000), std::set<std::string>{entry});
    EXPECT_TRUE(OpenApplications::regularBundlePaths(recorded, applications, "", 4321).empty());

    std::string executable = test::makeAppShapedSleep(folder, "Foo");
    test::ChildProcess app({executable, "30"});
    ASSERT_TRUE(test::eventually([&] { return ProcessTable::system().readExecutablePath(app.pid()) == executable; }));
    auto running = OpenApplications::regularBundlePaths(ProcessTable::system(), applications, "");
    EXPECT_TRUE(running.contains(folder / "Foo.app"));
}

// A copy of a system program under the fixture, so its processes are ours alone.
std::string copyOf(const test::TempFolder& folder, const std::string& system, const std::string& relative) {
    const std::string copy = folder / relative;
    std::filesystem::create_directories(std::filesystem::path(copy).parent_path());
    std::filesystem::copy_file(system, copy, std::filesystem::copy_options::overwrite_existing);
    std::filesystem::permissions(copy, std::filesystem::perms::owner_all);
    return std::filesystem::canonical(copy).string();
}

// A kernel thread is never an app, told from its stat; a process whose stat
// cannot be read is judged by the rest.
TEST(OpenApplicationsTest, KernelThreadsAreLeftOutByTheirStat) {
    constexpr unsigned kKernelThread = 0x00200000;
    struct Case {
        const char* what;
        std::optional<unsigned> statFlags;  // none: no stat recorded
        bool listed;                        // among the running bundle paths
        bool identified;                    // among the running identifiers (they need a start)
    };
    const std::vector<Case> cases{
        {"a user process", 4194304, true, true},
        {"a kernel thread", 4194304 | kKernelThread, false, false},
        {"no stat to read", std::nullopt, true, false},
    };
    const std::string recorded = std::string(VANTRY_TEST_DATA_DIR) + "/processes/proc-basic/1400";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempFolder folder;
        const std::string entry = test::writeTextEditorEntry(folder);
        DesktopApplications applications(foldersIn(folder));
        const std::string proc = folder / "proc";
        std::filesystem::create_directories(proc + "/1400");
        for (const char* name : {"cgroup", "status"}) {
            std::filesystem::copy_file(recorded + "/" + name, proc + "/1400/" + name);
        }
        std::filesystem::create_symlink("/usr/bin/node", proc + "/1400/exe");
        if (c.statFlags) {
            folder.write("proc/1400/stat", "1400 (node) S 812 1400 1400 0 -1 " + std::to_string(*c.statFlags) +
                                               " 1200 0 321 0 4500 500 0 0 20 0 1 0 250000 10000000 500 0 0\n");
        }
        ProcessTable table(proc);
        EXPECT_EQ(OpenApplications::regularBundlePaths(table, applications, "", 1000).contains(entry), c.listed);
        EXPECT_EQ(OpenApplications::runningAppIdentifiers(table, applications, "", 1000).contains("org.gnome.texteditor"),
                  c.identified);
    }
}

TEST(OpenApplicationsTest, AnAppStartedOutsideAScopeRunsByItsExecutableButNoShellDoes) {
    test::TempFolder folder;
    const std::string napper = copyOf(folder, "/bin/sleep", "bin/napper");
    const std::string nap = folder.write("data/applications/org.example.Nap.desktop",
                                         "[Desktop Entry]\nType=Application\nName=Nap\nExec=napper %U\n");
    const std::string shell = folder.write("data/applications/org.example.Shell.desktop",
                                           "[Desktop Entry]\nType=Application\nName=Shell\nExec=sh -c \"napper 1\"\n");
    DesktopApplications applications(foldersIn(folder));
    const std::string searchPath = folder / "bin" + ":/usr/bin:/bin";
    EXPECT_FALSE(OpenApplications::regularBundlePaths(ProcessTable::system(), applications, searchPath).contains(nap));

    // Started from a terminal: no app scope of its own.
    test::ChildProcess app({napper, "30"});
    test::ChildProcess script({"/bin/sh", "-c", "sleep 30; :"});
    ASSERT_TRUE(test::awaitExec(app.pid(), napper));
    auto running = OpenApplications::regularBundlePaths(ProcessTable::system(), applications, searchPath);
    EXPECT_TRUE(running.contains(nap));
    EXPECT_FALSE(running.contains(shell)) << "a shell running is no app running";
}

// The running set the departure watch weighs against: identifiers, lowercased,
// each with the processes that run it; an app scope still names an app whose
// desktop entry is gone.
TEST(OpenApplicationsTest, RunningAppsAreKnownByTheirIdentifiersWithTheirProcesses) {
    test::TempFolder folder;
    DesktopApplications none(foldersIn(folder));
    ProcessTable recorded(std::string(VANTRY_TEST_DATA_DIR) + "/processes/proc-basic");
    auto scoped = OpenApplications::runningAppIdentifiers(recorded, none, "", 1000);
    ASSERT_TRUE(scoped.contains("org.gnome.texteditor")) << "the entry is not there; the scope still names it";
    EXPECT_TRUE(scoped.contains("gnome-org.gnome.texteditor"));
    ASSERT_EQ(scoped.at("org.gnome.texteditor").size(), 1u);
    EXPECT_EQ(scoped.at("org.gnome.texteditor")[0].pid, 1400);
    EXPECT_EQ(scoped.at("org.gnome.texteditor")[0].startTime, readProcessStartTime(1400, recorded.root()));
    EXPECT_TRUE(OpenApplications::runningAppIdentifiers(recorded, none, "", 4321).empty()) << "another user's";

    const std::string foo = test::makeAppShapedSleep(folder, "Foo");
    folder.write("Foo.app/Contents/Info.plist",
                 "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                 "<key>CFBundleIdentifier</key><string>org.Example.Foo</string></dict></plist>\n");
    const std::string napper = copyOf(folder, "/bin/sleep", "bin/napper");
    folder.write("data/applications/org.example.Nap.desktop",
                 "[Desktop Entry]\nType=Application\nName=Nap\nExec=napper %U\n");
    DesktopApplications applications(foldersIn(folder));
    test::ChildProcess bundled({foo, "30"});
    test::ChildProcess nap({napper, "30"});
    ASSERT_TRUE(test::awaitExec(bundled.pid(), foo));
    ASSERT_TRUE(test::awaitExec(nap.pid(), napper));
    auto running = OpenApplications::runningAppIdentifiers(ProcessTable::system(), applications,
                                                           folder / "bin" + ":/usr/bin:/bin");
    ASSERT_TRUE(running.contains("org.example.foo"));
    EXPECT_EQ(running.at("org.example.foo"), std::vector<ProcessToken>{bundled.token()});
    ASSERT_TRUE(running.contains("org.example.nap"));
    EXPECT_EQ(running.at("org.example.nap"), std::vector<ProcessToken>{nap.token()});
}

// On the machine's own table: a process that is no app is in neither result
// though it is the user's, and an app's process counts only for its owner.
TEST(OpenApplicationsTest, OnTheLiveTableOnlyTheOwnersAppProcessesCount) {
    test::TempFolder folder;
    const std::string napper = copyOf(folder, "/bin/sleep", "bin/napper");
    const std::string dozer = copyOf(folder, "/bin/sleep", "bin/dozer");
    const std::string nap = folder.write("data/applications/org.example.Nap.desktop",
                                         "[Desktop Entry]\nType=Application\nName=Nap\nExec=napper %U\n");
    DesktopApplications applications(foldersIn(folder));
    const std::string searchPath = folder / "bin" + ":/usr/bin:/bin";
    test::ChildProcess app({napper, "30"});
    test::ChildProcess plain({dozer, "30"});
    ASSERT_TRUE(test::awaitExec(app.pid(), napper));
    ASSERT_TRUE(test::awaitExec(plain.pid(), dozer));

    const auto mine = OpenApplications::runningApps(ProcessTable::system(), applications, searchPath);
    EXPECT_TRUE(mine.bundlePaths.contains(nap));
    ASSERT_TRUE(mine.identifiers.contains("org.example.nap"));
    EXPECT_EQ(mine.identifiers.at("org.example.nap"), std::vector<ProcessToken>{app.token()});
    for (const auto& [id, tokens] : mine.identifiers) {
        for (const auto& token : tokens) EXPECT_NE(token.pid, plain.pid()) << "no app, yet listed as " << id;
    }

    const auto theirs =
        OpenApplications::runningApps(ProcessTable::system(), applications, searchPath, ::getuid() + 1);
    EXPECT_FALSE(theirs.bundlePaths.contains(nap));
    EXPECT_FALSE(theirs.identifiers.contains("org.example.nap"));
}

TEST(OpenApplicationsTest, RunningCopiesOfABundleOrADesktopEntryAreItsTopProcesses) {
    test::TempFolder folder;
    const std::string foo = test::makeAppShapedSleep(folder, "Foo");
    const std::string napsh = copyOf(folder, "/bin/dash", "bin/napsh");
    const std::string entry = folder.write("data/applications/org.example.Napsh.desktop",
                                           "[Desktop Entry]\nType=Application\nName=Napsh\nExec=" + napsh + "\n");
    DesktopApplications applications(foldersIn(folder));
    auto copies = [&](const std::string& app) {
        return OpenApplications::runningCopies(ProcessTable::system(), applications, "", app);
    };
    EXPECT_TRUE(copies(folder / "Foo.app").empty());
    EXPECT_TRUE(copies(entry).empty());

    test::ChildProcess first({foo, "30"});
    test::ChildProcess second({foo, "30"});
    // The app starts a helper of its own, which is no copy.
    test::ChildProcess app({napsh, "-c", "'" + napsh + "' -c 'sleep 30; :'; :"});
    ASSERT_TRUE(test::awaitExec(first.pid(), foo));
    ASSERT_TRUE(test::awaitExec(second.pid(), foo));
    ASSERT_TRUE(test::eventually([&] {
        for (pid_t child : test::childrenOf(app.pid()))
            if (ProcessTable::system().readExecutablePath(child) == napsh) return true;
        return false;
    }));

    auto bundle = copies(folder / "Foo.app");
    std::sort(bundle.begin(), bundle.end(), [](auto& a, auto& b) { return a.pid < b.pid; });
    auto expected = std::vector<ProcessToken>{first.token(), second.token()};
    std::sort(expected.begin(), expected.end(), [](auto& a, auto& b) { return a.pid < b.pid; });
    EXPECT_EQ(bundle, expected);
    // Spellings of the same bundle find the same copies, a link to its folder
    // among them; a bundle whose name only begins alike finds none.
    std::filesystem::create_directory_symlink(folder.path(), folder / "linked");
    for (const std::string& spelling : {folder / "Foo.app/", folder / "linked/Foo.app"}) {
        auto same = copies(spelling);
        std::sort(same.begin(), same.end(), [](auto& a, auto& b) { return a.pid < b.pid; });
        EXPECT_EQ(same, expected) << spelling;
    }
    EXPECT_TRUE(copies(folder / "Foo.ap").empty());

    const std::vector<ProcessToken> top{app.token()};
    EXPECT_EQ(copies(entry), top);
    EXPECT_EQ(copies("org.example.Napsh"), top);
    EXPECT_EQ(copies("org.example.Napsh.desktop"), top);
    EXPECT_TRUE(copies("org.example.Missing").empty());
    for (const auto& token : copies(entry)) EXPECT_TRUE(token.identified());
}

// What the live table says of a program, read as an app walk reads it: a
// kernel thread and a zombie have none at all, so their groups are never
// read; a process that made itself undumpable still runs one, which its own
// user may not read.
TEST(OpenApplicationsTest, OnTheLiveTableNoProgramIsToldFromAProgramNotShown) {
    const ProcessTable& table = ProcessTable::system();
    auto programOf = [&](pid_t pid) { return ProcessFolder(table, pid).program(); };

    const std::string sleeper = std::filesystem::canonical("/bin/sleep").string();
    test::ChildProcess running({sleeper, "30"});
    ASSERT_TRUE(test::awaitExec(running.pid(), sleeper));
    EXPECT_EQ(programOf(running.pid()).path, sleeper);
    EXPECT_FALSE(programOf(running.pid()).none);

    test::ChildProcess ended({"/bin/true"});
    ASSERT_TRUE(test::eventually([&] {
        auto record = table.readProcess(ended.pid());
        return record && record->ended;
    }));
    EXPECT_TRUE(programOf(ended.pid()).none) << "a zombie";

    for (pid_t pid : table.listAllPids()) {
        auto record = table.readProcess(pid);
        if (!record || !record->kernelThread) continue;
        EXPECT_TRUE(programOf(pid).none) << "kernel thread " << pid << " (" << record->comm << ")";
        break;
    }

    // Read by a reader without the right to trace it, as an app walk of the
    // user's own session is: root's right is dropped for the read.
    int ready[2], answer[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(answer), 0);
    constexpr uid_t kNobody = 65534;
    const uid_t reader = ::geteuid() == 0 ? kNobody : ::geteuid();
    const pid_t hidden = ::fork();
    ASSERT_GE(hidden, 0);
    if (hidden == 0) {
        if (::geteuid() == 0 && ::setresuid(kNobody, kNobody, kNobody) != 0) ::_exit(1);
        ::prctl(PR_SET_DUMPABLE, 0);
        ::close(ready[0]);
        (void)!::write(ready[1], "x", 1);
        ::pause();
        ::_exit(0);
    }
    char byte = 0;
    ::close(ready[1]);
    const bool hiddenReady = ::read(ready[0], &byte, 1) == 1;
    ::close(ready[0]);
    const pid_t looker = hiddenReady ? ::fork() : -1;
    if (looker == 0) {
        if (::geteuid() == 0 && ::setresuid(reader, reader, reader) != 0) ::_exit(1);
        const ProcessProgram program = ProcessFolder(table, hidden).program();
        const char said = program.none ? 'n' : program.path.empty() ? 'h' : 'p';
        (void)!::write(answer[1], &said, 1);
        ::_exit(0);
    }
    ::close(answer[1]);
    char said = 0;
    const bool answered = looker > 0 && ::read(answer[0], &said, 1) == 1;
    ::close(answer[0]);
    if (looker > 0) ::waitpid(looker, nullptr, 0);
    ::kill(hidden, SIGKILL);
    ::waitpid(hidden, nullptr, 0);
    ASSERT_TRUE(hiddenReady && answered) << "the undumpable process or its reader did not start";
    EXPECT_EQ(said, 'h') << "an undumpable program: there, but not shown (n: none, p: shown)";
}

}  // namespace
}  // namespace openApplicationsTest
}  // namespace vantry

#include "apps/services/AppsService.h"
#include "processes/OpenApplications.h"

#include "support/FileOpens.h"
#include "support/TestEnvironment.h"
#include "support/TextEditorEntry.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <vector>
#include <sstream>

namespace vantry {
namespace surveyProcessWalkTest {

namespace fs = std::filesystem;

// The recorded process table copied under `folder`, its processes the
// test's own user's, so every file an app walk may read is read.
std::string ownRecordedTable(const test::TempFolder& folder) {
    const std::string root = folder / "proc";
    fs::copy(std::string(VANTRY_TEST_DATA_DIR) + "/processes/proc-basic", root,
             fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    for (const auto& entry : fs::directory_iterator(root)) {
        const fs::path status = entry.path() / "status";
        if (!fs::exists(status)) continue;
        std::ifstream in(status);
        std::stringstream text;
        text << in.rdbuf();
        std::string contents = text.str();
        const auto uid = std::to_string(::getuid());
        if (auto at = contents.find("Uid:\t1000\t"); at != std::string::npos) contents.replace(at + 5, 4, uid);
        std::ofstream(status, std::ios::trunc) << contents;
    }
    return root;
}

// The files opened under the table's process folders (and the table's own
// folder, "."), counted by name as inotify saw them.
class TableOpens {
public:
    explicit TableOpens(const std::string& root) {
        watching_ = opens_.watch(root, ".");
        for (const auto& entry : fs::directory_iterator(root)) {
            if (!entry.is_directory()) continue;
            watching_ = opens_.watch(entry.path().string(), entry.path().filename().string()) && watching_;
        }
    }

    bool watching() const { return watching_; }

    // "<pid>/<file>" (or "." for the table's folder) to the opens since the last call.
    std::map<std::string, int> take() {
        std::map<std::string, int> kept;
        for (auto& [name, count] : opens_.take()) {
            const bool inProcessFolder = name.find('/') != std::string::npos && !name.starts_with("./");
            if (name == "." || inProcessFolder) kept[name] = count;
        }
        return kept;
    }

private:
    test::FileOpens opens_;
    bool watching_ = false;
};

TEST(SurveyProcessWalkTest, OneSurveyReadsEachProcessOnceAndGivesWhatTheTwoWalksGive) {
    test::TempFolder folder;
    // dpkg's database the survey reads owners from is the fixture's.
    test::ScopedSystemRoot root(folder.mkdir("root"));
    const std::string entry = test::writeTextEditorEntry(folder);
    const DesktopApplications::Folders folders = test::desktopFoldersIn(folder);
    const ProcessTable table(ownRecordedTable(folder));

    AppsServiceParts parts;
    parts.commands = systemCommandRunner();
    parts.places = AppPlaceRoots::literalOnly(folder.mkdir("home"));
    parts.desktopFolders = folders;
    auto survey = AppsService::installedAppsSurvey(parts, table);

    TableOpens opens(table.root());
    ASSERT_TRUE(opens.watching());
    const AppsSurvey surveyed = survey();
    const auto once = opens.take();
    EXPECT_EQ(once.at("."), 1) << "the table is listed once";
    for (const auto& [file, count] : once) EXPECT_EQ(count, 1) << file << " is read once per survey";
    // The status and stat are the dearest reads: only the app's process
    // (1400, in an app scope) has them read; a service, a process without a
    // program and one whose program is gone are told apart without them.
    for (const char* file : {"1400/stat", "1400/status", "1400/cgroup"}) {
        EXPECT_TRUE(once.contains(file)) << file << " was not read";
    }
    for (const char* pid : {"1", "1401", "1402", "812"}) {
        EXPECT_FALSE(once.contains(std::string(pid) + "/stat")) << pid << "'s stat was read";
        EXPECT_FALSE(once.contains(std::string(pid) + "/status")) << pid << "'s status was read";
    }

    // Each result is the one its own walk gives.
    const DesktopApplications applications(folders.withPackageExports());
    const std::string searchPath = DesktopAppSources::current().searchPath;
    EXPECT_EQ(surveyed.running, OpenApplications::runningAppIdentifiers(table, applications, searchPath));
    EXPECT_TRUE(surveyed.running.contains("org.gnome.texteditor"));
    const auto running = OpenApplications::regularBundlePaths(table, applications, searchPath);
    ASSERT_TRUE(running.contains(entry));
    const auto listed = std::ranges::find(surveyed.listed, entry, &InstalledApp::bundlePath);
    ASSERT_NE(listed, surveyed.listed.end());
    EXPECT_TRUE(listed->isRunning);
    for (const auto& app : surveyed.listed) EXPECT_EQ(app.isRunning, running.contains(app.bundlePath)) << app.bundlePath;

    // The two walks on their own read the table twice: what the survey saves.
    (void)opens.take();
    (void)OpenApplications::regularBundlePaths(table, applications, searchPath);
    (void)OpenApplications::runningAppIdentifiers(table, applications, searchPath);
    EXPECT_EQ(opens.take().at("1400/status"), 2);
}

// Which processes have their control group read: every one with a program,
// read or not, and none that has no program at all -- the kernel threads and
// zombies that are most of a machine's table. Each process here sits in the
// editor's app scope, so the group alone would make it the app.
TEST(SurveyProcessWalkTest, OnlyAProcessThatRunsAProgramHasItsGroupRead) {
    constexpr unsigned kKernelThread = 0x00200000;
    enum class Program { link, noLink, unreadable };
    struct Case {
        const char* what;
        Program program;
        char state;
        unsigned flags;
        bool groupRead;
        bool running;  // the editor counts as running for it
    };
    const std::vector<Case> cases{
        {"a program of its own", Program::link, 'S', 4194304, true, true},
        {"a kernel thread", Program::noLink, 'I', 4194304 | kKernelThread, false, false},
        {"a zombie", Program::noLink, 'Z', 4194304, false, false},
        // A link that cannot be read as one stands for an undumpable
        // program's, which the kernel will not name to its own user.
        {"a program that may not be read", Program::unreadable, 'S', 4194304, true, true},
    };
    const std::string uid = std::to_string(::getuid());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempFolder folder;
        const std::string entry = test::writeTextEditorEntry(folder);
        const DesktopApplications applications(test::desktopFoldersIn(folder));
        folder.write("proc/1500/cgroup",
                     "0::/user.slice/user-" + uid + ".slice/user@" + uid +
                         ".service/app.slice/app-gnome-org.gnome.TextEditor-4242.scope\n");
        folder.write("proc/1500/stat", std::string("1500 (editor) ") + c.state + " 1 1500 1500 0 -1 " +
                                           std::to_string(c.flags) +
                                           " 1200 0 321 0 4500 500 0 0 20 0 1 0 250000 10000000 500 0 0\n");
        folder.write("proc/1500/status", "Name:\teditor\nUid:\t" + uid + "\t" + uid + "\t" + uid + "\t" + uid + "\n");
        if (c.program == Program::link) fs::create_symlink("/usr/bin/gnome-text-editor", folder / "proc/1500/exe");
        if (c.program == Program::unreadable) folder.write("proc/1500/exe", "");
        const ProcessTable table(folder / "proc");

        TableOpens opens(table.root());
        ASSERT_TRUE(opens.watching());
        const auto running = OpenApplications::runningApps(table, applications, "");
        EXPECT_EQ(opens.take()["1500/cgroup"], c.groupRead ? 1 : 0) << "the survey's walk";
        EXPECT_EQ(running.bundlePaths.contains(entry), c.running);
        EXPECT_EQ(running.identifiers.contains("org.gnome.texteditor"), c.running);

        // The walk behind quitting an app keeps the same rule.
        const auto copies = OpenApplications::runningCopies(table, applications, "", entry);
        EXPECT_EQ(opens.take()["1500/cgroup"], c.groupRead ? 1 : 0) << "the copies' walk";
        EXPECT_EQ(copies.size(), c.running ? 1u : 0u);
    }
}

}  // namespace surveyProcessWalkTest
}  // namespace vantry

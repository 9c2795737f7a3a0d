#include "apps/AppRemoval.h"
#include "apps/UninstallFixtures.h"
#include "platform/Places.h"
#include "support/FakeCommandRunner.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <filesystem>
#include <fstream>

namespace vantry {
namespace appRemovalTest {
namespace {

namespace fs = std::filesystem;
using Kind = AppRemoval::BundleAttempt::Kind;

bool exists(const std::string& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0;
}

std::string writeFile(const std::string& path, std::size_t bytes) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path) << std::string(bytes, 'x');
    return path;
}

// Removals over the sandbox's own home with the machine's funnel, guard and
// sizes, so what goes lands in the sandbox's Trash; each test's files sit
// under names of its own and go at its end.
class AppRemovalTest : public ::testing::Test {
protected:
    AppRemovalTest() {
        tools = AppRemovalTools::standard(runner, [this](const std::string&, double) { return quits; });
        tag = "vantry-removal-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    }
    ~AppRemovalTest() override {
        for (const auto& path : made) fs::remove_all(path);
        for (const auto& entry : fs::directory_iterator(trashFiles(), fs::directory_options::skip_permission_denied)) {
            if (entry.path().filename().string().find(tag) != std::string::npos) fs::remove_all(entry.path());
        }
    }

    std::string home() const { return Places::current().home(); }
    static std::string trashFiles() {
        const std::string folder = Places::current().home() + "/.local/share/Trash/files";
        fs::create_directories(folder);
        return folder;
    }
    bool inTrash(const std::string& path) const {
        return exists(trashFiles() + "/" + fs::path(path).filename().string());
    }
    // A bundle of `bytes` in the home's application folder.
    InstalledApp bundle(std::size_t bytes = 4096) {
        const std::string path = home() + "/Applications/" + tag + ".app";
        writeFile(path + "/Contents/MacOS/tool", bytes);
        made.push_back(path);
        return test::installedApp(path, static_cast<std::int64_t>(bytes));
    }
    std::string file(const std::string& relative, std::size_t bytes = 1000, const std::string& suffix = "") {
        const std::string path = home() + "/" + relative + "/" + tag + suffix;
        made.push_back(path);
        return writeFile(path, bytes);
    }

    static inline std::atomic<int> counter = 0;
    std::shared_ptr<test::FakeCommandRunner> runner = std::make_shared<test::FakeCommandRunner>();
    AppRemovalTools tools;
    bool quits = true;
    std::string tag;
    std::vector<std::string> made;
};

TEST_F(AppRemovalTest, ABundleGoesToTheTrashWithItsMeasuredSize) {
    const auto app = bundle(8192);
    const auto attempt = AppRemoval::attemptBundle(app, tools);
    EXPECT_EQ(attempt.kind, Kind::gone);
    EXPECT_GE(attempt.bytes, 8192);
    EXPECT_FALSE(exists(app.bundlePath));
    EXPECT_TRUE(inTrash(app.bundlePath));

    // Already gone, nothing refused: gone with nothing freed.
    const auto again = AppRemoval::attemptBundle(app, tools);
    EXPECT_EQ(again.kind, Kind::gone);
    EXPECT_EQ(again.bytes, 0);
}

TEST_F(AppRemovalTest, AnAppThatWillNotQuitIsLeftWhole) {
    const auto app = bundle();
    quits = false;
    EXPECT_EQ(AppRemoval::attemptBundle(app, tools).kind, Kind::stillOpen);
    const auto related = file(".config");
    const auto outcome = AppRemoval::disposeAppFiles(app, {related}, false, tools);
    EXPECT_FALSE(outcome.removedBundle);
    EXPECT_EQ(outcome.problem, app.name + " is still open. Quit it and try again.");
    EXPECT_TRUE(exists(app.bundlePath));
    EXPECT_TRUE(exists(related)) << "the files of an app that stayed stay too";
}

TEST_F(AppRemovalTest, WhatTheGuardOrTheFunnelRefusesStays) {
    test::TempFolder elsewhere;
    const std::string outside = elsewhere.mkdir("Tiny.app");
    auto app = test::installedApp(outside);
    const auto attempt = AppRemoval::attemptBundle(app, tools);
    EXPECT_EQ(attempt.kind, Kind::blocked);
    ASSERT_EQ(attempt.refused.size(), 1u);
    EXPECT_EQ(attempt.reason, attempt.refused[0].reason());
    EXPECT_TRUE(exists(outside));
    EXPECT_EQ(AppRemoval::removeBundle(app, false, tools).problem, "This item isn't safe to remove");

    // Three chosen files: two in reach go, one outside stays; the Trash
    // folder itself never goes, whoever chose it.
    const auto first = file(".config", 1000);
    const auto second = file(".cache", 3000);
    const std::string stranger = elsewhere.write("notes.txt", "keep");
    const std::string trashFolder = trashFiles();
    const auto pass = AppRemoval::runFilePass({first, stranger, second, trashFolder}, tools);
    EXPECT_EQ(pass.removed, (std::vector<std::string>{first, second}));
    EXPECT_GE(pass.freedBytes, 4000);
    EXPECT_TRUE(inTrash(first));
    EXPECT_TRUE(exists(stranger));
    EXPECT_TRUE(exists(trashFolder));
    std::vector<std::string> refused;
    for (const auto& refusal : pass.refused) refused.push_back(refusal.path);
    std::vector<std::string> stayed = pass.stuck;
    stayed.insert(stayed.end(), refused.begin(), refused.end());
    EXPECT_NE(std::find(refused.begin(), refused.end(), stranger), refused.end());
    EXPECT_NE(std::find(stayed.begin(), stayed.end(), trashFolder), stayed.end());
}

// The home's folders are read at each removal: an app that made its folder
// after Vantry started still has it within reach.
TEST_F(AppRemovalTest, AFolderMadeAfterLaunchIsWithinReach) {
    const std::string folder = home() + "/." + tag;
    made.push_back(folder);
    const std::string data = writeFile(folder + "/state.db", 700);
    const auto pass = AppRemoval::runFilePass({folder}, tools);
    EXPECT_EQ(pass.removed, std::vector<std::string>{folder});
    EXPECT_TRUE(pass.refused.empty());
    EXPECT_FALSE(exists(data));
}

TEST_F(AppRemovalTest, DesktopApplicationsGoTheWayTheirOwnerPutThem) {
    // An AppImage takes its entry with it.
    const std::string image = file("Applications", 5000, ".AppImage");
    const std::string entry = file(".local/share/applications", 200, ".desktop");
    auto appImage = test::installedApp(entry);
    appImage.owner = AppOwner::appImage;
    appImage.contentPath = image;
    const auto step = AppRemoval::removeBundle(appImage, false, tools);
    EXPECT_TRUE(step.removed) << step.problem.value_or("");
    EXPECT_FALSE(exists(image));
    EXPECT_FALSE(exists(entry));

    // An entry no package owns: in the home it goes, outside it is held back.
    const std::string own = file(".local/share/applications", 150, "-own.desktop");
    auto unowned = test::installedApp(own);
    EXPECT_EQ(AppRemoval::attemptBundle(unowned, tools).kind, Kind::gone);
    EXPECT_TRUE(inTrash(own));
    auto system = test::installedApp("/usr/share/applications/" + tag + ".desktop");
    const auto held = AppRemoval::attemptBundle(system, tools);
    EXPECT_EQ(held.kind, Kind::blocked);
    EXPECT_EQ(held.reason, "It belongs to the system, and no package put it there, so Vantry leaves it where it is.");

    // A packaged app goes through its owner, and only the owner's word counts.
    auto packaged = test::installedApp("/usr/share/applications/" + tag + ".desktop");
    packaged.owner = AppOwner::snap;
    packaged.package = "tiny";
    OwnerRemoval::Tools owners;
    owners.snap = "/usr/bin/snap";
    tools.owners = owners;
    runner->answer("/usr/bin/snap", {"remove", "tiny"}, {"", "", 0});
    runner->answer("/usr/bin/snap", {"list", "tiny"}, {"tiny 1.0", "", 0});
    EXPECT_EQ(AppRemoval::removeBundle(packaged, false, tools).problem, "snap finished, but it still lists tiny as installed.");
    runner->answer("/usr/bin/snap", {"list", "tiny"}, {"", "error: no matching snaps installed", 1});
    EXPECT_TRUE(AppRemoval::removeBundle(packaged, false, tools).removed);
    EXPECT_EQ(AppRemoval::doneText(packaged, 2, false, false), "Uninstalled · 2 related files");
}

TEST_F(AppRemovalTest, ABatchAppWithItsLeftoversPermanentlyOrToTheTrash) {
    const auto app = bundle(4096);
    const auto cache = file(".cache", 2000);
    const auto settings = file(".config", 1000);
    const auto outcome = AppRemoval::disposeAppFiles(app, {cache, settings}, true, tools);
    EXPECT_TRUE(outcome.removedBundle);
    EXPECT_EQ(outcome.removedFiles, 2);
    EXPECT_GE(outcome.freedBytes, 4096 + 3000);
    EXPECT_EQ(outcome.auditDetail(), "2 related files");
    EXPECT_FALSE(exists(app.bundlePath));
    EXPECT_FALSE(inTrash(app.bundlePath)) << "deleted for good";
    EXPECT_FALSE(inTrash(cache));

    // A bundle already gone is gone in a batch too.
    EXPECT_TRUE(AppRemoval::removeBundle(app, false, tools).removed);

    const auto left = file(".local/share", 500);
    test::TempFolder elsewhere;
    const std::string stranger = elsewhere.write("x", "keep");
    const auto leftovers = AppRemoval::disposeLeftoverFiles({left, stranger}, false, tools);
    EXPECT_TRUE(leftovers.removedBundle);
    EXPECT_EQ(leftovers.removedFiles, 1);
    EXPECT_TRUE(inTrash(left));
    EXPECT_EQ(leftovers.refused, std::vector<std::string>{stranger});
    EXPECT_EQ(leftovers.auditDetail(), "1 related file · 1 path refused by the safety guard: " + stranger);
}

TEST(AppRemovalWordsTest, WorkingAndDoneTexts) {
    const auto still = test::installedApp("/Applications/A.app");
    const auto running = test::installedApp("/Applications/A.app", 1, true);
    const auto cask = test::installedApp("/Applications/A.app", 1, false, "a");
    struct Case {
        std::string text;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {AppRemoval::workingText(still, 0, true), "Nothing left to move…"},
        {AppRemoval::workingText(still, 1, true), "Moving 1 related file…"},
        {AppRemoval::workingText(running, 0, false), "Quitting the app…"},
        {AppRemoval::workingText(running, 3, false), "Quitting, then removing 3 related files…"},
        {AppRemoval::workingText(still, 0, false), "Removing the app…"},
        {AppRemoval::workingText(still, 1, false), "Removing the app and 1 related file…"},
        {AppRemoval::doneText(still, 0, false, true), "Nothing was left"},
        {AppRemoval::doneText(still, 2, true, true), "Deleted · 2 related files"},
        {AppRemoval::doneText(still, 0, false, false), "Moved to the Trash"},
        {AppRemoval::doneText(cask, 2, false, false), "Uninstalled with Homebrew · 2 related files"},
        {AppRemoval::doneText(cask, 1, true, false), "Uninstalled with Homebrew · 1 related file"},
    };
    for (const auto& test : cases) EXPECT_EQ(test.text, test.expected);
}

}  // namespace
}  // namespace appRemovalTest
}  // namespace vantry

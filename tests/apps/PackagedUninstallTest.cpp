// A real Debian package uninstalled with a settings folder of its own: the
// package leaves through apt-get (confirmed by dpkg-query), the folder goes
// to the sandbox's real freedesktop Trash, and everything said of the run is
// worded from how each of them was read back. Root only: it installs the
// package with dpkg.
#include "apps/AppRemoval.h"
#include "apps/UninstallFixtures.h"
#include "apps/UninstallRun.h"
#include "apps/UninstallReviewWording.h"
#include "platform/Places.h"
#include "support/PackageSystemTurn.h"
#include "support/TestEnvironment.h"
#include "ui/ValueFormatting.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace vantry {
namespace packagedUninstallTest {
namespace {

namespace fs = std::filesystem;

bool exists(const std::string& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0;
}

std::int64_t blocksOf(const std::string& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 ? static_cast<std::int64_t>(status.st_blocks) * 512 : -1;
}

std::string installedState(const std::string& package) {
    return runCommand("/usr/bin/dpkg-query", {"-W", "-f", "${db:Status-Abbrev}", package}, 20.0).out;
}

class PackagedUninstallTest : public ::testing::Test {
protected:
    // Held from before the package goes in until after it is purged.
    test::PackageSystemTurn turn;

    void SetUp() override {
        if (::getuid() != 0) GTEST_SKIP() << "installing a package with dpkg needs root";
        for (const char* tool : {"/usr/bin/dpkg-deb", "/usr/bin/dpkg", "/usr/bin/apt-get", "/usr/bin/dpkg-query"})
            if (!exists(tool)) GTEST_SKIP() << tool << " is not installed";
        package = "vantry-fixture-" + std::to_string(::getpid());
        const std::string root = folder.mkdir("pkg");
        folder.write("pkg/DEBIAN/control", "Package: " + package +
                                               "\nVersion: 1.0\nArchitecture: all\nMaintainer: Vantry Tests "
                                               "<tests@example.invalid>\nDescription: a fixture app\n");
        entry = "/usr/share/applications/" + package + ".desktop";
        folder.write("pkg" + entry, "[Desktop Entry]\nType=Application\nName=Fixture\nExec=/bin/true\n");
        const ShellResult built = runCommand("/usr/bin/dpkg-deb", {"--build", root, folder / "fixture.deb"}, 60.0);
        ASSERT_TRUE(built.succeeded()) << built.err;
    }
    void TearDown() override {
        if (!package.empty() && installedState(package).starts_with("ii"))
            (void)runCommand("/usr/bin/dpkg", {"--purge", package}, 120.0);
        if (!settings.empty()) fs::remove_all(settings);
    }

    // The package installed, and a settings folder of 24 KB beside it.
    bool install() {
        const ShellResult installed = runCommand("/usr/bin/dpkg", {"-i", folder / "fixture.deb"}, 120.0);
        if (!installed.succeeded() || !installedState(package).starts_with("ii")) return false;
        settings = Places::current().home() + "/.config/" + package;
        fs::create_directories(settings);
        std::ofstream(settings + "/settings.ini") << std::string(24 * 1024, 's');
        return true;
    }
    AppRemovalTools tools() const {
        AppRemovalTools made = AppRemovalTools::standard(std::make_shared<SystemCommandRunner>(),
                                                         [](const std::string&, double) { return true; });
        OwnerRemoval::Tools owners;
        owners.dpkgQuery = "/usr/bin/dpkg-query";
        owners.aptGet = "/usr/bin/apt-get";
        // Already root: the administrator prompt runs its program as it is.
        owners.pkexec = "/usr/bin/env";
        made.owners = owners;
        return made;
    }
    InstalledApp app() const {
        // A stated size unlike any measure, so a stated size said as freed shows.
        InstalledApp made = test::installedApp(entry, 41 * 1024);
        made.owner = AppOwner::dpkg;
        made.package = package;
        return made;
    }
    // The read-backs: the package database and the Trash. The Trash entry
    // is taken away afterwards.
    void expectUninstalledWithSettingsInTheTrash() {
        const std::string home = Places::current().home();
        EXPECT_FALSE(installedState(package).starts_with("ii"));
        EXPECT_FALSE(exists(settings));
        const std::string trashed = home + "/.local/share/Trash/files/" + package;
        const std::string info = home + "/.local/share/Trash/info/" + package + ".trashinfo";
        EXPECT_TRUE(exists(trashed));
        EXPECT_TRUE(exists(info));
        fs::remove_all(trashed);
        fs::remove(info);
    }

    test::TempFolder folder;
    std::string package;
    std::string entry;
    std::string settings;
};

TEST_F(PackagedUninstallTest, TheRunSaysWhatTheSystemShowsAfterwards) {
    if (!install()) GTEST_SKIP() << "dpkg could not install the fixture";
    const InstalledApp fixture = app();
    const std::int64_t entryBytes = blocksOf(entry);
    const AppDisposalOutcome outcome = AppRemoval::disposeAppFiles(fixture, {settings}, false, tools());
    ASSERT_TRUE(outcome.removedBundle) << outcome.problem.value_or("");
    expectUninstalledWithSettingsInTheTrash();

    EXPECT_TRUE(outcome.leftThroughOwner);
    EXPECT_EQ(outcome.filesDeparted.trashedItems, 1);
    EXPECT_EQ(outcome.departed.goneBytes, entryBytes);  // the app's own file, read gone after apt-get
    EXPECT_GE(outcome.departed.trashedBytes, 24 * 1024);
    EXPECT_EQ(AppRemoval::doneText(fixture, outcome, false), "Uninstalled \u00b7 1 related file moved to the Trash");

    UninstallRun run;
    run.begin({fixture}, 0, 0, 0, DisposalPreference::trash);
    run.stages[fixture.id] = UninstallStage::done("done");
    run.freedBytes = outcome.freedBytes;
    run.recordApp(outcome.departed, outcome.leftThroughOwner, outcome.bundleInTrash);
    run.finish(std::nullopt);
    const std::string sentence = "Deleted " + formatByteCount(outcome.departed.goneBytes) + " for good \u00b7 moved " +
                                 formatByteCount(outcome.departed.trashedBytes) + " to the Trash";
    EXPECT_EQ(UninstallWording::resultSubtitle(run), sentence);
    EXPECT_EQ(UninstallWording::resultCaption(run), sentence + ". That space is freed when you empty the Trash.");
    const auto notes = UninstallWording::runNotes(run);
    ASSERT_FALSE(notes.empty());
    EXPECT_EQ(notes.back().text, "1 app uninstalled");
}

TEST_F(PackagedUninstallTest, TheProfilesReceiptSaysWhatTheSystemShowsAfterwards) {
    if (!install()) GTEST_SKIP() << "dpkg could not install the fixture";
    const InstalledApp fixture = app();
    const std::int64_t entryBytes = blocksOf(entry);
    // The profile's steps: the app through its owner, then the chosen files.
    const auto attempt = AppRemoval::attemptBundle(fixture, tools());
    ASSERT_EQ(attempt.kind, AppRemoval::BundleAttempt::Kind::gone) << attempt.reason;
    const auto pass = AppRemoval::runFilePass({settings}, tools());
    expectUninstalledWithSettingsInTheTrash();

    EXPECT_TRUE(attempt.leftThroughOwner);
    DepartureSums departed = attempt.departed;
    departed += pass.departed;
    EXPECT_EQ(departed.goneBytes, entryBytes);
    EXPECT_EQ(departed.trashedItems, 1);
    EXPECT_EQ(DepartureWording::receipt(departed),
              "Deleted " + formatByteCount(entryBytes) + " for good \u00b7 moved " + formatByteCount(departed.trashedBytes) +
                  " to the Trash. You can put it back in Files until you empty it.");
}

}  // namespace
}  // namespace packagedUninstallTest
}  // namespace vantry

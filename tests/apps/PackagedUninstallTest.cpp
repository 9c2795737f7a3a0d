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
#include "support/TestEnvironment.h"
#include "ui/ValueFormatting.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace vantry {
namespace {

namespace fs = std::filesystem;

bool exists(const std::string& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0;
}

std::string installedState(const std::string& package) {
    return runCommand("/usr/bin/dpkg-query", {"-W", "-f", "${db:Status-Abbrev}", package}, 20.0).out;
}

class PackagedUninstallTest : public ::testing::Test {
protected:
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
        const ShellResult installed = runCommand("/usr/bin/dpkg", {"-i", folder / "fixture.deb"}, 120.0);
        if (!installed.succeeded()) GTEST_SKIP() << "dpkg could not install the fixture: " << installed.err;
        ASSERT_EQ(installedState(package).substr(0, 2), "ii");
    }
    void TearDown() override {
        if (!package.empty() && installedState(package).starts_with("ii"))
            (void)runCommand("/usr/bin/dpkg", {"--purge", package}, 120.0);
        if (!settings.empty()) fs::remove_all(settings);
    }

    test::TempFolder folder;
    std::string package;
    std::string entry;
    std::string settings;
};

TEST_F(PackagedUninstallTest, TheRunAndTheReceiptSayWhatTheSystemShowsAfterwards) {
    const std::string home = Places::current().home();
    settings = home + "/.config/" + package;
    fs::create_directories(settings);
    std::ofstream(settings + "/settings.ini") << std::string(24 * 1024, 's');

    InstalledApp app = test::installedApp(entry, 4096);
    app.owner = AppOwner::dpkg;
    app.package = package;
    AppRemovalTools tools = AppRemovalTools::standard(std::make_shared<SystemCommandRunner>(),
                                                      [](const std::string&, double) { return true; });
    OwnerRemoval::Tools owners;
    owners.dpkgQuery = "/usr/bin/dpkg-query";
    owners.aptGet = "/usr/bin/apt-get";
    // Already root: the administrator prompt runs its program as it is.
    owners.pkexec = "/usr/bin/env";
    tools.owners = owners;

    const AppDisposalOutcome outcome = AppRemoval::disposeAppFiles(app, {settings}, false, tools);
    ASSERT_TRUE(outcome.removedBundle) << outcome.problem.value_or("");

    // The read-backs: the package database, the Trash.
    EXPECT_FALSE(installedState(package).starts_with("ii"));
    EXPECT_FALSE(exists(settings));
    const std::string trashed = home + "/.local/share/Trash/files/" + package;
    EXPECT_TRUE(exists(trashed));
    EXPECT_TRUE(exists(home + "/.local/share/Trash/info/" + package + ".trashinfo"));
    fs::remove_all(trashed);
    fs::remove(home + "/.local/share/Trash/info/" + package + ".trashinfo");

    // What is said of it.
    EXPECT_TRUE(outcome.leftThroughOwner);
    EXPECT_EQ(outcome.filesDeparted.trashedItems, 1);
    EXPECT_EQ(outcome.departed.goneBytes, 4096);  // the app's own, through apt-get
    EXPECT_GE(outcome.departed.trashedBytes, 24 * 1024);
    EXPECT_EQ(AppRemoval::doneText(app, outcome, false), "Uninstalled \u00b7 1 related file moved to the Trash");

    UninstallRun run;
    run.begin({app}, 0, 0, 0, DisposalPreference::trash);
    run.stages[app.id] = UninstallStage::done("done");
    run.freedBytes = outcome.freedBytes;
    run.recordApp(outcome.departed, outcome.leftThroughOwner, outcome.bundleInTrash);
    run.finish(std::nullopt);
    const std::string sentence = "Deleted " + formatByteCount(outcome.departed.goneBytes) + " for good \u00b7 moved " +
                                 formatByteCount(outcome.departed.trashedBytes) + " to the Trash";
    EXPECT_EQ(UninstallWording::resultSubtitle(run), sentence);
    EXPECT_EQ(UninstallWording::resultCaption(run),
              sentence + ". That space is freed when you empty the Trash.");
    const auto notes = UninstallWording::runNotes(run);
    ASSERT_FALSE(notes.empty());
    EXPECT_EQ(notes.back().text, "1 app uninstalled");
    // The profile's receipt, from the same records.
    EXPECT_EQ(DepartureWording::receipt(outcome.departed),
              sentence + ". You can put it back in Files until you empty it.");
}

}  // namespace
}  // namespace vantry

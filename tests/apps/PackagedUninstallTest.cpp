// A real Debian package uninstalled with a settings folder of its own: the
// package leaves through apt-get (confirmed by dpkg-query), the folder goes
// to the test's real freedesktop Trash, and everything said of the run is
// worded from how each of them was read back. The package comes and goes in
// a package system of the sandbox's own (root only), so the machine's
// database, its locks and its files are never touched.
#include "apps/AppRemoval.h"
#include "apps/UninstallFixtures.h"
#include "apps/UninstallRun.h"
#include "apps/UninstallReviewWording.h"
#include "platform/Places.h"
#include "support/FixturePrefix.h"
#include "support/MountSandbox.h"
#include "support/PrivatePackageSystem.h"
#include "support/TestEnvironment.h"
#include "ui/ValueFormatting.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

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

// The fixture as it stands in the sandbox: its package installed, with one
// desktop entry, and a settings folder of 24 kB in the home.
struct Installed {
    std::string package;
    std::string entry;
    std::string settings;
};

// Inside the sandbox: the package system layered, the fixture installed.
Installed installFixture(const std::string& scratch) {
    test::requirePrograms({"/usr/bin/dpkg-deb", "/usr/bin/dpkg", "/usr/bin/apt-get", "/usr/bin/dpkg-query"});
    test::layerPackageSystem(scratch);
    Installed made;
    made.package = test::fixtureName("uninstall");
    made.entry = "/usr/share/applications/" + made.package + ".desktop";
    std::string error;
    const std::string deb = test::buildPackage(
        {made.package, {{made.entry, "[Desktop Entry]\nType=Application\nName=Fixture\nExec=/bin/true\n"}}, {}}, scratch,
        error);
    if (deb.empty()) throw test::SandboxSkip{"dpkg-deb could not build the fixture: " + error};
    test::installPackage(deb);
    if (!installedState(made.package).starts_with("ii")) throw std::runtime_error("dpkg does not read the fixture back as installed");
    made.settings = Places::current().home() + "/.config/" + made.package;
    fs::create_directories(made.settings);
    std::ofstream(made.settings + "/settings.ini") << std::string(24 * 1024, 's');
    return made;
}

AppRemovalTools tools() {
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

InstalledApp app(const Installed& fixture) {
    // A stated size unlike any measure, so a stated size said as freed shows.
    InstalledApp made = test::installedApp(fixture.entry, 41 * 1024);
    made.owner = AppOwner::dpkg;
    made.package = fixture.package;
    return made;
}

// The read-backs: the package database and the Trash. What the test put in
// the home is taken away afterwards.
void checkUninstalledWithSettingsInTheTrash(const Installed& fixture, test::SandboxChecks& check) {
    const std::string home = Places::current().home();
    check(!installedState(fixture.package).starts_with("ii"), "dpkg reads the package back as gone");
    check(!exists(fixture.settings), "the settings folder left its place");
    const std::string trashed = home + "/.local/share/Trash/files/" + fixture.package;
    const std::string info = home + "/.local/share/Trash/info/" + fixture.package + ".trashinfo";
    check(exists(trashed), "the settings folder is in the Trash");
    check(exists(info), "with its Trash record");
    std::error_code ignored;
    fs::remove_all(trashed, ignored);
    fs::remove(info, ignored);
    fs::remove_all(fixture.settings, ignored);
}

std::string theRunSaysWhatTheSystemShows(const Installed& installed) {
    test::SandboxChecks check;
    const InstalledApp fixture = app(installed);
    const std::int64_t entryBytes = blocksOf(installed.entry);
    const AppDisposalOutcome outcome = AppRemoval::disposeAppFiles(fixture, {installed.settings}, false, tools());
    check(outcome.removedBundle, "removed: " + outcome.problem.value_or(""));
    checkUninstalledWithSettingsInTheTrash(installed, check);
    if (!outcome.removedBundle) return check.failures();

    check(outcome.leftThroughOwner, "it left through its owner");
    check(outcome.filesDeparted.trashedItems == 1, "one item went to the Trash");
    // The app's own file, read gone after apt-get.
    check(outcome.departed.goneBytes == entryBytes,
          "deleted for good: " + std::to_string(outcome.departed.goneBytes) + " of " + std::to_string(entryBytes));
    check(outcome.departed.trashedBytes >= 24 * 1024, "moved to the Trash: " + std::to_string(outcome.departed.trashedBytes));
    const std::string done = AppRemoval::doneText(fixture, outcome, false);
    check(done == "Uninstalled \u00b7 1 related file moved to the Trash", "the row says " + done);

    UninstallRun run;
    run.begin({fixture}, 0, 0, 0, DisposalPreference::trash);
    run.stages[fixture.id] = UninstallStage::done("done");
    run.freedBytes = outcome.freedBytes;
    run.recordApp(outcome.departed, outcome.leftThroughOwner, outcome.bundleInTrash);
    run.finish(std::nullopt);
    const std::string freed = formatByteCount(outcome.departed.goneBytes) + " freed";
    const std::string trashed = formatByteCount(outcome.departed.trashedBytes) + " moved to the Trash";
    const std::string subtitle = UninstallWording::resultSubtitle(run);
    check(subtitle == freed + " \u00b7 " + trashed, "the subtitle says " + subtitle);
    const std::string caption = UninstallWording::resultCaption(run);
    check(caption == freed + " and " + trashed + ". That space is freed when you empty the Trash.",
          "the caption says " + caption);
    const auto notes = UninstallWording::runNotes(run);
    check(!notes.empty() && notes.back().text == "1 app uninstalled", "the last note counts one app uninstalled");
    return check.failures();
}

std::string theProfilesReceiptSaysWhatTheSystemShows(const Installed& installed) {
    test::SandboxChecks check;
    const InstalledApp fixture = app(installed);
    const std::int64_t entryBytes = blocksOf(installed.entry);
    // The profile's steps: the app through its owner, then the chosen files.
    const auto attempt = AppRemoval::attemptBundle(fixture, tools());
    check(attempt.kind == AppRemoval::BundleAttempt::Kind::gone, "the app is gone: " + attempt.reason);
    const auto pass = AppRemoval::runFilePass({installed.settings}, tools());
    checkUninstalledWithSettingsInTheTrash(installed, check);

    check(attempt.leftThroughOwner, "it left through its owner");
    DepartureSums departed = attempt.departed;
    departed += pass.departed;
    check(departed.goneBytes == entryBytes,
          "deleted for good: " + std::to_string(departed.goneBytes) + " of " + std::to_string(entryBytes));
    check(departed.trashedItems == 1, "one item went to the Trash");
    const std::string receipt = DepartureWording::receipt(departed);
    check(receipt == "Deleted " + formatByteCount(entryBytes) + " for good \u00b7 moved " +
                         formatByteCount(departed.trashedBytes) + " to the Trash. You can put it back in Files until you empty it.",
          "the receipt says " + receipt);
    return check.failures();
}

TEST(PackagedUninstallTest, TheRunSaysWhatTheSystemShowsAfterwards) {
    test::TempFolder outside;
    const std::string scratch = outside.mkdir("sandbox");
    VANTRY_IN_PRIVATE_MOUNTS([&] { return theRunSaysWhatTheSystemShows(installFixture(scratch)); });
}

TEST(PackagedUninstallTest, TheProfilesReceiptSaysWhatTheSystemShowsAfterwards) {
    test::TempFolder outside;
    const std::string scratch = outside.mkdir("sandbox");
    VANTRY_IN_PRIVATE_MOUNTS([&] { return theProfilesReceiptSaysWhatTheSystemShows(installFixture(scratch)); });
}

}  // namespace
}  // namespace packagedUninstallTest
}  // namespace vantry

// An uninstall through the real dpkg and apt-get whose ending is decided by
// what dpkg reads back afterwards, in a sandbox whose package database and
// /usr/bin are its own: a package whose postrm kills dpkg and apt-get once
// dpkg has deleted its files, and an administrator prompt that prints an
// error, runs nothing and exits 0. What the result says is built here from
// dpkg-query's answer and the disk, never from the code that says it.
#include "apps/AppLedgerStore.h"
#include "apps/AppRemoval.h"
#include "apps/AppsServiceTestSupport.h"
#include "apps/OwnerRemoval.h"
#include "apps/UninstallFixtures.h"
#include "apps/UninstallReviewWording.h"
#include "apps/UninstallRun.h"
#include "model/AuditLog.h"
#include "support/FixturePrefix.h"
#include "support/MountSandbox.h"
#include "support/PrivatePackageSystem.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QThreadPool>

#include <sys/stat.h>

#include <map>

namespace vantry {
namespace uninstallReadBackSandboxTest {

bool exists(const std::string& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0;
}

// dpkg-query's own answer for the package: its status letters and words.
std::string statusOf(const std::string& package) {
    const ShellResult read = runCommand("/usr/bin/dpkg-query", {"-W", "-f", "${db:Status-Abbrev}|${Status}", package}, 30.0);
    return read.exit == 0 ? read.out : std::string();
}

// What dpkg's status word is in the words a person reads.
const std::map<std::string, std::string> kStatusWords = {
    {"half-installed", "half-installed"},
    {"half-configured", "half-configured"},
    {"unpacked", "unpacked but not configured"},
    {"installed", "installed"},
};

struct Fixture {
    std::string package;
    std::string tool;
    std::string entry;
};

Fixture installFixture(const std::string& scratch, const std::string& stem, const std::string& name,
                       std::vector<std::pair<std::string, std::string>> scripts) {
    test::requirePrograms({"/usr/bin/dpkg-deb", "/usr/bin/dpkg", "/usr/bin/apt-get", "/usr/bin/dpkg-query"});
    test::layerPackageSystem(scratch);
    const std::string package = test::fixtureName(stem);
    Fixture fixture{package, "/opt/" + package + "/tool", "/opt/" + package + "/" + package + ".desktop"};
    std::string error;
    const std::string deb = test::buildPackage(
        {package,
         {{fixture.tool, std::string(8'000, 't')},
          {fixture.entry, "[Desktop Entry]\nType=Application\nName=" + name + "\nExec=/bin/true\n"}},
         {},
         std::move(scripts)},
        scratch, error);
    if (deb.empty()) throw test::SandboxSkip{"dpkg-deb could not build the fixture: " + error};
    test::installPackage(deb);
    return fixture;
}

InstalledApp appOf(const Fixture& fixture, const std::string& name) {
    InstalledApp app = test::installedApp(fixture.entry, 41 * 1024);
    app.name = name;
    app.owner = AppOwner::dpkg;
    app.package = fixture.package;
    return app;
}

// The app uninstalled by the service's batch, as the result shows it.
struct Seen {
    UninstallStage row;
    std::string subtitle;
    std::string caption;
    std::vector<std::string> notes;
    bool stillListed = true;
};
Seen uninstallThroughTheService(const InstalledApp& app, test::SandboxChecks& check) {
    test::TempFolder inside;
    test::AppsServiceHarness harness{inside};
    test::removeForReal(harness, inside);
    harness.apps.setInstalled({app});
    harness.service().uninstallBatch({app}, {}, false, {}, {});
    check(harness.waitFor([&] { return !harness.apps.uninstallRun().isRunning; }), "the run ends");
    const UninstallRun& run = harness.apps.uninstallRun();
    Seen seen;
    seen.row = run.stages.at(app.id);
    seen.subtitle = UninstallWording::resultSubtitle(run);
    seen.caption = UninstallWording::resultCaption(run);
    for (const auto& note : UninstallWording::runNotes(run)) seen.notes.push_back(note.trailing.value_or(""));
    const auto& listed = harness.apps.installed();
    seen.stillListed = std::any_of(listed.begin(), listed.end(), [&](const InstalledApp& each) { return each.id == app.id; });
    harness.release();
    QThreadPool::globalInstance()->waitForDone();
    return seen;
}

// The postrm ends dpkg, and apt-get above it, with SIGKILL once dpkg has
// deleted the package's files: dpkg is its parent, apt-get dpkg's.
constexpr const char* kKillingPostrm =
    "#!/bin/sh\n"
    "if [ \"$1\" = remove ]; then\n"
    "  dpkg=$PPID\n"
    "  apt=$(sed -n 's/^PPid:[[:space:]]*//p' /proc/$dpkg/status)\n"
    "  kill -KILL \"$apt\" \"$dpkg\"\n"
    "fi\n"
    "exit 0\n";

TEST(UninstallReadBackSandboxTest, ARemovalKilledAfterDpkgDeletedTheFilesIsSaidAsPartlyRemoved) {
    test::TempFolder temp;
    const std::string scratch = temp.mkdir("sandbox");
    VANTRY_IN_PRIVATE_MOUNTS([&] {
        const std::string name = "Tsix Halfway";
        const Fixture fixture = installFixture(scratch, "tsix-halfway", name, {{"postrm", kKillingPostrm}});
        test::writeScript("/usr/bin/pkexec", "exec \"$@\"");
        test::SandboxChecks check;
        const InstalledApp app = appOf(fixture, name);
        const Seen seen = uninstallThroughTheService(app, check);

        // What dpkg and the disk say now, read here.
        const std::string status = statusOf(fixture.package);
        const std::string word = status.substr(status.rfind(' ') + 1);
        const bool filesGone = !exists(fixture.tool) && !exists(fixture.entry);
        check(!status.empty() && kStatusWords.contains(word), "dpkg still knows the package: " + status);
        if (!kStatusWords.contains(word)) return check.failures();
        check(word != "installed" || !filesGone, "dpkg took something: " + status);
        const std::string expected = "apt-get was stopped, and " + name + " was only partly removed: " +
                                     (filesGone ? "its files are gone, and " : "") + "dpkg now lists it as " +
                                     kStatusWords.at(word) + ".";
        check(seen.row.kind == UninstallStage::Kind::failed, "the app is not counted as uninstalled");
        check(seen.row.text == expected, "the row says: " + seen.row.text + " (dpkg: " + status + ")");
        check(seen.subtitle != "Nothing was removed", "the subtitle says: " + seen.subtitle);
        check(seen.caption == name + " was only partly removed.", "the caption says: " + seen.caption);
        for (const auto& note : seen.notes) check(note != "It's still installed", "a note says it's still installed");
        check(std::find(seen.notes.begin(), seen.notes.end(), "It's partly removed") != seen.notes.end(),
              "a note says it's partly removed");
        // Its entry went with its files: it is no longer listed as an app.
        check(seen.stillListed == exists(fixture.entry), "listed as installed only while its entry is there");
        return check.failures();
    });
}

TEST(UninstallReadBackSandboxTest, APromptThatPrintsAnErrorAndExitsZeroNeverNamesAptGet) {
    test::TempFolder temp;
    const std::string scratch = temp.mkdir("sandbox");
    VANTRY_IN_PRIVATE_MOUNTS([&] {
        const std::string name = "Tsix Prompt";
        const Fixture fixture = installFixture(scratch, "tsix-prompt", name, {});
        // The stand-in complains, runs nothing behind it and exits 0.
        test::writeScript("/usr/bin/pkexec", "echo 'Error executing command as another user: Not authorized' >&2\nexit 0");
        test::SandboxChecks check;
        const InstalledApp app = appOf(fixture, name);
        const Seen seen = uninstallThroughTheService(app, check);
        const std::string status = statusOf(fixture.package);
        check(status.starts_with("ii"), "dpkg lists it as installed, as before: " + status);
        check(exists(fixture.tool) && exists(fixture.entry), "its files are still there");
        check(seen.row.text == "The administrator prompt failed before anything ran, so nothing was removed.",
              "the row says: " + seen.row.text);
        check(seen.row.text.find("apt-get") == std::string::npos, "apt-get, which never ran, is not named");
        check(seen.subtitle == "Nothing was removed", "the subtitle says: " + seen.subtitle);
        check(seen.stillListed, "it is still listed");
        return check.failures();
    });
}

// A package held with apt-mark, uninstalled: dpkg's selection reads "hold",
// so the hold is named with how to release it, and apt-get is never asked
// behind the prompt (it would only refuse: held packages are not changed
// without --allow-change-held-packages).
TEST(UninstallReadBackSandboxTest, AHeldPackageIsNamedWithItsHoldAndHowToReleaseIt) {
    test::TempFolder temp;
    const std::string scratch = temp.mkdir("sandbox");
    VANTRY_IN_PRIVATE_MOUNTS([&] {
        const std::string name = "Teight Fixture";
        const Fixture fixture = installFixture(scratch, "teight-held", name, {});
        test::requirePrograms({"/usr/bin/apt-mark"});
        const ShellResult held = runCommand("/usr/bin/apt-mark", {"hold", fixture.package}, 30.0);
        test::SandboxChecks check;
        check(held.succeeded(), "apt-mark holds it: " + held.err);
        // The prompt's stand-in notes every run it is asked for.
        const std::string asked = scratch + "/prompt-asked";
        test::writeScript("/usr/bin/pkexec", "echo \"$*\" >> '" + asked + "'\nexec \"$@\"");
        const InstalledApp app = appOf(fixture, name);
        const Seen seen = uninstallThroughTheService(app, check);

        // dpkg's own word for it, read here: held, and installed as before.
        const std::string status = statusOf(fixture.package);
        check(status.starts_with("hi"), "dpkg lists it held and installed: " + status);
        check(exists(fixture.tool) && exists(fixture.entry), "its files are still there");
        const std::string expected = name + " is held (apt-mark hold), so apt-get won't remove it; \u201Csudo apt-mark "
                                            "unhold " + fixture.package + "\u201D releases the hold.";
        check(seen.row.kind == UninstallStage::Kind::failed, "the app is not counted as uninstalled");
        check(seen.row.text == expected, "the row says: " + seen.row.text);
        check(seen.subtitle == "Nothing was removed", "the subtitle says: " + seen.subtitle);
        check(seen.stillListed, "it is still listed");
        check(!exists(asked), "the administrator prompt was never asked for");
        return check.failures();
    });
}

}  // namespace uninstallReadBackSandboxTest
}  // namespace vantry

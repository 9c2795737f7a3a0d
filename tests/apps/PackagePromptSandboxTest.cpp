// Real Debian packages removed through the real OwnerRemoval path, in a
// sandbox whose package database, /etc, /opt and /usr are layers of its
// own: stand-ins for the administrator prompt answer as pkexec does, and a
// package with a conffile goes the way apt-get takes it. The machine's own
// package database and files are never touched.
#include "apps/AppRemoval.h"
#include "apps/DebianPackageState.h"
#include "apps/OwnerRemoval.h"
#include "apps/UninstallFixtures.h"
#include "apps/UninstallReviewWording.h"
#include "apps/UninstallRun.h"
#include "removal/DepartureSums.h"
#include "support/FixturePrefix.h"
#include "support/MountSandbox.h"
#include "support/PrivatePackageSystem.h"
#include "support/TestEnvironment.h"
#include "ui/ValueFormatting.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace vantry {
namespace packagePromptSandboxTest {

std::int64_t blocksOf(const std::string& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 ? static_cast<std::int64_t>(status.st_blocks) * 512 : 0;
}

bool exists(const std::string& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0;
}

// Inside the sandbox: the package system layered, the fixture built and
// installed. Throws SandboxSkip where the sandbox cannot have a package
// system of its own; an install refused there is the test's failure.
void installFixture(const std::string& scratch, const test::FixturePackage& package) {
    test::requirePrograms({"/usr/bin/dpkg-deb", "/usr/bin/dpkg", "/usr/bin/apt-get", "/usr/bin/dpkg-query"});
    test::layerPackageSystem(scratch);
    std::string error;
    const std::string deb = test::buildPackage(package, scratch, error);
    if (deb.empty()) throw test::SandboxSkip{"dpkg-deb could not build the fixture: " + error};
    test::installPackage(deb);
}

std::string stateOf(const std::string& package) {
    SystemCommandRunner runner;
    const auto reading = readDebianPackage(runner, "/usr/bin/dpkg-query", package);
    if (!reading) return "unread";
    switch (reading->state) {
        case DebianPackageState::installed: return "installed";
        case DebianPackageState::unfinished: return "unfinished";
        case DebianPackageState::configFiles: return "rc";
        case DebianPackageState::notInstalled: return "not installed";
    }
    return "?";
}

TEST(PackagePromptSandboxTest, TheAdministratorPromptsAnswersAreToldApartAndNothingIsRemoved) {
    test::TempFolder temp;
    const std::string scratch = temp.mkdir("sandbox");
    const std::string package = test::fixtureName("prompt");
    VANTRY_IN_PRIVATE_MOUNTS([&] {
        installFixture(scratch, {package, {{"/opt/" + package + "/tool", std::string(8'000, 't')}}, {}});
        test::SandboxChecks check;
        struct Row {
            const char* name;
            std::string pkexec;  // the stand-in's body
            Refusal refusal;
        };
        const std::vector<Row> rows = {
            {"dismissed", "exit 126", Refusal::dismissed},
            {"no authority",
             "echo 'Error getting authority: Error initializing authority: Could not connect: No such file or "
             "directory' >&2\nexit 127",
             Refusal::noWayToAsk},
            {"no agent", "echo 'Error executing command as another user: No authentication agent found.' >&2\nexit 127",
             Refusal::noWayToAsk},
            {"not authorized", "echo 'Error executing command as another user: Not authorized' >&2\nexit 127",
             Refusal::notPermitted},
            {"127 said nothing", "exit 127", Refusal::notPermitted},
        };
        for (const auto& row : rows) {
            const std::string name = row.name;
            test::writeScript("/usr/bin/pkexec", row.pkexec);
            SystemCommandRunner runner;
            const auto tools = OwnerRemoval::Tools::locate(runner);
            check(tools.pkexec == "/usr/bin/pkexec", name + ": the stand-in is where pkexec is looked for");
            const auto outcome = OwnerRemoval::removeDebianPackage(runner, tools, package, "Fixture");
            check(outcome.kind == OwnerRemoval::Outcome::Kind::stopped, name + ": stopped at the prompt");
            check(outcome.said.kind == OutcomeKind::refused && outcome.said.refusal == row.refusal,
                  name + ": refused as " + std::string(outcomeKindName(outcome.said)));
            check(outcome.sentence() == outcomeSentence(Outcome::refusedBy(row.refusal), OwnerRemoval::kRemoveAct),
                  name + ": said " + outcome.sentence());
            check(stateOf(package) == "installed", name + ": the package is still installed");
            check(exists("/opt/" + package + "/tool"), name + ": its files are still there");
        }
        return check.failures();
    });
}

TEST(PackagePromptSandboxTest, APackageWithAConffileIsLeftRcAndOnlyWhatLeftTheDiskIsCounted) {
    test::TempFolder temp;
    const std::string scratch = temp.mkdir("sandbox");
    const std::string package = test::fixtureName("conffile");
    const std::string folder = "/opt/" + package;
    const std::string tool = folder + "/bin/tool";
    const std::string entry = folder + "/share/" + package + ".desktop";
    const std::string conffile = "/etc/" + package + "/" + package + ".conf";
    VANTRY_IN_PRIVATE_MOUNTS([&] {
        installFixture(scratch, {package,
                                 {{"/opt/" + package + "/bin/tool", std::string(20'000, 't')},
                                  {"/opt/" + package + "/share/" + package + ".desktop",
                                   "[Desktop Entry]\nType=Application\nName=Fixture\nExec=/bin/true\n"},
                                  {conffile, "setting=1\n"}},
                                 {conffile}});
        test::SandboxChecks check;
        // Already root: the prompt runs its program as it is.
        test::writeScript("/usr/bin/pkexec", "exec \"$@\"");
        auto tools = AppRemovalTools::standard(std::make_shared<SystemCommandRunner>(),
                                               [](const std::string&, double) { return true; });
        tools.owners = OwnerRemoval::Tools::locate(*tools.runner);
        InstalledApp app = test::installedApp(entry, 41 * 1024);  // the package's stated Installed-Size
        app.name = "Fixture";
        app.owner = AppOwner::dpkg;
        app.package = package;

        // Before: the review learns what the package system will keep.
        const auto kept = AppRemoval::keptByOwner(app, tools);
        check(kept && *kept == std::vector<std::string>{conffile}, "the conffile is read as kept by the owner");
        AppFootprint footprint;
        footprint.keptByOwner = kept.value_or(std::vector<std::string>{});
        const auto plan = UninstallReviewPlan::build({app}, {{app.id, footprint}}, {}, DisposalPreference::trash, false,
                                                     {}, {}, [](const std::string&) { return std::nullopt; });
        const std::string chip = UninstallWording::leftBehindText(0, 0, false, plan.apps.front().ownerKeeps);
        check(chip == "Settings kept by the package system", "the review says " + chip);

        // What will leave the disk: its files and the folders only it has.
        const std::int64_t leaving = blocksOf(tool) + blocksOf(entry) + blocksOf(folder + "/bin") +
                                     blocksOf(folder + "/share") + blocksOf(folder);
        const AppDisposalOutcome outcome = AppRemoval::disposeAppFiles(app, {}, false, tools);
        check(outcome.removedBundle, "removed: " + outcome.problem.value_or(""));
        check(outcome.leftThroughOwner, "through its owner");
        check(stateOf(package) == "rc", "dpkg reads it back as " + stateOf(package));
        check(exists(conffile), "the conffile stays");
        check(!exists(tool) && !exists(entry), "its files are gone");
        check(outcome.settingsKept, "the outcome says the package system keeps its settings");
        check(leaving > 0 && leaving != 41 * 1024, "the measure is the disk's, not the stated size");
        check(outcome.departed.goneBytes == leaving,
              "deleted for good: " + std::to_string(outcome.departed.goneBytes) + " of " + std::to_string(leaving));
        check(outcome.freedBytes == leaving, "freed: " + std::to_string(outcome.freedBytes));
        const std::string done = AppRemoval::doneText(app, outcome, false);
        check(done == "Uninstalled \u00b7 settings kept by the package system", "the row says " + done);

        UninstallRun run;
        run.begin({app}, 0, 0, 0, DisposalPreference::trash);
        run.stages[app.id] = UninstallStage::done(done);
        run.freedBytes = outcome.freedBytes;
        run.recordApp(outcome.departed, outcome.leftThroughOwner, outcome.bundleInTrash);
        run.finish(std::nullopt);
        const std::string subtitle = UninstallWording::resultSubtitle(run);
        check(subtitle == formatByteCount(leaving) + " freed", "the run says " + subtitle);
        return check.failures();
    });
}

}  // namespace packagePromptSandboxTest
}  // namespace vantry

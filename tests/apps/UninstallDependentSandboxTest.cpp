// An uninstall whose removal would take another package with it, through
// the real dpkg and apt-get in a sandbox whose package database and
// /usr/bin are its own: nothing is removed, the other package is named,
// and nothing is purged.
#include "apps/AppRemoval.h"
#include "apps/AppsServiceTestSupport.h"
#include "apps/DebianPackageState.h"
#include "apps/OwnerRemoval.h"
#include "apps/UninstallFixtures.h"
#include "apps/UninstallRun.h"
#include "support/FixturePrefix.h"
#include "support/MountSandbox.h"
#include "support/PrivatePackageSystem.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <sstream>

namespace vantry {
namespace uninstallDependentSandboxTest {
namespace {

std::optional<DebianPackageState> stateOf(const std::string& package) {
    SystemCommandRunner runner;
    const auto reading = readDebianPackage(runner, "/usr/bin/dpkg-query", package);
    if (!reading) return std::nullopt;
    return reading->state;
}

std::string built(const test::FixturePackage& package, const std::string& scratch) {
    std::string error;
    const std::string deb = test::buildPackage(package, scratch, error);
    if (deb.empty()) throw test::SandboxSkip{"dpkg-deb could not build " + package.name + ": " + error};
    return deb;
}

std::string readAll(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(UninstallDependentSandboxTest, ARemovalThatWouldTakeADependentPackageRemovesNothingNamesItAndNeverPurges) {
    test::TempFolder temp;
    const std::string scratch = temp.mkdir("sandbox");
    VANTRY_IN_PRIVATE_MOUNTS([&] {
        test::requirePrograms({"/usr/bin/dpkg-deb", "/usr/bin/dpkg", "/usr/bin/apt-get", "/usr/bin/dpkg-query"});
        test::layerPackageSystem(scratch);
        const std::string base = test::fixtureName("tsix-base");
        const std::string dependent = test::fixtureName("tsix-user");
        const std::string tool = "/opt/" + base + "/tool";
        const std::string entry = "/opt/" + base + "/" + base + ".desktop";
        const std::string conffile = "/etc/" + base + "/base.conf";
        const std::string dependentTool = "/opt/" + dependent + "/tool";
        test::installPackage(built({base,
                                    {{tool, std::string(8'000, 't')},
                                     {entry, "[Desktop Entry]\nType=Application\nName=Tsix Base\nExec=/bin/true\n"},
                                     {conffile, "setting=kept\n"}},
                                    {conffile},
                                    {},
                                    {}},
                                   scratch));
        test::installPackage(built({dependent, {{dependentTool, "u"}}, {}, {}, base}, scratch));
        // The administrator prompt runs what it is given and notes it.
        const std::string asked = scratch + "/asked";
        test::writeScript("/usr/bin/pkexec", "echo \"$@\" >> " + asked + "\nexec \"$@\"");

        test::SandboxChecks check;
        check(stateOf(dependent) == DebianPackageState::installed, "the dependent package was installed");

        InstalledApp app = test::installedApp(entry, 41 * 1024);
        app.name = "Tsix Base";
        app.owner = AppOwner::dpkg;
        app.package = base;
        auto tools = AppRemovalTools::standard(std::make_shared<SystemCommandRunner>(),
                                               [](const std::string&, double) { return true; });
        tools.owners = OwnerRemoval::Tools::locate(*tools.runner);
        const AppDisposalOutcome outcome = AppRemoval::disposeAppFiles(app, {}, false, tools);
        UninstallRun run;
        run.begin({app}, 0, 0, 0, DisposalPreference::trash);
        run.stages[app.id] = outcome.stoppedBy ? UninstallStage::failed(*outcome.stoppedBy)
                                               : UninstallStage::failed(outcome.problem.value_or(""));
        run.finish(std::nullopt);

        check(!outcome.removedBundle, "nothing is counted as removed");
        const std::string said = run.stages.at(app.id).text;
        check(said.find(dependent) != std::string::npos, "the row names the package that would go too: " + said);
        check(stateOf(base) == DebianPackageState::installed, "dpkg still lists the package");
        check(stateOf(dependent) == DebianPackageState::installed, "dpkg still lists the dependent package");
        struct stat status {};
        check(::lstat(tool.c_str(), &status) == 0 && ::lstat(entry.c_str(), &status) == 0 &&
                  ::lstat(dependentTool.c_str(), &status) == 0,
              "both packages' files are still there");
        check(readAll(conffile) == "setting=kept\n", "the configuration file is as it was");
        const std::string prompted = readAll(asked);
        check(prompted.find("purge") == std::string::npos && prompted.find("remove") == std::string::npos &&
                  prompted.find("dpkg") == std::string::npos,
              "nothing removing or purging was run as administrator: " + prompted);
        // The layered log holds the machine's own history too: only these two are read.
        const std::string dpkgLog = readAll("/var/log/dpkg.log");
        for (const auto& package : {base, dependent}) {
            for (const char* act : {" remove ", " purge "}) {
                check(dpkgLog.find(act + package + ":") == std::string::npos,
                      "dpkg's log shows no" + std::string(act) + "of " + package);
            }
        }
        return check.failures();
    });
}

}  // namespace
}  // namespace uninstallDependentSandboxTest
}  // namespace vantry

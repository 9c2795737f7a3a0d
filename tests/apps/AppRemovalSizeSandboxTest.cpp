// An app's size is what removing it frees, and its uninstall removes exactly
// that, through the real dpkg, apt-get and apt-mark in a package system of
// the sandbox's own (root only): an app whose package depends on a runtime
// package installed automatically, an app whose entry sits in a "-common"
// package its program's package depends on, and a package that was
// auto-removable before either and goes with neither.
#include "apps/AppRemoval.h"
#include "apps/AppSizes.h"
#include "apps/OwnerRemoval.h"
#include "apps/UninstallFixtures.h"
#include "support/FixturePrefix.h"
#include "support/MountSandbox.h"
#include "support/PrivatePackageSystem.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace vantry {
namespace appRemovalSizeSandboxTest {
namespace {

std::string installedState(const std::string& package) {
    return runCommand("/usr/bin/dpkg-query", {"-W", "-f", "${db:Status-Abbrev}", package}, 20.0).out;
}

// dpkg's Installed-Size of a package in bytes (its KiB of 1,024), as apt counts it.
std::int64_t statedBytes(const std::string& package) {
    const std::string kib = runCommand("/usr/bin/dpkg-query", {"-W", "-f", "${Installed-Size}", package}, 20.0).out;
    return std::atoll(kib.c_str()) * 1024;
}

void install(const test::FixturePackage& package, const std::string& scratch) {
    std::string error;
    const std::string deb = test::buildPackage(package, scratch, error);
    if (deb.empty()) throw test::SandboxSkip{"dpkg-deb could not build " + package.name + ": " + error};
    test::installPackage(deb);
}

InstalledApp appOf(const std::string& entry, const std::string& package, const std::string& program) {
    InstalledApp app = test::installedApp(entry, 1);
    app.owner = AppOwner::dpkg;
    app.package = package;
    app.executablePath = program;
    return app;
}

OwnerRemoval::Tools realTools() {
    OwnerRemoval::Tools tools;
    tools.dpkgQuery = "/usr/bin/dpkg-query";
    tools.aptGet = "/usr/bin/apt-get";
    tools.env = "/usr/bin/env";
    tools.pkexec = "/usr/bin/pkexec";
    return tools;
}

std::string sizesAndUninstalls(const std::string& scratch) {
    test::requirePrograms({"/usr/bin/dpkg-deb", "/usr/bin/dpkg", "/usr/bin/apt-get", "/usr/bin/apt-mark",
                           "/usr/bin/dpkg-query", "/usr/bin/env"});
    test::layerPackageSystem(scratch);
    test::SandboxChecks check;
    const std::string app = test::fixtureName("tsz-app");
    const std::string runtime = test::fixtureName("tsz-runtime");
    const std::string stale = test::fixtureName("tsz-stale");
    const std::string common = test::fixtureName("tsz-common");
    const std::string program = test::fixtureName("tsz-prog");
    const std::string unrelated = test::fixtureName("tsz-other");
    const std::string appEntry = "/usr/share/applications/" + app + ".desktop";
    const std::string commonEntry = "/usr/share/applications/" + common + ".desktop";
    const std::string programPath = "/opt/" + program + "/bin/prog";
    install({runtime, {{"/opt/" + runtime + "/lib/runtime.so", std::string(300'000, 'r')}}, {}, {}, {}}, scratch);
    install({app,
             {{appEntry, "[Desktop Entry]\nType=Application\nName=Tsz App\nExec=/opt/" + app + "/tool\n"},
              {"/opt/" + app + "/tool", std::string(120'000, 'a')}},
             {},
             {},
             runtime},
            scratch);
    install({stale, {{"/opt/" + stale + "/old.dat", std::string(50'000, 's')}}, {}, {}, {}}, scratch);
    install({common,
             {{commonEntry, "[Desktop Entry]\nType=Application\nName=Tsz Prog\nExec=prog\n"},
              {"/opt/" + common + "/help.txt", std::string(20'000, 'c')}},
             {},
             {},
             {}},
            scratch);
    install({program, {{programPath, std::string(200'000, 'p')}}, {}, {}, common}, scratch);
    install({unrelated, {{"/opt/" + unrelated + "/x", "x"}}, {}, {}, {}}, scratch);
    // As apt installs them: what came as a dependency is marked so, and the
    // stale package is auto-removable already.
    const ShellResult marked = runCommand("/usr/bin/apt-mark", {"auto", runtime, stale, common}, 60.0);
    if (!marked.succeeded()) return "apt-mark could not mark the dependencies: " + marked.err;
    test::writeScript("/usr/bin/pkexec", "exec \"$@\"");

    // The Installed page's figures: apt-get's own, within its three digits.
    const auto removalSize = AppsScanner::packageRemovalSize(std::make_shared<SystemCommandRunner>());
    const std::int64_t appExpected = statedBytes(app) + statedBytes(runtime);
    const std::int64_t progExpected = statedBytes(common) + statedBytes(program);
    const auto appSize = removalSize(appOf(appEntry, app, "/opt/" + app + "/tool"));
    const auto progSize = removalSize(appOf(commonEntry, common, programPath));
    auto near = [](std::optional<std::int64_t> shown, std::int64_t expected) {
        return shown && std::llabs(*shown - expected) <= expected / 200 + 1;
    };
    check(near(appSize, appExpected), "the app with its runtime: " + std::to_string(appSize.value_or(-1)) + " for " +
                                          std::to_string(appExpected));
    check(near(progSize, progExpected), "the -common entry's app with its program: " +
                                            std::to_string(progSize.value_or(-1)) + " for " + std::to_string(progExpected));
    check(appSize && *appSize > statedBytes(app), "more than the app's own package");

    // The uninstalls remove what the figures counted, and nothing else.
    CommandRunner& runner = *systemCommandRunner();
    const auto appGone = OwnerRemoval::removeByOwner(runner, realTools(), appOf(appEntry, app, "/opt/" + app + "/tool"));
    check(appGone.kind == OwnerRemoval::Outcome::Kind::removed, "the app was removed: " + appGone.sentence());
    const auto progGone = OwnerRemoval::removeByOwner(runner, realTools(), appOf(commonEntry, common, programPath));
    check(progGone.kind == OwnerRemoval::Outcome::Kind::removed, "the -common app was removed: " + progGone.sentence());
    for (const auto& gone : {app, runtime, common, program})
        check(!installedState(gone).starts_with("ii"), gone + " is gone: " + installedState(gone));
    for (const auto& kept : {stale, unrelated})
        check(installedState(kept).starts_with("ii"), kept + " stays: " + installedState(kept));
    return check.failures();
}

TEST(AppRemovalSizeSandboxTest, AnAppsSizeIsWhatItsUninstallFreesAndTheUninstallRemovesThat) {
    test::TempFolder outside;
    const std::string scratch = outside.mkdir("sandbox");
    VANTRY_IN_PRIVATE_MOUNTS([&] { return sizesAndUninstalls(scratch); });
}

}  // namespace
}  // namespace appRemovalSizeSandboxTest
}  // namespace vantry

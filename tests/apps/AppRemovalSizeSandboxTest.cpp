// An app's size is what removing it frees, and its uninstall removes exactly
// that, through the real dpkg, apt-get and apt-mark in a package system of
// the sandbox's own (root only): an app whose package depends on a runtime
// package installed automatically, an app whose entry sits in a "-common"
// package its program's package depends on, and a package that was
// auto-removable before either and goes with neither. And what the uninstall
// review lists of a packaged app is what its uninstall removes: the app's
// package and the runtime it alone needs, each sized as dpkg states it and
// together as apt-get frees them; the uninstall run on that plan removes
// those two and says so, read back from dpkg. A package installed after the
// look that needs the runtime makes the look's plan take another app's
// package: nothing is removed then.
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
#include <regex>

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

// What apt-get says removing `packages` frees, in bytes, and the half of its last digit.
std::optional<std::pair<double, double>> aptFreed(const std::vector<std::string>& packages) {
    std::vector<std::string> arguments{"LC_ALL=C", "/usr/bin/apt-get", "--print-uris", "remove"};
    arguments.insert(arguments.end(), packages.begin(), packages.end());
    const std::string said = runCommand("/usr/bin/env", arguments, 60.0).out;
    std::smatch found;
    if (!std::regex_search(said, found, std::regex("After this operation, ([0-9]+)(?:\\.([0-9]+))? (B|kB|MB) disk space will be freed")))
        return std::nullopt;
    const double scale = found[3] == "MB" ? 1e6 : found[3] == "kB" ? 1e3 : 1;
    const std::string fraction = found[2];
    return std::pair{std::stod(found[1].str() + (fraction.empty() ? "" : "." + fraction)) * scale,
                     0.5 * std::pow(10.0, -static_cast<double>(fraction.size())) * scale};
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

std::string reviewedAndUninstalled(const std::string& scratch) {
    test::requirePrograms({"/usr/bin/dpkg-deb", "/usr/bin/dpkg", "/usr/bin/apt-get", "/usr/bin/apt-mark",
                           "/usr/bin/dpkg-query", "/usr/bin/env"});
    test::layerPackageSystem(scratch);
    test::SandboxChecks check;
    const std::string app = test::fixtureName("tpk-app");
    const std::string runtime = test::fixtureName("tpk-runtime");
    const std::string late = test::fixtureName("tpk-late");
    const std::string kept = test::fixtureName("tpk-kept");
    const std::string keptRuntime = test::fixtureName("tpk-kept-runtime");
    const std::string entry = "/usr/share/applications/" + app + ".desktop";
    const std::string keptEntry = "/usr/share/applications/" + kept + ".desktop";
    install({runtime, {{"/opt/" + runtime + "/lib/runtime.so", std::string(300'000, 'r')}}, {}, {}, {}}, scratch);
    install({app,
             {{entry, "[Desktop Entry]\nType=Application\nName=Tpk App\nExec=/opt/" + app + "/tool\n"},
              {"/opt/" + app + "/tool", std::string(120'000, 'a')}},
             {},
             {},
             runtime},
            scratch);
    install({keptRuntime, {{"/opt/" + keptRuntime + "/lib/k.so", std::string(80'000, 'k')}}, {}, {}, {}}, scratch);
    install({kept,
             {{keptEntry, "[Desktop Entry]\nType=Application\nName=Tpk Kept\nExec=/opt/" + kept + "/tool\n"},
              {"/opt/" + kept + "/tool", std::string(60'000, 'b')}},
             {},
             {},
             keptRuntime},
            scratch);
    const ShellResult marked = runCommand("/usr/bin/apt-mark", {"auto", runtime, keptRuntime}, 60.0);
    if (!marked.succeeded()) return "apt-mark could not mark the runtimes: " + marked.err;
    test::writeScript("/usr/bin/pkexec", "exec \"$@\"");
    CommandRunner& runner = *systemCommandRunner();

    // The look: both packages, each as dpkg states it, together as apt-get frees them.
    const auto plan = OwnerRemoval::reviewedRemovalPlan(runner, realTools(), app, "Tpk App", "/opt/" + app + "/tool");
    if (!plan) return "the look could not plan the removal: " + plan.error().detail;
    check(plan->packages == std::vector<std::string>{app, runtime} && plan->others.empty() && plan->ownCount == 1,
          "the look plans the app's package and its runtime");
    check(plan->bytes == std::map<std::string, std::int64_t>{{app, statedBytes(app)}, {runtime, statedBytes(runtime)}},
          "each package's size is dpkg's Installed-Size in bytes");
    const auto freed = aptFreed({app, runtime});
    if (!freed) return "apt-get gave no figure for removing the two";
    const double listed = static_cast<double>(plan->bytes.at(app) + plan->bytes.at(runtime));
    check(std::abs(listed - freed->first) <= freed->second, "the sizes listed add up to apt-get's figure: " +
                                                                std::to_string(listed) + " for " +
                                                                std::to_string(freed->first));

    // The uninstall runs the look's plan and says what went, as dpkg lists it after.
    InstalledApp installed = test::installedApp(entry, 1);
    installed.name = "Tpk App";
    installed.owner = AppOwner::dpkg;
    installed.package = app;
    installed.executablePath = "/opt/" + app + "/tool";
    const auto gone = OwnerRemoval::removeByOwner(runner, realTools(), installed, *plan);
    check(gone.kind == OwnerRemoval::Outcome::Kind::removed, "the app was removed: " + gone.sentence());
    check(gone.packagesGone == std::vector<std::string>{app, runtime} && gone.packagesKept.empty(),
          "the outcome names the two packages gone");
    for (const auto& name : {app, runtime}) check(!installedState(name).starts_with("ii"), name + " is gone");
    AppDisposalOutcome disposal;
    disposal.leftThroughOwner = true;
    disposal.packagesGone = gone.packagesGone;
    const std::string done = AppRemoval::doneText(installed, disposal, false);
    check(done.starts_with("Uninstalled with " + runtime), "the result names what went with it: " + done);

    // A second app looked at, then a package that needs its runtime arrives:
    // the look's plan would take it too, so nothing is removed.
    const auto keptPlan = OwnerRemoval::reviewedRemovalPlan(runner, realTools(), kept, "Tpk Kept", "");
    if (!keptPlan) return "the second look could not plan: " + keptPlan.error().detail;
    check(keptPlan->packages == std::vector<std::string>{kept, keptRuntime}, "the second look plans both");
    install({late, {{"/opt/" + late + "/x", "x"}}, {}, {}, keptRuntime}, scratch);
    InstalledApp second = test::installedApp(keptEntry, 1);
    second.name = "Tpk Kept";
    second.owner = AppOwner::dpkg;
    second.package = kept;
    const auto refused = OwnerRemoval::removeByOwner(runner, realTools(), second, *keptPlan);
    check(refused.kind == OwnerRemoval::Outcome::Kind::refused, "the stale plan is refused: " + refused.sentence());
    check(refused.sentence().find(late) != std::string::npos, "the refusal names the package that needs it: " +
                                                                   refused.sentence());
    for (const auto& name : {kept, keptRuntime, late})
        check(installedState(name).starts_with("ii"), name + " stays: " + installedState(name));
    return check.failures();
}

TEST(AppRemovalSizeSandboxTest, TheReviewListsWhatTheUninstallRemovesAndTheResultSaysWhatWent) {
    test::TempFolder outside;
    const std::string scratch = outside.mkdir("sandbox");
    VANTRY_IN_PRIVATE_MOUNTS([&] { return reviewedAndUninstalled(scratch); });
}

}  // namespace
}  // namespace appRemovalSizeSandboxTest
}  // namespace vantry

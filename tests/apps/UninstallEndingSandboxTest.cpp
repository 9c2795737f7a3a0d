// How an uninstall through the real dpkg and apt-get ends, in a sandbox
// whose package database and /usr/bin are its own: the administrator prompt
// ended by a signal, dpkg's locks held as apt takes them, apt-get's plan
// running past its limit and a plan that keeps the row waiting. Each is said
// as itself on the uninstall result, and nothing is removed. The machine's
// own package database is never touched.
#include "apps/AppLedgerStore.h"
#include "apps/AppRemoval.h"
#include "apps/AppsServiceTestSupport.h"
#include "apps/DebianPackageState.h"
#include "apps/OwnerRemoval.h"
#include "apps/UninstallFixtures.h"
#include "apps/UninstallReviewWording.h"
#include "apps/UninstallRun.h"
#include "model/AuditLog.h"
#include "support/MountSandbox.h"
#include "support/FixturePrefix.h"
#include "support/PrivatePackageSystem.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QTest>
#include <QThreadPool>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

namespace vantry {
namespace uninstallEndingSandboxTest {

bool exists(const std::string& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0;
}

struct Fixture {
    std::string package;
    std::string tool;   // a file the package owns
    std::string entry;  // its desktop entry
};

// Inside the sandbox: the package system layered, the fixture built and
// installed. Throws SandboxSkip where that cannot be.
Fixture installFixture(const std::string& scratch, const std::string& stem) {
    test::requirePrograms({"/usr/bin/dpkg-deb", "/usr/bin/dpkg", "/usr/bin/apt-get", "/usr/bin/dpkg-query"});
    test::layerPackageSystem(scratch);
    const std::string package = test::fixtureName(stem);
    Fixture fixture{package, "/opt/" + package + "/tool", "/opt/" + package + "/" + package + ".desktop"};
    std::string error;
    const std::string deb = test::buildPackage(
        {package,
         {{fixture.tool, std::string(8'000, 't')},
          {fixture.entry, "[Desktop Entry]\nType=Application\nName=Tfive Fixture\nExec=/bin/true\n"}},
         {}},
        scratch, error);
    if (deb.empty()) throw test::SandboxSkip{"dpkg-deb could not build the fixture: " + error};
    test::installPackage(deb);
    return fixture;
}

bool stillInstalled(const std::string& package) {
    SystemCommandRunner runner;
    const auto reading = readDebianPackage(runner, "/usr/bin/dpkg-query", package);
    return reading && reading->state == DebianPackageState::installed;
}

InstalledApp appOf(const Fixture& fixture) {
    InstalledApp app = test::installedApp(fixture.entry, 41 * 1024);
    app.name = "Tfive Fixture";
    app.owner = AppOwner::dpkg;
    app.package = fixture.package;
    return app;
}

// The batch's worker over the app, and the run it ends in, as the uninstall
// result shows it.
struct Result {
    AppDisposalOutcome outcome;
    UninstallRun run;
};
Result uninstall(const InstalledApp& app, double planSeconds = 120) {
    auto tools = AppRemovalTools::standard(std::make_shared<SystemCommandRunner>(),
                                           [](const std::string&, double) { return true; });
    tools.owners = OwnerRemoval::Tools::locate(*tools.runner);
    tools.owners->planSeconds = planSeconds;
    Result result;
    result.outcome = AppRemoval::disposeAppFiles(app, {}, false, tools);
    result.run.begin({app}, 0, 0, 0, DisposalPreference::trash);
    result.run.stages[app.id] = result.outcome.stoppedBy ? UninstallStage::failed(*result.outcome.stoppedBy)
                                                         : UninstallStage::failed(result.outcome.problem.value_or(""));
    result.run.finish(std::nullopt);
    return result;
}

// What the result says, and that nothing went.
void checkSaid(const Result& result, const InstalledApp& app, const Fixture& fixture, const std::string& sentence,
               const std::string& cause, test::SandboxChecks& check) {
    check(!result.outcome.removedBundle, "nothing is counted as removed");
    const UninstallStage& row = result.run.stages.at(app.id);
    check(row.text == sentence, "the row says: " + row.text);
    const std::string title = UninstallWording::modalTitle({}, UninstallModalFigures{1, 1, true, true, false, false}, result.run);
    check(title == "This App Couldn't Be Uninstalled", "the title says: " + title);
    const std::string subtitle = UninstallWording::resultSubtitle(result.run);
    check(subtitle == "Nothing was removed", "the subtitle says: " + subtitle);
    const std::string caption = UninstallWording::resultCaption(result.run);
    check(caption == "Tfive Fixture stayed: " + cause + ".", "the caption says: " + caption);
    check(row.outcome && (row.outcome->detail.empty() || row.text.find(row.outcome->detail) == std::string::npos),
          "what the tool printed stays out of the row");
    check(stillInstalled(fixture.package), "dpkg still lists the package");
    check(exists(fixture.tool) && exists(fixture.entry), "its files are still there");
}

TEST(UninstallEndingSandboxTest, APromptEndedByASignalSaysItWasClosedBeforeAnythingRan) {
    test::TempFolder temp;
    const std::string scratch = temp.mkdir("sandbox");
    VANTRY_IN_PRIVATE_MOUNTS([&] {
        const Fixture fixture = installFixture(scratch, "tfive-signal");
        // The stand-in is ended by SIGTERM before it runs anything.
        test::writeScript("/usr/bin/pkexec", "kill -TERM $$\nsleep 5\nexec \"$@\"");
        test::SandboxChecks check;
        const InstalledApp app = appOf(fixture);
        const Result result = uninstall(app);
        checkSaid(result, app, fixture,
                  "The administrator prompt was closed before anything ran, so nothing was removed.",
                  "the administrator prompt was closed before anything ran", check);
        return check.failures();
    });
}

// dpkg's two locks held by another process as apt takes them: an fcntl
// write lock over each whole file.
bool holdLock(const std::string& path, int& fd) {
    fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0640);
    if (fd < 0) return false;
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    return ::fcntl(fd, F_SETLK, &lock) == 0;
}

TEST(UninstallEndingSandboxTest, DpkgsLocksHeldSayAnotherInstallIsRunning) {
    test::TempFolder temp;
    const std::string scratch = temp.mkdir("sandbox");
    VANTRY_IN_PRIVATE_MOUNTS([&] {
        const Fixture fixture = installFixture(scratch, "tfive-lock");
        test::writeScript("/usr/bin/pkexec", "exec \"$@\"");
        test::SandboxChecks check;
        // Held by a child of its own: a lock this process holds would be
        // its own to take again.
        int ready[2];
        if (::pipe(ready) != 0) throw test::SandboxSkip{"no pipe"};
        const pid_t holder = ::fork();
        if (holder == 0) {
            int frontend = -1;
            int database = -1;
            const bool held = holdLock("/var/lib/dpkg/lock-frontend", frontend) && holdLock("/var/lib/dpkg/lock", database);
            const char answer = held ? 'y' : 'n';
            [[maybe_unused]] auto written = ::write(ready[1], &answer, 1);
            ::pause();
            ::_exit(0);
        }
        char answer = 'n';
        [[maybe_unused]] auto got = ::read(ready[0], &answer, 1);
        if (answer != 'y') {
            ::kill(holder, SIGKILL);
            throw test::SandboxSkip{"dpkg's locks could not be taken here"};
        }
        const InstalledApp app = appOf(fixture);
        const Result result = uninstall(app);
        ::kill(holder, SIGKILL);
        ::waitpid(holder, nullptr, 0);
        checkSaid(result, app, fixture, "Another install is running, so nothing was removed.",
                  "another install is running", check);
        return check.failures();
    });
}

// apt-get's plan held: a stand-in in front of the real apt-get sleeps
// before a simulation, and runs the real one for everything.
void holdThePlan(int seconds) {
    const ShellResult copied = runCommand("/bin/cp", {"-p", "/usr/bin/apt-get", "/usr/bin/apt-get.real"}, 30.0);
    if (!copied.succeeded()) throw test::SandboxSkip{"apt-get could not be set aside: " + copied.err};
    // The plan's wait ends with it when its limit ends the plan.
    test::writeScript("/usr/bin/apt-get", "if [ \"$1\" = -s ]; then trap 'kill $!; exit 143' TERM; sleep " +
                                              std::to_string(seconds) + " & wait $!; fi\nexec /usr/bin/apt-get.real \"$@\"");
}

TEST(UninstallEndingSandboxTest, APlanPastItsLimitSaysWhatWasWaitedForAndHowLong) {
    test::TempFolder temp;
    const std::string scratch = temp.mkdir("sandbox");
    VANTRY_IN_PRIVATE_MOUNTS([&] {
        const Fixture fixture = installFixture(scratch, "tfive-plan");
        test::writeScript("/usr/bin/pkexec", "exec \"$@\"");
        // Held far past the limit, so only the limit can have ended it, however
        // loaded the machine.
        holdThePlan(300);
        test::SandboxChecks check;
        const InstalledApp app = appOf(fixture);
        const auto started = std::chrono::steady_clock::now();
        const Result result = uninstall(app, 2);
        check(std::chrono::steady_clock::now() - started < std::chrono::seconds(120), "the limit ended the plan");
        checkSaid(result, app, fixture,
                  "apt-get took longer than 2 seconds to plan the removal of Tfive Fixture, so nothing was removed.",
                  "apt-get took longer than 2 seconds to plan the removal of Tfive Fixture", check);
        return check.failures();
    });
}

TEST(UninstallEndingSandboxTest, APlanHeldFiveSecondsSaysItWaitsForAptGetWithinFour) {
    test::TempFolder temp;
    const std::string scratch = temp.mkdir("sandbox");
    VANTRY_IN_PRIVATE_MOUNTS([&] {
        const Fixture fixture = installFixture(scratch, "tfive-wait");
        test::writeScript("/usr/bin/pkexec", "exec \"$@\"");
        holdThePlan(5);
        test::SandboxChecks check;
        test::TempFolder inside;
        test::AppsServiceHarness harness{inside};
        test::removeForReal(harness, inside);
        const InstalledApp app = appOf(fixture);
        harness.apps.setInstalled({app});
        harness.service().uninstallBatch({app}, {}, false, {}, {});
        const std::string waiting = "Waiting for apt-get to plan the removal of Tfive Fixture\u2026";
        const bool said = QTest::qWaitFor(
            [&] {
                const auto& stages = harness.apps.uninstallRun().stages;
                const auto stage = stages.find(app.id);
                return stage != stages.end() && stage->second.text == waiting;
            },
            4'000);
        check(said, "within 4 s the row says it is waiting for apt-get");
        // The real apt-get and dpkg remove it after the held plan: on a loaded
        // machine that alone may take longer than the harness's usual wait.
        check(QTest::qWaitFor([&] { return !harness.apps.uninstallRun().isRunning; }, 90'000), "the run ends");
        const UninstallStage& row = harness.apps.uninstallRun().stages.at(app.id);
        check(row.kind == UninstallStage::Kind::done, "then the app is uninstalled: " + row.text);
        check(!stillInstalled(fixture.package), "dpkg no longer lists it");
        harness.release();
        QThreadPool::globalInstance()->waitForDone();
        return check.failures();
    });
}

}  // namespace uninstallEndingSandboxTest
}  // namespace vantry

// The tools service's installs, updates and removals over a recorded runner:
// the argument lists, the busy marks while a command runs, the toasts, the
// audit records and the reads that follow.
#include "ToolsServiceHarness.h"

namespace vantry {
namespace toolsServiceActionsTest {
namespace {

using namespace toolsservicetest;

// The name it's holds an apostrophe and must arrive as one untouched argument: commands are
// argument lists, so no shell quoting is added. finish returns once actionFinished has fired, and
// by then the busy mark must be gone and the toast recorded.
TEST(ToolsServiceActionsTest, TheFrameMarksTheKeyRunsTheArgumentsAndToastsTheOutcome) {
    Harness harness;
    harness.fake().answer("/b/brew", {"install", "it's"}, ShellResult{"", "", 0});
    ASSERT_TRUE(harness.finish([&] { harness.service->installBrew("it's", false); }));
    EXPECT_EQ(harness.runs(), (std::vector<Args>{{"/b/brew", "install", "it's"}}));
    // A single install runs without a time limit, unlike the batch update and the search further
    // down, which pass 120 seconds.
    EXPECT_EQ(harness.fake().calls()[0].timeoutSeconds, std::nullopt);
    EXPECT_TRUE(harness.state.busy().empty());
    EXPECT_EQ(harness.toasts, (std::vector<RecordedToast>{{"Installing it's \u2014 done", ToastStyle::success, kDone}}));
    // The completion re-reads Homebrew.
    QTRY_COMPARE(harness.brewReads, 1);
}

// Each case expects exactly one error toast, made of the action's label and a reason the service
// words itself. The first case answers with two lines of error output, and neither may show up in
// the toast.
TEST(ToolsServiceActionsTest, AFailureSaysHowTheToolEndedNeverInItsOwnWords) {
    struct Case {
        std::function<void(ToolsService&)> act;
        ShellResult answer;
        std::string toast;
    };
    // Exit code 1 alone gives just "failed", while the answer with a fourth value of 15 adds that
    // brew was stopped. bun is not in the harness's tools map, so that install fails as missing
    // and the answer set up for brew plays no part.
    const std::vector<Case> cases{
        {[](ToolsService& s) { s.uninstallBrew(brewItem("foo")); }, {"", "first\nsecond\n\n", 1}, "Removing foo failed"},
        {[](ToolsService& s) { s.upgradeBrew(brewItem("foo", true)); }, {"", "", 1}, "Updating foo failed"},
        {[](ToolsService& s) { s.upgradeBrew(brewItem("foo", true)); }, {"", "", 15, 15},
         "Updating foo failed \u2014 brew was stopped before it finished"},
        {[](ToolsService& s) { s.installGlobal("bun", "x"); }, {"", "", 0}, "Installing x failed \u2014 bun is missing"},
    };
    for (const auto& c : cases) {
        // A new harness per case keeps the toasts and busy marks of one case out of the next.
        Harness harness;
        harness.fake().answerAny("/b/brew", c.answer);
        ASSERT_TRUE(harness.finish([&] { c.act(*harness.service); })) << c.toast;
        EXPECT_EQ(harness.toasts, (std::vector<RecordedToast>{{c.toast, ToastStyle::error, std::nullopt}}));
        EXPECT_TRUE(harness.state.busy().empty());
    }
}

// The closed gate holds five commands in flight together, so their marks can be inspected. Four of
// them start while another is running, and GatedRunner answers those with exit code 1, so this
// test counts finished actions and leaves the toasts alone.
TEST(ToolsServiceActionsTest, EachActionShowsItsLabelUnderItsKeyWhileItsCommandRuns) {
    auto gated = std::make_shared<GatedRunner>();
    Harness harness(gated);
    QSignalSpy done(harness.service.get(), &ToolsService::actionFinished);
    harness.service->installBrew("it's", false);
    harness.service->installGlobal("npm", "eslint");
    harness.service->installVersion("pyenv", "3.12.2");
    harness.service->upgradeGlobal(npmPackage("prettier", {}));
    ToolPackage package;
    package.id = "/h/.pyenv/versions/3.11";
    package.name = "3.11";
    package.removeArguments = {"pyenv", "uninstall", "-f", "3.11"};
    // The first word of removeArguments is looked up like any other tool name, so pyenv shows up
    // as /p/pyenv in the recorded line.
    harness.service->removeToolPackage(package, true);
    // Reaching five held calls proves that actions on different keys don't wait for each other,
    // even with two for npm and two for pyenv.
    ASSERT_TRUE(gated->waitForCalls(5));
    // The marks live in three maps with keys of different shapes. An install of a global package
    // is keyed by name without its manager, a version install by manager without the version, and
    // the other two maps use the package's id.
    EXPECT_EQ(harness.state.busy(), (ToolsState::Labels{{"brew:it's", "Installing it's"},
                                                        {"global:eslint", "Installing eslint"},
                                                        {"ver:pyenv", "Installing 3.12.2"}}));
    EXPECT_EQ(harness.state.globalsBusy(), (ToolsState::Labels{{"npm:prettier", "Updating"}}));
    EXPECT_EQ(harness.state.pkgBusy(), (ToolsState::Labels{{"/h/.pyenv/versions/3.11", "Removing"}}));
    // A second request on any of these keys while it runs is refused.
    harness.service->installBrew("it's", false);
    // The key is ver:pyenv whatever the version, so asking for 3.13.0 collides with the running
    // install of 3.12.2.
    harness.service->installVersion("pyenv", "3.13.0");
    harness.service->upgradeGlobal(npmPackage("prettier", {}));
    // Update and uninstall share the key npm:prettier, so a package can't be removed while it is
    // being updated.
    harness.service->uninstallGlobal(npmPackage("prettier", {"npm", "rm", "-g", "prettier"}));
    harness.service->removeToolPackage(package, false);
    harness.service->upgradeToolPackage(package);
    gated->open();
    QTRY_COMPARE_WITH_TIMEOUT(done.count(), 5, 5000);
    // A request that had been queued rather than refused would start now that the gate is open.
    // The short wait gives it time to show up as a sixth call.
    QTest::qWait(50);
    // Follow-up reads don't add to this count, because the harness answers them from its own
    // lambdas and not through the runner.
    EXPECT_EQ(gated->calls(), 5u);
    const auto lines = gated->lines();
    // The five commands run concurrently and may reach the runner in varying order, so matching
    // lines are counted and the list is not compared by position.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), Args{"/p/pyenv", "install", "-s", "3.12.2"}), 1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), Args{"/p/pyenv", "uninstall", "-f", "3.11"}), 1);
    EXPECT_TRUE(harness.state.busy().empty());
    EXPECT_TRUE(harness.state.globalsBusy().empty());
    EXPECT_TRUE(harness.state.pkgBusy().empty());
}

TEST(ToolsServiceActionsTest, AnActionOnABusyKeyIsRefusedUntilTheFirstEnds) {
    auto gated = std::make_shared<GatedRunner>();
    Harness harness(gated);
    QSignalSpy done(harness.service.get(), &ToolsService::actionFinished);
    harness.service->installGlobal("npm", "eslint");
    ASSERT_TRUE(gated->waitForCalls(1));
    // The repeat is identical to the running request. It must leave the existing mark as it is and
    // start nothing, neither now nor after the gate opens.
    harness.service->installGlobal("npm", "eslint");
    EXPECT_EQ(harness.state.busy(), (ToolsState::Labels{{"global:eslint", "Installing eslint"}}));
    gated->open();
    ASSERT_TRUE(done.wait(5000));
    QTest::qWait(50);
    EXPECT_EQ(gated->calls(), 1u);
    // A refused request emits no actionFinished of its own, so code that waits for one signal per
    // request would wait in vain.
    EXPECT_EQ(done.count(), 1);
    EXPECT_EQ(harness.rescans, 1);
}

// Three uninstalls have different keys, so none is refused, yet only one brew command may be in
// flight. GatedRunner fails a run that starts during another, so a broken queue would show up
// twice: in overlaps and as an error toast.
TEST(ToolsServiceActionsTest, HomebrewCommandsRunOneAtATimeInTheOrderAsked) {
    auto gated = std::make_shared<GatedRunner>();
    Harness harness(gated);
    QSignalSpy done(harness.service.get(), &ToolsService::actionFinished);
    for (const char* name : {"a", "b", "c"}) harness.service->uninstallBrew(brewItem(name));
    ASSERT_TRUE(gated->waitForCalls(1));
    // The first command is held at the gate. The wait gives a second one, if wrongly started, time
    // to reach the runner.
    QTest::qWait(100);
    EXPECT_EQ(gated->calls(), 1u);
    // Marks are set when the action is requested, not when its command starts: three marks stand
    // beside one call.
    EXPECT_EQ(harness.state.busy().size(), 3u);
    // The gate stays open from here on, so the two waiting commands pass straight through when
    // their turn comes.
    gated->open();
    QTRY_COMPARE_WITH_TIMEOUT(done.count(), 3, 5000);
    EXPECT_EQ(gated->overlaps(), 0);
    EXPECT_EQ(harness.toasts.size(), 3u);
    for (const auto& toast : harness.toasts) EXPECT_EQ(toast.style, ToastStyle::success) << toast;
}

// The batch is tried in four stages: with nothing to update, with one failure among three, with a
// gate to look at the marks, and with no failure.
TEST(ToolsServiceActionsTest, UpdateAllMarksEveryOutdatedItemAndCountsTheFailures) {
    Harness harness;
    harness.service->upgradeAllBrew();
    EXPECT_TRUE(harness.toasts.empty());
    EXPECT_TRUE(harness.state.busy().empty());
    EXPECT_TRUE(harness.fake().calls().empty());

    // fresh is not outdated, so it must be left out of both the commands and the total: four items
    // give three updates.
    harness.state.setBrewItems({brewItem("a", false, true), brewItem("fresh"), brewItem("b", true, true),
                                brewItem("c", false, true)});
    harness.fake().answer("/b/brew", {"upgrade", "a"}, ShellResult{"", "", 0});
    // b is a cask and therefore gets --cask. Its failure comes in the middle, which shows that c
    // still runs and that the summary reads 1 of 3.
    harness.fake().answer("/b/brew", {"upgrade", "--cask", "b"}, ShellResult{"", "oops", 1});
    harness.fake().answer("/b/brew", {"upgrade", "c"}, ShellResult{"", "", 0});
    ASSERT_TRUE(harness.finish([&] { harness.service->upgradeAllBrew(); }));
    EXPECT_EQ(harness.runs(), (std::vector<Args>{{"/b/brew", "upgrade", "a"}, {"/b/brew", "upgrade", "--cask", "b"},
                                                 {"/b/brew", "upgrade", "c"}}));
    // The limit of 120 seconds is passed with each brew call, not once for the whole batch.
    for (const auto& call : harness.fake().calls()) EXPECT_EQ(call.timeoutSeconds, 120.0);
    EXPECT_TRUE(harness.state.busy().empty());
    EXPECT_EQ(harness.toasts, (std::vector<RecordedToast>{{"1 of 3 Homebrew updates failed", ToastStyle::error, std::nullopt}}));

    // Every outdated item is marked before the first runs, and cleared as its own ends.
    auto gated = std::make_shared<GatedRunner>();
    Harness marked(gated);
    marked.state.setBrewItems({brewItem("a", false, true), brewItem("b", true, true)});
    QSignalSpy done(marked.service.get(), &ToolsService::actionFinished);
    marked.service->upgradeAllBrew();
    ASSERT_TRUE(gated->waitForCalls(1));
    // The keys are the item ids, so a formula and a cask of the same name would have separate
    // marks. b is marked here although only the command for a has started.
    EXPECT_EQ(marked.state.busy(), (ToolsState::Labels{{"formula:a", "Updating"}, {"cask:b", "Updating"}}));
    gated->open();
    // One signal ends the whole batch, so both marks must be gone when it arrives.
    ASSERT_TRUE(done.wait(5000));
    EXPECT_TRUE(marked.state.busy().empty());

    Harness clean;
    clean.state.setBrewItems({brewItem("a", false, true)});
    clean.fake().answerAny("/b/brew", ShellResult{"", "", 0});
    ASSERT_TRUE(clean.finish([&] { clean.service->upgradeAllBrew(); }));
    // A batch gives one summary toast and none for the single items.
    EXPECT_EQ(clean.toasts, (std::vector<RecordedToast>{{"Homebrew updates finished", ToastStyle::success, kDone}}));
}

TEST(ToolsServiceActionsTest, SearchTrimsAsksForShortQueriesNothingAndKeepsFortyNames) {
    Harness harness;
    harness.state.setBrewSearchResults({"old"});
    // Trimmed, the query is one character long and too short to search for. No command runs, but
    // the old results are still cleared, so names from an earlier query don't stay in the list.
    harness.service->searchBrew(" w ");
    EXPECT_TRUE(harness.state.brewSearchResults().empty());
    EXPECT_TRUE(harness.fake().calls().empty());

    std::string output = "==> Formulae\nwget\n\n==> Casks\nwget-gui\n";
    // Together with wget and wget-gui these make 57 names, of which the first 40 are kept. The
    // added names follow the Casks heading and so count as casks: 55 plus wget-gui gives the 56
    // checked below.
    for (int i = 0; i < 55; ++i) output += "more" + std::to_string(i) + "\n";
    // The answer carries exit code 1, and its output must still be parsed and published.
    harness.fake().answer("/b/brew", {"search", "wg"}, ShellResult{output, "", 1});
    // The space and the tab are stripped before the command is built, since the answer above is
    // set up for the bare wg.
    ASSERT_TRUE(harness.read([&] { harness.service->searchBrew(" wg\t"); }));
    EXPECT_EQ(harness.fake().calls().back().timeoutSeconds, 120.0);
    ASSERT_EQ(harness.state.brewSearchResults().size(), 40u);
    EXPECT_EQ(harness.state.brewSearchResults()[0], "wget");
    EXPECT_EQ(harness.state.brewSearchResults()[1], "wget-gui");
    EXPECT_EQ(harness.state.brewSearchCasks().size(), 56u);  // the cask set is not cut
    EXPECT_FALSE(harness.state.brewSearching());
}

// Headings and blank lines are dropped, names are trimmed and their order is kept. Names that no
// heading precedes are listed but don't count as casks, so output without headings leaves the cask
// set empty.
TEST(ToolsServiceActionsTest, SearchOutputIsReadBySections) {
    const std::pair<std::string, std::vector<std::string>> cases[] = {
        {"==> Formulae\nwget\n\n==> Casks\nwget-gui\n", {"wget", "wget-gui"}},
        {"jq\n  jqp  \n", {"jq", "jqp"}},
        {"", {}},
    };
    for (const auto& [output, names] : cases) EXPECT_EQ(ToolsService::parseBrewSearch(output).names, names) << output;
    EXPECT_EQ(ToolsService::parseBrewSearch("==> Formulae\nwget\n==> Casks\nwget-gui\n").casks,
              (std::set<std::string>{"wget-gui"}));
    EXPECT_TRUE(ToolsService::parseBrewSearch("jq\n").casks.empty());
}

TEST(ToolsServiceActionsTest, VersionInstallsRunThroughTheirManagerAndListThatToolchainAgain) {
    Harness harness;
    // No install command is known for conda, so the call fails on the spot: the toast is there
    // without any waiting, and nothing is marked busy.
    harness.service->installVersion("conda", "3.12");
    EXPECT_EQ(harness.toasts, (std::vector<RecordedToast>{
                                  {"Don't know how to install a version for conda.", ToastStyle::error, std::nullopt}}));
    EXPECT_TRUE(harness.state.busy().empty());
    harness.toasts.clear();

    harness.fake().answerAny("/bin/bash", ShellResult{"", "", 0});
    // The spy exists before the action starts, so a listing that ends while finish is still
    // waiting is counted too.
    QSignalSpy reads(harness.service.get(), &ToolsService::readFinished);
    ASSERT_TRUE(harness.finish([&] { harness.service->installVersion("nvm", "20.11.1"); }));
    // nvm is a shell function, not a program, so bash has to source nvm.sh first. The version
    // travels as an argument of its own: the word bash fills $0 and 20.11.1 becomes $1, which
    // keeps it out of the script text.
    EXPECT_EQ(harness.runs().at(0),
              (Args{"/bin/bash", "-c", "export NVM_DIR=\"$HOME/.nvm\"; . \"$NVM_DIR/nvm.sh\"; nvm install \"$1\"", "bash",
                    "20.11.1"}));
    EXPECT_EQ(harness.rescans, 1);
    // wait only notices signals that come after it begins, so the count is looked at first.
    ASSERT_TRUE(reads.count() > 0 || reads.wait(5000));
    EXPECT_EQ(harness.listed, (std::vector<std::string>{"nvm"}));
}

// A tool would take a value with a leading dash as an option, and an empty one names nothing. All
// three requests end before a mark is set or a command runs, which is why the checks follow
// without waiting, and each still gives a toast.
TEST(ToolsServiceActionsTest, ValuesThatReadAsOptionsNeverReachATool) {
    Harness harness;
    harness.service->installGlobal("npm", "-g");
    harness.service->installVersion("pyenv", "--help");
    harness.service->installBrew("", false);
    EXPECT_TRUE(harness.fake().calls().empty());
    EXPECT_TRUE(harness.state.busy().empty());
    ASSERT_EQ(harness.toasts.size(), 3u);
    EXPECT_EQ(harness.toasts[0].text, "Installing -g failed \u2014 a name can't be empty or begin with \"-\"");
}

// eslint starts with a leftover 0.1 and is missing from the answer, so its value must be cleared,
// while prettier gains 3.3.0. The answer is matched by package name, not by an id such as
// npm:prettier.
TEST(ToolsServiceActionsTest, CheckingUpdatesFillsOrClearsEachPackagesLatest) {
    Harness harness;
    auto stale = npmPackage("eslint", {});
    stale.latest = "0.1";
    harness.state.setGlobalPackages({stale, npmPackage("prettier", {})});
    harness.latest = {{"prettier", "3.3.0"}};
    ASSERT_TRUE(harness.read([&] { harness.service->checkGlobalUpdates(); }));
    EXPECT_FALSE(harness.state.globalPackages()[0].latest);
    EXPECT_EQ(harness.state.globalPackages()[1].latest, "3.3.0");
    EXPECT_FALSE(harness.state.cliChecking());
}

TEST(ToolsServiceActionsTest, GlobalUpdatesAndUninstallsToastTheirOutcomeAndListAgain) {
    struct Case {
        bool uninstall;
        int exit;
        RecordedToast toast;
    };
    const Case cases[] = {
        {false, 0, {"Updated eslint", ToastStyle::success, kSeal}},
        {false, 1, {"Couldn't update eslint", ToastStyle::error, std::nullopt}},
        {true, 0, {"Uninstalled eslint", ToastStyle::success, "trash"}},
        {true, 1, {"Couldn't uninstall eslint", ToastStyle::error, std::nullopt}},
    };
    for (const auto& c : cases) {
        Harness harness;
        const auto package = npmPackage("eslint", {"npm", "rm", "-g", "eslint"});
        harness.fake().answerAny("/n/npm", ShellResult{"", "", c.exit});
        // An open confirmation is set up so that the uninstall rows can show it being closed,
        // after a failed command as well.
        harness.state.setConfirmingCLI("npm:eslint");
        // The listing returns another package than the one acted on, so finding fresh in the state
        // proves that the globals were read again, after failures too.
        harness.globalListing = {npmPackage("fresh", {})};
        QSignalSpy reads(harness.service.get(), &ToolsService::readFinished);
        ASSERT_TRUE(harness.finish([&] {
            if (c.uninstall) {
                harness.service->uninstallGlobal(package);
            } else {
                harness.service->upgradeGlobal(package);
            }
        })) << c.toast;
        // The uninstall runs the package's own argument list with npm resolved to /n/npm. The
        // update builds its line from the name, so eslint becomes i -g eslint@latest.
        EXPECT_EQ(harness.runs(), (std::vector<Args>{c.uninstall ? Args{"/n/npm", "rm", "-g", "eslint"}
                                                                 : Args{"/n/npm", "i", "-g", "eslint@latest"}}));
        EXPECT_EQ(harness.toasts, (std::vector<RecordedToast>{c.toast}));
        EXPECT_TRUE(harness.state.globalsBusy().empty());
        ASSERT_TRUE(reads.count() > 0 || reads.wait(5000));
        EXPECT_EQ(harness.state.globalPackages().at(0).name, "fresh");
        if (c.uninstall) {
            EXPECT_FALSE(harness.state.confirmingCLI());
            // The uninstall is recorded whatever the tool answered.
            const auto records = harness.auditRecords();
            ASSERT_EQ(records.size(), 1u);
            EXPECT_EQ(records[0].action, "uninstall");
            EXPECT_EQ(records[0].label, "eslint");
            EXPECT_EQ(records[0].sizeGB, 0);
        }
    }
}

// The uninstall list is empty, so there is nothing to run. The name contains shell text to show
// that no command is ever put together from it: it only appears in the toast.
TEST(ToolsServiceActionsTest, APackageWithoutAnUninstallCommandIsNeverRun) {
    Harness harness;
    harness.service->uninstallGlobal(npmPackage("x;rm -rf ~", {}));
    EXPECT_TRUE(harness.fake().calls().empty());
    EXPECT_TRUE(harness.state.globalsBusy().empty());
    EXPECT_EQ(harness.toasts, (std::vector<RecordedToast>{{"Couldn't uninstall x;rm -rf ~", ToastStyle::error, std::nullopt}}));
}

// The ways are tried in a fixed order: reclaim for a reversible package with a path, then the
// package's own command, then disposePermanently on the path, and finally an error toast. Every
// row checks all three ways, so a removal that went on to a second one would be noticed.
TEST(ToolsServiceActionsTest, AToolchainPackageIsRemovedTheFirstWayThatApplies) {
    struct Case {
        const char* what;
        bool reversible;
        std::optional<std::string> path;
        Args removeArguments;
        bool permanent;
        ReclaimOutcome reclaim;
        int exit;
        RecordedToast toast;
        std::vector<std::string> reclaimed;
        std::vector<std::string> disposed;
        std::size_t runs;
    };
    // These are the answers reclaim can give. Freed reads "moved to Trash" or "removed" depending
    // on where the files went, NothingToDo still counts as a success, and Failed gives the error
    // toast. Rows that take another way carry trashed, which then has no effect.
    const ReclaimOutcome trashed{"", 1, true, ReclaimOutcome::Freed{}};
    const ReclaimOutcome deleted{"", 1, false, ReclaimOutcome::Freed{}};
    const ReclaimOutcome nothing{"", 0, true, ReclaimOutcome::NothingToDo{}};
    const ReclaimOutcome failed{"", 0, false, ReclaimOutcome::Failed{"no"}};
    // The first row could go two ways, being reversible and having a pyenv command, and expects
    // zero runs because reclaim comes first. The own-command rows also have a path, yet the
    // command wins over deleting it, and their permanent flag changes nothing.
    const std::vector<Case> cases{
        {"to the Trash", true, "/h/v1", {"pyenv", "uninstall", "-f", "v1"}, false, trashed, 0,
         {"v1 moved to Trash", ToastStyle::success, kSeal}, {"/h/v1 to the Trash"}, {}, 0},
        {"for good", true, "/h/v1", {}, true, deleted, 0, {"v1 removed", ToastStyle::success, kSeal},
         {"/h/v1 for good"}, {}, 0},
        {"nothing to do", true, "/h/v1", {}, false, nothing, 0, {"v1 removed", ToastStyle::success, kSeal},
         {"/h/v1 to the Trash"}, {}, 0},
        {"refused", true, "/h/v1", {}, false, failed, 0, {"Couldn't remove v1", ToastStyle::error, std::nullopt},
         {"/h/v1 to the Trash"}, {}, 0},
        {"own command", false, "/h/v1", {"pyenv", "uninstall", "-f", "v1"}, true, trashed, 0,
         {"v1 uninstalled", ToastStyle::success, kSeal}, {}, {}, 1},
        {"own command fails", false, "/h/v1", {"pyenv", "uninstall", "-f", "v1"}, true, trashed, 1,
         {"Couldn't remove v1", ToastStyle::error, std::nullopt}, {}, {}, 1},
        {"funnel", false, "/h/v1", {}, false, trashed, 0, {"v1 deleted", ToastStyle::success, kSeal}, {}, {"/h/v1"}, 0},
        {"nothing", false, std::nullopt, {}, false, trashed, 0, {"Couldn't remove v1", ToastStyle::error, std::nullopt},
         {}, {}, 0},
    };
    for (const auto& c : cases) {
        Harness harness;
        harness.reclaimAnswer = c.reclaim;
        harness.fake().answerAny("/p/pyenv", ShellResult{"", "", c.exit});
        // The entry gives the follow-up a toolchain to list again. The package itself doesn't name
        // one, so the pyenv expected in listed comes from this map.
        harness.state.changeToolPackages([](auto& map) { map["pyenv"] = {}; });
        ToolPackage package;
        package.id = "/h/v1";
        package.name = "v1";
        package.sizeGB = 0.5;
        package.reversible = c.reversible;
        package.path = c.path;
        package.removeArguments = c.removeArguments;
        // The text form is set only alongside the argument list. The busy test above fills in the
        // list alone and its command still runs, so the list is what drives the removal.
        if (!c.removeArguments.empty()) package.removeCommand = "pyenv uninstall -f 'v1'";
        ASSERT_TRUE(harness.finish([&] { harness.service->removeToolPackage(package, c.permanent); })) << c.what;
        EXPECT_EQ(harness.toasts, (std::vector<RecordedToast>{c.toast})) << c.what;
        EXPECT_EQ(harness.reclaimed, c.reclaimed) << c.what;
        EXPECT_EQ(harness.disposed, c.disposed) << c.what;
        EXPECT_EQ(harness.fake().calls().size(), c.runs) << c.what;
        EXPECT_TRUE(harness.state.pkgBusy().empty());
        // One rescan is asked for after each attempt, including failed ones and the row with no
        // way to remove anything.
        EXPECT_EQ(harness.rescans, 1) << c.what;
        // The listing may still be under way when finish returns, so the comparison is retried.
        QTRY_COMPARE(harness.listed, (std::vector<std::string>{"pyenv"}));
        // Only a removal by the tool's own command that succeeded is recorded here.
        const auto records = harness.auditRecords();
        // The record takes its size from the package. Rows that go through reclaim or
        // disposePermanently leave none, because the harness replaces both with lambdas that write
        // no log.
        if (c.runs == 1 && c.exit == 0) {
            ASSERT_EQ(records.size(), 1u) << c.what;
            EXPECT_EQ(records[0].action, "prune");
            EXPECT_DOUBLE_EQ(records[0].sizeGB, 0.5);
        } else {
            EXPECT_TRUE(records.empty()) << c.what;
        }
    }
}

TEST(ToolsServiceActionsTest, AToolchainPackageUpdatesThroughItsOwnCommandOnly) {
    Harness harness;
    ToolPackage package;
    package.id = "f:wget";
    package.name = "wget";
    // With neither a command nor an argument list, the request ends at once with a toast and
    // leaves no mark.
    harness.service->upgradeToolPackage(package);
    EXPECT_EQ(harness.toasts, (std::vector<RecordedToast>{{"No upgrade path for wget", ToastStyle::error, std::nullopt}}));
    EXPECT_TRUE(harness.state.pkgBusy().empty());
    harness.toasts.clear();

    package.upgradeCommand = "brew upgrade 'wget'";
    package.upgradeArguments = {"brew", "upgrade", "wget"};
    harness.fake().answerAny("/b/brew", ShellResult{"", "", 0});
    ASSERT_TRUE(harness.finish([&] { harness.service->upgradeToolPackage(package); }));
    EXPECT_EQ(harness.runs(), (std::vector<Args>{{"/b/brew", "upgrade", "wget"}}));
    EXPECT_EQ(harness.toasts, (std::vector<RecordedToast>{{"Updated wget", ToastStyle::success, kSeal}}));
    // An update asks for no rescan, in contrast to a removal, which asks for one.
    EXPECT_EQ(harness.rescans, 0);
}

TEST(ToolsServiceActionsTest, LoadingAToolchainStoresItsListUnderItsId) {
    Harness harness;
    QSignalSpy loading(&harness.state, &ToolsState::toolPackagesChanged);
    ASSERT_TRUE(harness.read([&] { harness.service->loadToolPackages("rustup"); }));
    EXPECT_GE(loading.count(), 2);
    // The harness lists no packages, yet the id must be present: an empty list is stored as a
    // result and not skipped.
    EXPECT_TRUE(harness.state.toolPackages().contains("rustup"));
    EXPECT_FALSE(harness.state.toolPackagesLoading());
}

TEST(ToolsServiceActionsTest, RefreshingHomebrewRunsOnceAtATimeAndSaysWhetherBrewIsThere) {
    Harness harness;
    harness.tools.erase("brew");
    harness.brewListing = {brewItem("wget")};
    // The flag stands for a read already in flight. While it is set, refreshBrew must return
    // without starting another, and the wait gives a wrongly started one time to be counted.
    harness.state.setBrewScanning(true);
    harness.service->refreshBrew();
    QTest::qWait(50);
    EXPECT_EQ(harness.brewReads, 0);
    harness.state.setBrewScanning(false);
    ASSERT_TRUE(harness.read([&] { harness.service->refreshBrew(); }));
    EXPECT_EQ(harness.brewReads, 1);
    // Whether brew is there follows from the tool lookup, not from the listing: brew was erased
    // from tools above, and the one listed item is still published.
    EXPECT_FALSE(harness.state.brewInstalled());
    EXPECT_EQ(harness.state.brewItems().size(), 1u);
    EXPECT_FALSE(harness.state.brewScanning());
}

}  // namespace
}  // namespace toolsServiceActionsTest
}  // namespace vantry

#include "FakeHelperServer.h"
#include "HelperTestSupport.h"

#include "daemon/MaintenanceTasks.h"
#include "helper/MaintenanceTaskID.h"
#include "helper/MaintenanceToolSpec.h"
#include "helper/PrivilegedMaintenance.h"
#include "helper/services/MaintenanceService.h"
#include "helper/services/MaintenanceState.h"
#include "support/FakeCommandRunner.h"
#include "support/GenProperty.h"
#include "support/GenToolEndings.h"
#include "support/HoldingRunner.h"

#include <QTest>
#include <QThreadPool>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <set>

namespace vantry::test {
namespace maintenanceTest {
namespace {

using nlohmann::json;
using Action = FakeHelperServer::Action;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// A computer described by what is installed where: the programs on the
// user's search path, those in the system folders, the folders there are.
struct Computer {
    std::set<std::string> onPath;
    std::set<std::string> inSystem;
    std::set<std::string> folders;
    std::string desktop = "GNOME";

    MaintenanceTools tools() const {
        MaintenanceTools tools;
        tools.find = [onPath = onPath](const std::string& name) -> std::optional<std::string> {
            if (!onPath.contains(name)) return std::nullopt;
            return "/usr/bin/" + name;
        };
        tools.findSystem = [inSystem = inSystem](const std::string& name) -> std::optional<std::string> {
            if (!inSystem.contains(name)) return std::nullopt;
            return "/usr/bin/" + name;
        };
        tools.dataHome = "/home/u/.local/share";
        tools.desktop = desktop;
        tools.folderExists = [folders = folders](const std::string& folder) { return folders.contains(folder); };
        return tools;
    }
};

Computer gnomeLaptop() {
    return {{"update-desktop-database", "update-mime-database", "tracker3", "resolvectl"},
            {"update-desktop-database", "update-mime-database", "resolvectl"},
            {"/home/u/.local/share/applications", "/home/u/.local/share/mime/packages"}};
}

std::vector<CommandLine> commandsOf(const MaintenanceToolSpec& row) {
    std::vector<CommandLine> commands;
    for (const auto& step : row.steps) commands.push_back(step.command);
    return commands;
}

const CommandLine kDesktopsStep{"/usr/bin/update-desktop-database", "/home/u/.local/share/applications"};
const CommandLine kMimeStep{"/usr/bin/update-mime-database", "/home/u/.local/share/mime"};

TEST(MaintenanceTaskIDTest, MessagesAndTheHelpersTasks) {
    EXPECT_EQ(maintenanceDoneMessage("dns"), "DNS cache flushed.");
    EXPECT_EQ(maintenanceDoneMessage("launchservices"), "“Open With” lists rebuilt.");
    EXPECT_EQ(maintenanceDoneMessage("nope"), "Done.");

    // How a task ended, said without what its tool printed.
    struct Case {
        MaintenanceResult result;
        std::string message;
    };
    const std::vector<Case> cases{
        {{"dns", true, 0, "flushed"}, ""},
        {{"dns", false, 1, "resolved is not running"}, "Vantry's helper could not flush the DNS cache."},
        {{"launchservices", false, 1, ""}, "Vantry's helper could not rebuild the system's “Open With” lists."},
        {{"dns", false, -1, "No DNS cache on this computer"},
         "A DNS cache to flush (systemd-resolved or nscd) is missing, so nothing was run."},
        {{"launchservices", false, -1, "update-desktop-database is not installed"},
         "update-desktop-database is missing, so nothing was run."},
    };
    for (const auto& c : cases) {
        const std::string message = maintenanceOutcomeMessage(maintenanceHelperOutcome(c.result));
        EXPECT_EQ(message, c.message) << c.result.id << " " << c.result.exit;
        EXPECT_EQ(message.find(c.result.output.empty() ? "\x01" : c.result.output), std::string::npos);
    }

    // The app's copy is the helper's own list.
    const auto& helper = daemon::maintenanceAllowList();
    EXPECT_EQ(std::set<std::string>(maintenanceHelperTasks().begin(), maintenanceHelperTasks().end()),
              std::set<std::string>(helper.begin(), helper.end()));
}

TEST(PrivilegedMaintenanceTest, OutcomesAndWhatThePromptGaveBack) {
    using PrivilegedMaintenance::Outcome;
    std::vector<MaintenanceResult> results{{"dns", false, -1, "Unknown maintenance task"},
                                           {"launchservices", true, 0, ""},
                                           {"launchservices", false, 1, "later"},
                                           {"spotlight", false, 3, "no"}};
    EXPECT_EQ(PrivilegedMaintenance::outcome("dns", results), std::nullopt);
    EXPECT_EQ(PrivilegedMaintenance::outcome("launchservices", results), Outcome::done);
    EXPECT_EQ(PrivilegedMaintenance::outcome("spotlight", results), Outcome::failed);
    EXPECT_EQ(PrivilegedMaintenance::outcome("energy.1", results), std::nullopt);

    EXPECT_EQ(PrivilegedMaintenance::promptCommand("/usr/libexec/vantry/com.vantry.bellows", {"launchservices", "dns"}),
              (CommandLine{"pkexec", "/usr/libexec/vantry/com.vantry.bellows", "--run-maintenance", "launchservices",
                           "dns"}));

    const std::string printed = R"([{"id":"dns","ok":false,"exit":1,"output":"no"},{"id":"launchservices","ok":true,"exit":0,"output":""}])";
    struct Case {
        ShellResult ended;
        std::optional<std::size_t> results;  // nothing: every task gets `message`
        std::string message;
    };
    const std::vector<Case> cases{
        {{printed, "", 1}, 2u, ""},
        {{R"([{"id":"dns","ok":true,"exit":0,"output":""}])", "", 0}, 1u, ""},
        {{"", "Error executing command as another user: Request dismissed", 126}, std::nullopt,
         "Cancelled at the admin prompt"},
        {{"", "Error executing command as another user: Not authorized", 127}, std::nullopt,
         "That isn't permitted here, so nothing was run."},
        {{"", "Error executing command as another user: No authentication agent found.", 127}, std::nullopt,
         "This computer has no way to ask for an administrator's approval, so nothing was run."},
        {{"", "No such file or directory", -1}, std::nullopt,
         "The administrator prompt (pkexec) is missing, so nothing was run."},
        // The prompt ended by a signal before the entry answered.
        {{"", "", 143}, std::nullopt, "The administrator prompt was closed before anything ran, so nothing was run."},
        // Exit 0 without the entry's answer is no answer.
        {{"garbage", "", 0}, std::nullopt, "Vantry's helper could not run the tune-up as administrator."},
    };
    for (const auto& c : cases) {
        auto answered = PrivilegedMaintenance::promptResults(c.ended);
        if (c.results) {
            ASSERT_TRUE(answered) << c.ended.exit;
            EXPECT_EQ(answered->size(), *c.results);
        } else {
            ASSERT_FALSE(answered) << c.ended.exit;
            EXPECT_EQ(maintenanceOutcomeMessage(answered.error()), c.message) << c.ended.exit;
        }
    }
}

// However the administrator prompt's run ends, every task of it gets one
// sentence of how it ended, never a line the prompt or the entry printed.
TEST(PrivilegedMaintenanceTest, EveryEndingOfThePromptIsSaidWithoutWhatWasPrinted) {
    auto run = test::runProperty("the prompt's endings said as themselves", [] {
        const auto ending = *test::genToolEnding({test::ToolVoice::anyTool, true, {}});
        const ShellResult ended = ending.asShellResult();
        const auto expected = test::expectedEnding(ending, false, true);
        auto answered = PrivilegedMaintenance::promptResults(ended);
        // Nothing the generator prints is the entry's answer.
        RC_ASSERT(!answered.has_value());
        const std::string message = maintenanceOutcomeMessage(answered.error());
        RC_ASSERT(!message.empty());
        for (const std::string& printed : {ending.out, ending.err, ending.lockMessage()}) {
            std::string line = printed.substr(0, printed.find('\n'));
            if (line.size() > 4) RC_ASSERT(message.find(line) == std::string::npos);
        }
        if (expected.absent == test::ExpectedEnding::Absent::prompt)
            RC_ASSERT(message == "The administrator prompt (pkexec) is missing, so nothing was run.");
        if (expected.refusal == Refusal::dismissed) RC_ASSERT(message == "Cancelled at the admin prompt");
        if (expected.kind == OutcomeKind::done) RC_ASSERT(message.find("could not") != std::string::npos);
    });
    EXPECT_TRUE(run.passed) << run.report;
}

TEST(MaintenanceToolSpecTest, EachTaskIsOfferedWhereItsToolIsInstalled) {
    auto rows = MaintenanceToolSpec::catalogue(gnomeLaptop().tools());
    std::vector<std::string> ids;
    for (const auto& row : rows) ids.push_back(row.task.id);
    EXPECT_THAT(ids, ElementsAre("launchservices", "dns", "spotlight")) << "Quick Look's reset is never offered";
    for (const auto& row : rows) EXPECT_EQ(row.tool, MaintenanceToolAnswer::installed) << row.task.id;

    EXPECT_EQ(commandsOf(rows[0]), (std::vector<CommandLine>{kDesktopsStep, kMimeStep}));
    EXPECT_TRUE(rows[0].viaHelper);
    EXPECT_TRUE(rows[0].task.requiresAdmin);
    EXPECT_TRUE(rows[1].steps.empty());
    EXPECT_TRUE(rows[1].viaHelper);
    EXPECT_EQ(commandsOf(rows[2]), (std::vector<CommandLine>{{"/usr/bin/tracker3", "reset", "--filesystem"},
                                                      {"/usr/bin/tracker3", "daemon", "--start"}}));
    EXPECT_FALSE(rows[2].task.requiresAdmin) << "the desktop's indexer is the user's own";
    EXPECT_EQ(rows[2].commandText(), "tracker3 reset --filesystem; tracker3 daemon --start");
    EXPECT_EQ(rows[1].commandText(), "as administrator: flush the DNS cache");

    struct Case {
        std::string name;
        Computer computer;
        std::string id;
        MaintenanceToolAnswer answer;
        std::vector<CommandLine> steps;
    };
    Computer bare;
    Computer nscdOnly = bare;
    nscdOnly.inSystem = {"nscd"};
    Computer resolvedOnPathOnly = bare;
    resolvedOnPathOnly.onPath = {"resolvectl"};
    Computer both = gnomeLaptop();
    both.onPath.insert("localsearch");
    Computer kde = gnomeLaptop();
    kde.desktop = "KDE";
    kde.onPath.insert("balooctl6");
    Computer kdeWithoutBaloo = gnomeLaptop();
    kdeWithoutBaloo.desktop = "KDE";
    Computer noUserFolders = gnomeLaptop();
    noUserFolders.folders.clear();
    const std::vector<Case> cases{
        {"nothing installed: no DNS flush", bare, "dns", MaintenanceToolAnswer::notInstalled, {}},
        {"nscd flushes too", nscdOnly, "dns", MaintenanceToolAnswer::installed, {}},
        {"resolvectl the helper cannot find is not enough", resolvedOnPathOnly, "dns",
         MaintenanceToolAnswer::notInstalled, {}},
        {"nothing installed: no rebuild", bare, "launchservices", MaintenanceToolAnswer::notInstalled, {}},
        {"nothing installed: no reindex", bare, "spotlight", MaintenanceToolAnswer::notInstalled, {}},
        {"localsearch before tracker3", both, "spotlight", MaintenanceToolAnswer::installed,
         {{"/usr/bin/localsearch", "reset", "--filesystem"}, {"/usr/bin/localsearch", "daemon", "--start"}}},
        {"baloo on KDE", kde, "spotlight", MaintenanceToolAnswer::installed,
         {{"/usr/bin/balooctl6", "purge"}, {"/usr/bin/balooctl6", "enable"}}},
        {"tracker is not KDE's indexer", kdeWithoutBaloo, "spotlight", MaintenanceToolAnswer::notInstalled, {}},
        {"only folders that exist", noUserFolders, "launchservices", MaintenanceToolAnswer::installed, {}},
    };
    for (const auto& c : cases) {
        auto catalogue = MaintenanceToolSpec::catalogue(c.computer.tools());
        auto row = std::find_if(catalogue.begin(), catalogue.end(), [&](const auto& r) { return r.task.id == c.id; });
        ASSERT_NE(row, catalogue.end()) << c.name;
        EXPECT_EQ(row->tool, c.answer) << c.name;
        EXPECT_EQ(commandsOf(*row), c.steps) << c.name;
    }
}

class MaintenanceServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ensureApp();
        entry = folder.write("entry/com.vantry.bellows", "#!/bin/sh\n");
        ::chmod(entry.c_str(), 0755);
        registration->current = HelperRegistrationStatus::notRegistered;
        start(folder / "none.sock");
    }

    void start(const std::string& socketPath) {
        service.reset();
        daemon = std::make_unique<FanDaemon>(endpointAt(socketPath), registration);
        MaintenanceServiceParts parts;
        parts.state = &state;
        parts.daemon = daemon.get();
        parts.commands = runner ? runner : commands;
        parts.tools = computer.tools();
        parts.helperEntry = entry;
        parts.showToast = [this](const std::string& text, ToastStyle style, std::optional<std::string> icon) {
            toasts.push_back(text);
            styles.push_back(style);
            (void)icon;
        };
        parts.rescanApps = [this] { ++appScans; };
        parts.reconcileDaemon = [this] { ++reconciles; };
        parts.timings.daemonSeconds = 2;
        parts.timings.localSeconds = localSeconds;
        service = std::make_unique<MaintenanceService>(std::move(parts));
    }

    void offerAll() {
        service->refresh();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !state.scanning(); }, 20'000));
        ASSERT_EQ(state.tasks().size(), 3u);
    }

    bool finished() { return QTest::qWaitFor([&] { return !state.running() && !toasts.empty(); }, 20'000); }

    const MaintenanceTask& task(const std::string& id) const {
        for (const auto& entry : state.tasks()) {
            if (entry.id == id) return entry;
        }
        throw std::runtime_error("no task " + id);
    }

    std::vector<FakeCommandRunner::Call> prompts() const {
        std::vector<FakeCommandRunner::Call> found;
        for (const auto& call : commands->calls())
            if (call.executable == "pkexec") found.push_back(call);
        return found;
    }

    void answerPrompt(const std::vector<std::string>& ids, ShellResult result) {
        std::vector<std::string> arguments{entry, "--run-maintenance"};
        arguments.insert(arguments.end(), ids.begin(), ids.end());
        commands->answer("pkexec", arguments, std::move(result));
    }

    void answerSteps() {
        commands->answer(kDesktopsStep[0], {kDesktopsStep[1]}, {"", "", 0});
        commands->answer(kMimeStep[0], {kMimeStep[1]}, {"", "", 0});
        commands->answer("/usr/bin/tracker3", {"reset", "--filesystem"}, {"", "", 0});
        commands->answer("/usr/bin/tracker3", {"daemon", "--start"}, {"", "", 0});
    }

    TempFolder folder;
    std::string entry;
    Computer computer = gnomeLaptop();
    std::shared_ptr<FakeCommandRunner> commands = std::make_shared<FakeCommandRunner>();
    // Stands in front of `commands` when set.
    std::shared_ptr<CommandRunner> runner;
    double localSeconds = 300;
    std::shared_ptr<FakeRegistration> registration = std::make_shared<FakeRegistration>();
    MaintenanceState state;
    std::unique_ptr<FanDaemon> daemon;
    std::unique_ptr<MaintenanceService> service;
    std::vector<std::string> toasts;
    std::vector<ToastStyle> styles;
    int appScans = 0;
    int reconciles = 0;
};

const std::string kBothDone =
    R"([{"id":"launchservices","ok":true,"exit":0,"output":""},{"id":"dns","ok":true,"exit":0,"output":""}])";

TEST_F(MaintenanceServiceTest, RootTasksRunAsOnePkexecOfTheHelpersEntryAndNoShell) {
    answerSteps();
    answerPrompt({"launchservices", "dns"}, {kBothDone, "", 0});
    offerAll();
    service->run();
    ASSERT_TRUE(finished());
    EXPECT_THAT(toasts, ElementsAre("Tune-up complete — 3 tasks done"));
    auto asked = prompts();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].arguments, (std::vector<std::string>{entry, "--run-maintenance", "launchservices", "dns"}));
    EXPECT_EQ(asked[0].timeoutSeconds, std::nullopt) << "the prompt waits on the person";
    for (const auto& call : commands->calls()) {
        EXPECT_NE(call.executable, "/bin/sh");
        EXPECT_NE(call.executable, "sh");
    }
    // The user's own lists were rebuilt as the user, before the prompt.
    auto calls = commands->calls();
    auto userStep = std::find_if(calls.begin(), calls.end(), [](const auto& c) { return c.executable == kDesktopsStep[0]; });
    auto prompt = std::find_if(calls.begin(), calls.end(), [](const auto& c) { return c.executable == "pkexec"; });
    EXPECT_LT(userStep, prompt);
    EXPECT_EQ(task("launchservices").message, "“Open With” lists rebuilt.");
    EXPECT_EQ(task("spotlight").message, "Desktop search is reindexing — search completes shortly.");
}

TEST_F(MaintenanceServiceTest, EachTaskTakesWhatTheEntryReportedForIt) {
    answerSteps();
    answerPrompt({"launchservices", "dns"},
                 {R"([{"id":"launchservices","ok":true,"exit":0,"output":""},{"id":"dns","ok":false,"exit":1,"output":"resolved is not running"}])",
                  "", 1});
    offerAll();
    service->run(std::vector<std::string>{"dns", "launchservices"});
    ASSERT_TRUE(finished());
    EXPECT_EQ(task("launchservices").status, MaintenanceStatus::done);
    EXPECT_EQ(task("dns").status, MaintenanceStatus::failed);
    EXPECT_EQ(task("dns").message, "Vantry's helper could not flush the DNS cache.");
    EXPECT_THAT(toasts, ElementsAre("Tune-up — 1 done · 1 failed"));
}

TEST_F(MaintenanceServiceTest, DismissingThePromptFailsEveryRootTask) {
    answerSteps();
    answerPrompt({"launchservices", "dns"}, {"", "Error executing command as another user: Request dismissed", 126});
    offerAll();
    service->run();
    ASSERT_TRUE(finished());
    EXPECT_THAT(toasts, ElementsAre("Tune-up — 1 done · 2 failed"));
    EXPECT_EQ(styles.back(), ToastStyle::error);
    EXPECT_EQ(task("dns").message, "Cancelled at the admin prompt");
    EXPECT_EQ(task("launchservices").message, "Cancelled at the admin prompt");
    EXPECT_EQ(task("spotlight").status, MaintenanceStatus::done);
    EXPECT_EQ(prompts().size(), 1u);
}

TEST_F(MaintenanceServiceTest, AFailingUserStepKeepsItsTaskFromThePrompt) {
    answerSteps();
    commands->answer(kDesktopsStep[0], {kDesktopsStep[1]}, {"", "could not write the cache\n", 1});
    answerPrompt({"dns"}, {R"([{"id":"dns","ok":true,"exit":0,"output":""}])", "", 0});
    offerAll();
    service->run(std::vector<std::string>{"launchservices", "dns"});
    ASSERT_TRUE(finished());
    EXPECT_EQ(task("launchservices").message, "update-desktop-database could not rebuild your own “Open With” list.");
    EXPECT_EQ(task("dns").status, MaintenanceStatus::done);
    ASSERT_EQ(prompts().size(), 1u);
    EXPECT_EQ(prompts()[0].arguments, (std::vector<std::string>{entry, "--run-maintenance", "dns"}));
}

TEST_F(MaintenanceServiceTest, WithoutTheInstalledHelperNothingRunsAsAdministrator) {
    answerSteps();
    std::filesystem::remove(entry);
    offerAll();
    service->run(std::vector<std::string>{"dns"});
    ASSERT_TRUE(finished());
    EXPECT_EQ(task("dns").message, "Vantry's helper is missing, so nothing was run.");
    EXPECT_TRUE(prompts().empty());
}

// A task whose program takes long says on its own row what it waits for,
// within 4 s; its limit, where it has one, is said there when it runs out; a
// task that answers at once never says it waits. A table over a task's own
// step and the administrator prompt of the root tasks.
TEST_F(MaintenanceServiceTest, ATaskHeldLongSaysOnItsRowWhatItWaitsFor) {
    struct Case {
        const char* name;
        std::string held;
        std::vector<std::string> rows;
        std::string waiting;
        std::optional<std::string> timedOut;  // none: awaited to its end
    };
    const Case cases[] = {
        {"a step as the user", "tracker3", {"spotlight"}, "Waiting for tracker3 to erase the search index\u2026",
         "tracker3 took longer than 2 seconds to erase the search index."},
        {"the administrator prompt", "pkexec", {"launchservices", "dns"},
         "Waiting for the administrator prompt, then for Vantry's helper to run the tune-up as administrator\u2026",
         std::nullopt},
    };
    using Run = test::HoldingRunner::Run;
    answerSteps();
    answerPrompt({"launchservices", "dns"}, {kBothDone, "", 0});
    for (const Case& c : cases) {
        for (Run run : test::HoldingRunner::kRuns) {
            SCOPED_TRACE(std::string(c.name) + test::HoldingRunner::named(run));
            if (run == Run::pastItsLimit && !c.timedOut) continue;
            auto holding = std::make_shared<test::HoldingRunner>(commands, c.held);
            holding->holdFor(run);
            runner = holding;
            localSeconds = 2;
            state.setTasks({});
            toasts.clear();
            start(folder / "none.sock");
            offerAll();
            std::vector<std::string> said;
            const auto watching = QObject::connect(&state, &MaintenanceState::tasksChanged, [&] {
                for (const auto& task : state.tasks())
                    if (task.status == MaintenanceStatus::running && !task.message.empty()) said.push_back(task.message);
            });
            service->run();
            if (run == Run::held) {
                ASSERT_TRUE(QTest::qWaitFor([&] { return task(c.rows.front()).message == c.waiting; }, 4'000));
                for (const auto& id : c.rows) {
                    EXPECT_EQ(task(id).status, MaintenanceStatus::running) << id;
                    EXPECT_EQ(task(id).message, c.waiting) << id;
                }
                holding->release();
                ASSERT_TRUE(finished());
                for (const auto& id : c.rows) EXPECT_EQ(task(id).status, MaintenanceStatus::done) << id;
            } else if (run == Run::pastItsLimit) {
                ASSERT_TRUE(finished());
                EXPECT_EQ(task(c.rows.front()).status, MaintenanceStatus::failed);
                EXPECT_EQ(task(c.rows.front()).message, *c.timedOut);
            } else {
                ASSERT_TRUE(finished());
                QTest::qWait(static_cast<int>(kWaitSaidAfterSeconds * 1000) + 300);
                EXPECT_EQ(said.size(), 0u) << "a quick task said it waits";
                if (c.held == "pkexec") {
                    EXPECT_EQ(holding->limits(), std::vector<std::optional<double>>{std::nullopt});
                }
            }
            QObject::disconnect(watching);
            holding->release();
            service.reset();
            QThreadPool::globalInstance()->waitForDone();
        }
    }
}

TEST_F(MaintenanceServiceTest, RefreshKeepsChoicesAndDropsToolsThatAreMissing) {
    offerAll();
    EXPECT_EQ(appScans, 1);
    state.setEnabled("dns", false);
    std::string message = "kept";
    state.setStatus("spotlight", MaintenanceStatus::done, &message);

    computer.inSystem.erase("resolvectl");
    start(folder / "none.sock");
    service->refresh();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !state.scanning(); }, 20'000));
    std::vector<std::string> ids;
    for (const auto& entry : state.tasks()) ids.push_back(entry.id);
    EXPECT_THAT(ids, ElementsAre("launchservices", "spotlight"));
    EXPECT_EQ(task("spotlight").status, MaintenanceStatus::done);
    EXPECT_EQ(task("spotlight").message, "kept");

    // Offered again, it starts from its default.
    computer.inSystem.insert("resolvectl");
    start(folder / "none.sock");
    service->refresh();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !state.scanning(); }, 20'000));
    EXPECT_TRUE(task("dns").enabled);
}

TEST_F(MaintenanceServiceTest, NothingSelectedIsSaidAndStartsNothing) {
    offerAll();
    service->run(std::vector<std::string>{"energy.1", "ql"});
    EXPECT_THAT(toasts, ElementsAre("Nothing to run — enable at least one task."));
    EXPECT_FALSE(state.running());
    for (const auto& entry : state.tasks()) state.setEnabled(entry.id, false);
    service->run();
    EXPECT_EQ(toasts.size(), 2u);
    EXPECT_TRUE(commands->calls().empty());
}

TEST_F(MaintenanceServiceTest, DryRunPreviewsTheStepsAndRunsNothing) {
    offerAll();
    state.setDryRun(true);
    service->run(std::vector<std::string>{"dns", "launchservices"});
    ASSERT_TRUE(finished());
    EXPECT_THAT(toasts, ElementsAre("Dry run — 2 previewed, nothing executed · 2 admin tasks would run in 1 prompt."));
    EXPECT_EQ(task("dns").status, MaintenanceStatus::previewed);
    EXPECT_EQ(task("launchservices").message,
              "update-desktop-database /home/u/.local/share/applications; update-mime-database "
              "/home/u/.local/share/mime; as administrator: rebuild the system's “Open With” lists");
    toasts.clear();
    service->run(std::vector<std::string>{"spotlight"});
    ASSERT_TRUE(finished());
    EXPECT_THAT(toasts, ElementsAre("Dry run — 1 previewed, nothing executed."));
    EXPECT_TRUE(commands->calls().empty());
}

TEST_F(MaintenanceServiceTest, TheHelperRunsTheRootTasksWithoutAPrompt) {
    FakeHelperServer fake(folder, [](const DaemonRequest& request) {
        json results = json::array();
        for (const auto& id : request.arguments.taskIDs) results.push_back({{"id", id}, {"ok", true}, {"exit", 0}, {"output", ""}});
        return Action{Action::reply, json{{"data", results}}};
    });
    registration->current = HelperRegistrationStatus::enabled;
    start(fake.path());
    answerSteps();
    offerAll();
    service->run();
    ASSERT_TRUE(finished());
    EXPECT_THAT(toasts, ElementsAre("Tune-up complete — 3 tasks done"));
    EXPECT_TRUE(prompts().empty());
    ASSERT_EQ(fake.requests().size(), 1u);
    EXPECT_EQ(fake.requests()[0].arguments.taskIDs, (std::vector<std::string>{"launchservices", "dns"}));
    // The user's steps had a bound.
    for (const auto& call : commands->calls()) EXPECT_TRUE(call.timeoutSeconds.has_value());
}

TEST_F(MaintenanceServiceTest, AnUnknownTaskSendsTheRootTasksToOnePromptAndReconciles) {
    FakeHelperServer fake(folder, [](const DaemonRequest&) {
        return Action{Action::reply, json{{"data", json::array({json{{"id", "launchservices"}, {"ok", false}, {"exit", -1},
                                                                    {"output", "Unknown maintenance task"}},
                                                               json{{"id", "dns"}, {"ok", true}, {"exit", 0}, {"output", ""}}})}}};
    });
    registration->current = HelperRegistrationStatus::enabled;
    start(fake.path());
    answerSteps();
    answerPrompt({"launchservices", "dns"}, {kBothDone, "", 0});
    offerAll();
    service->run();
    ASSERT_TRUE(finished());
    EXPECT_EQ(reconciles, 1);
    EXPECT_EQ(prompts().size(), 1u);
    EXPECT_THAT(toasts, ElementsAre("Tune-up complete — 3 tasks done"));
}

TEST_F(MaintenanceServiceTest, ASecondRunWhileOneRunsIsIgnored) {
    FakeHelperServer slow(folder, [](const DaemonRequest& request) {
        json results = json::array();
        for (const auto& id : request.arguments.taskIDs) results.push_back({{"id", id}, {"ok", true}, {"exit", 0}, {"output", ""}});
        return Action{Action::reply, json{{"data", results}}, 200ms};
    });
    registration->current = HelperRegistrationStatus::enabled;
    start(slow.path());
    offerAll();
    service->run(std::vector<std::string>{"dns"});
    EXPECT_TRUE(state.running());
    EXPECT_EQ(task("dns").status, MaintenanceStatus::running);
    service->run(std::vector<std::string>{"spotlight"});
    ASSERT_TRUE(finished());
    EXPECT_EQ(slow.requests().size(), 1u);
    EXPECT_EQ(task("spotlight").status, MaintenanceStatus::idle);
}

}  // namespace
}  // namespace maintenanceTest
}  // namespace vantry::test

#include "FakeHelperServer.h"
#include "HelperTestSupport.h"

#include "daemon/MaintenanceTasks.h"
#include "helper/MaintenanceTaskID.h"
#include "helper/MaintenanceToolSpec.h"
#include "helper/PrivilegedMaintenance.h"
#include "helper/services/MaintenanceService.h"
#include "helper/services/MaintenanceState.h"
#include "base/Text.h"
#include "platform/SystemRoot.h"
#include "support/FakeCommandRunner.h"

#include <QTest>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace vantry::test {
namespace maintenanceTest {
namespace {

using nlohmann::json;
using Action = FakeHelperServer::Action;
using ::testing::ElementsAre;

constexpr const char* kLsregister =
    "/System/Library/Frameworks/CoreServices.framework/Versions/A/Frameworks/LaunchServices.framework/Versions/A/"
    "Support/lsregister";
const std::string kAdminCommands = "dscacheutil -flushcache; killall -HUP mDNSResponder ; mdutil -i on /; mdutil -E /";

std::vector<std::string> probe(const std::string& tool) { return {"-c", "command -v " + tool + " >/dev/null 2>&1"}; }

TEST(MaintenanceTaskIDTest, CatalogueLookupsAndFailureMessages) {
    EXPECT_EQ(maintenanceCommand("dns"), "dscacheutil -flushcache; killall -HUP mDNSResponder");
    EXPECT_EQ(maintenanceCommand("launchservices"), std::string(kLsregister) + " -r -domain local -domain user");
    EXPECT_EQ(maintenanceCommand("nope"), "true");
    EXPECT_EQ(maintenanceDoneMessage("ql"), "Quick Look reloaded; thumbnail cache reset.");
    EXPECT_EQ(maintenanceDoneMessage("nope"), "Done.");

    // How a task ended, said by its program and never in the program's words.
    struct Row {
        std::int32_t exit;
        const char* output;
        const char* message;
    };
    const std::vector<Row> rows = {
        {1, " \n\t ", "dscacheutil failed."},
        {2, "\n  oops  \n", "dscacheutil failed."},
        {127, "sh: 1: dscacheutil: not found\n", "dscacheutil is missing, so nothing was done."},
        {-2, "timed out after 30s", "dscacheutil ran past its time limit."},
        {143, "", "dscacheutil was stopped before it finished."},
        {1, "Operation not permitted", "That isn't permitted here."},
    };
    for (const auto& row : rows) {
        const std::string message = maintenanceFailureMessage("dns", row.exit, row.output);
        EXPECT_EQ(message, row.message) << row.output;
        if (!trimmed(row.output).empty()) EXPECT_EQ(message.find(trimmed(row.output)), std::string::npos);
    }
}

TEST(MaintenanceTaskIDTest, TheAppsAllowListIsTheHelpersOwn) {
    const auto& daemonTable = daemon::maintenanceAllowList();
    std::map<std::string, std::string> copy(daemonTable.begin(), daemonTable.end());
    EXPECT_EQ(maintenanceAllowList(), copy);
}

TEST(PrivilegedMaintenanceTest, OutcomesQuotingAndPromptResults) {
    using PrivilegedMaintenance::Outcome;
    std::vector<MaintenanceResult> results{{"dns", false, -1, "Unknown maintenance task"},
                                           {"spotlight", true, 0, ""},
                                           {"spotlight", false, 1, "later"},
                                           {"ql", false, 3, "no"}};
    EXPECT_EQ(PrivilegedMaintenance::outcome("dns", results), std::nullopt);
    EXPECT_EQ(PrivilegedMaintenance::outcome("spotlight", results), Outcome::done);
    EXPECT_EQ(PrivilegedMaintenance::outcome("ql", results), Outcome::failed);
    EXPECT_EQ(PrivilegedMaintenance::outcome("energy.1", results), std::nullopt);

    EXPECT_EQ(PrivilegedMaintenance::quotedForScript(R"(echo "a\b")"), R"("echo \"a\\b\"")");
    EXPECT_EQ(PrivilegedMaintenance::adminPromptScript("pmset -a powermode 1"),
              "osascript -e 'do shell script \"pmset -a powermode 1\" with administrator privileges'");

    EXPECT_EQ(PrivilegedMaintenance::promptOutcome({"", "", 0}), Outcome::done);
    EXPECT_EQ(PrivilegedMaintenance::promptOutcome({"", "User CANCELED.", 1}), Outcome::cancelled);
    EXPECT_EQ(PrivilegedMaintenance::promptOutcome({"", "execution error: (-128)", 1}), Outcome::cancelled);
    EXPECT_EQ(PrivilegedMaintenance::promptOutcome({"", "sh: 1: osascript: not found", 127}), Outcome::failed);
}

TEST(MaintenanceToolSpecTest, ProbesDecideWhatIsOffered) {
    TempFolder root;
    ScopedSystemRoot scoped(root.path());
    FakeCommandRunner commands;
    commands.answer("/bin/sh", probe("qlmanage"), {"", "", 0});
    commands.answer("/bin/sh", probe("dscacheutil"), {"", "", 1});
    commands.answer("/bin/sh", probe("mdutil"), {"", "", -2});
    auto rows = MaintenanceToolSpec::catalogue(commands);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].tool, MaintenanceToolAnswer::installed);
    EXPECT_EQ(rows[1].tool, MaintenanceToolAnswer::notInstalled);  // no lsregister file
    EXPECT_EQ(rows[2].tool, MaintenanceToolAnswer::notInstalled);
    EXPECT_EQ(rows[3].tool, MaintenanceToolAnswer::unanswered);
    EXPECT_EQ(commands.calls()[0].timeoutSeconds, std::optional<double>(5.0));

    std::string tool = root.write(std::string(kLsregister).substr(1), "#!/bin/sh\n");
    ::chmod(tool.c_str(), 0755);
    EXPECT_EQ(MaintenanceToolSpec::catalogue(commands)[1].tool, MaintenanceToolAnswer::installed);
}

class MaintenanceServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ensureApp();
        scoped = std::make_unique<ScopedSystemRoot>(root.path());
        std::string tool = root.write(std::string(kLsregister).substr(1), "#!/bin/sh\n");
        ::chmod(tool.c_str(), 0755);
        for (const char* name : {"qlmanage", "dscacheutil", "mdutil"}) commands->answer("/bin/sh", probe(name), {"", "", 0});
        commands->answer("/bin/sh", {"-c", maintenanceCommand("ql")}, {"", "", 0});
        commands->answer("/bin/sh", {"-c", maintenanceCommand("launchservices")}, {"", "", 0});
        registration->current = HelperRegistrationStatus::notRegistered;
        start(folder / "none.sock");
    }

    void start(const std::string& socketPath) {
        service.reset();
        daemon = std::make_unique<FanDaemon>(endpointAt(socketPath), registration);
        MaintenanceServiceParts parts;
        parts.state = &state;
        parts.daemon = daemon.get();
        parts.commands = commands;
        parts.showToast = [this](const std::string& text, ToastStyle style, std::optional<std::string> icon) {
            toasts.push_back(text);
            styles.push_back(style);
            (void)icon;
        };
        parts.rescanApps = [this] { ++appScans; };
        parts.reconcileDaemon = [this] { ++reconciles; };
        parts.timings.daemonSeconds = 2;
        service = std::make_unique<MaintenanceService>(std::move(parts));
    }

    void offerAll() {
        service->refresh();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !state.scanning(); }, 20'000));
        ASSERT_EQ(state.tasks().size(), 4u);
    }

    bool finished() { return QTest::qWaitFor([&] { return !state.running() && !toasts.empty(); }, 20'000); }

    const MaintenanceTask& task(const std::string& id) const {
        for (const auto& entry : state.tasks()) {
            if (entry.id == id) return entry;
        }
        throw std::runtime_error("no task " + id);
    }

    std::size_t promptRuns() const {
        std::size_t count = 0;
        for (const auto& call : commands->calls()) {
            count += call.arguments.size() == 2 && call.arguments[1].starts_with("osascript");
        }
        return count;
    }

    TempFolder folder;
    TempFolder root;
    std::unique_ptr<ScopedSystemRoot> scoped;
    std::shared_ptr<FakeCommandRunner> commands = std::make_shared<FakeCommandRunner>();
    std::shared_ptr<FakeRegistration> registration = std::make_shared<FakeRegistration>();
    MaintenanceState state;
    std::unique_ptr<FanDaemon> daemon;
    std::unique_ptr<MaintenanceService> service;
    std::vector<std::string> toasts;
    std::vector<ToastStyle> styles;
    int appScans = 0;
    int reconciles = 0;
};

TEST_F(MaintenanceServiceTest, RefreshKeepsChoicesAndDropsToolsThatAreMissing) {
    offerAll();
    EXPECT_EQ(appScans, 1);
    EXPECT_TRUE(task("dns").enabled);
    state.setEnabled("dns", false);
    std::string message = "kept";
    state.setStatus("ql", MaintenanceStatus::done, &message);

    commands->answer("/bin/sh", probe("mdutil"), {"", "", -2});  // timed out: stays on offer
    std::filesystem::remove(SystemRoot::resolve(kLsregister));
    service->refresh();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !state.scanning(); }, 20'000));
    std::vector<std::string> ids;
    for (const auto& entry : state.tasks()) ids.push_back(entry.id);
    EXPECT_THAT(ids, ElementsAre("ql", "dns", "spotlight"));
    EXPECT_FALSE(task("dns").enabled);
    EXPECT_EQ(task("ql").status, MaintenanceStatus::done);
    EXPECT_EQ(task("ql").message, "kept");
    EXPECT_EQ(task("spotlight").status, MaintenanceStatus::idle);
}

TEST_F(MaintenanceServiceTest, NothingSelectedIsSaidAndStartsNothing) {
    offerAll();
    service->run(std::vector<std::string>{"energy.1"});
    EXPECT_THAT(toasts, ElementsAre("Nothing to run — enable at least one task."));
    EXPECT_FALSE(state.running());
    for (const auto& entry : state.tasks()) state.setEnabled(entry.id, false);
    service->run();
    EXPECT_EQ(toasts.size(), 2u);
}

TEST_F(MaintenanceServiceTest, DryRunPreviewsCommandsAndRunsNothing) {
    offerAll();
    auto before = commands->calls().size();
    service->run(std::vector<std::string>{"dns", "spotlight"});
    state.setDryRun(true);
    ASSERT_TRUE(finished());  // the first run was real (prompt route, which fails here)
    toasts.clear();
    service->run(std::vector<std::string>{"dns", "spotlight"});
    ASSERT_TRUE(finished());
    EXPECT_THAT(toasts, ElementsAre("Dry run — 2 previewed, nothing executed · 2 admin tasks would run in 1 prompt."));
    EXPECT_EQ(task("dns").status, MaintenanceStatus::previewed);
    EXPECT_EQ(task("spotlight").message, "mdutil -i on /; mdutil -E /");
    auto afterDry = commands->calls().size();

    toasts.clear();
    service->run(std::vector<std::string>{"ql"});
    ASSERT_TRUE(finished());
    EXPECT_THAT(toasts, ElementsAre("Dry run — 1 previewed, nothing executed."));
    EXPECT_EQ(commands->calls().size(), afterDry);
    EXPECT_GT(afterDry, before);
}

TEST_F(MaintenanceServiceTest, HelperRunsTheAdminTasksWithoutAPrompt) {
    FakeHelperServer fake(folder, [](const DaemonRequest& request) {
        json results = json::array();
        for (const auto& id : request.arguments.taskIDs) results.push_back({{"id", id}, {"ok", true}, {"exit", 0}, {"output", ""}});
        return Action{Action::reply, json{{"data", results}}};
    });
    registration->current = HelperRegistrationStatus::enabled;
    start(fake.path());
    offerAll();
    service->run();
    ASSERT_TRUE(finished());
    EXPECT_THAT(toasts, ElementsAre("Tune-up complete — 4 tasks done"));
    EXPECT_EQ(promptRuns(), 0u);
    EXPECT_EQ(task("spotlight").message, "Desktop search is reindexing — search completes shortly.");
    ASSERT_EQ(fake.requests().size(), 1u);
    EXPECT_EQ(fake.requests()[0].arguments.taskIDs, (std::vector<std::string>{"dns", "spotlight"}));
    // The local tasks had a bound.
    for (const auto& call : commands->calls()) EXPECT_TRUE(call.timeoutSeconds.has_value());
}

TEST_F(MaintenanceServiceTest, AnUnknownTaskSendsAllAdminTasksToOnePromptAndReconciles) {
    FakeHelperServer fake(folder, [](const DaemonRequest&) {
        return Action{Action::reply, json{{"data", json::array({json{{"id", "dns"}, {"ok", true}, {"exit", 0}, {"output", ""}},
                                                               json{{"id", "spotlight"}, {"ok", false}, {"exit", -1},
                                                                    {"output", "Unknown maintenance task"}}})}}};
    });
    commands->answer("/bin/sh", {"-c", PrivilegedMaintenance::adminPromptScript(kAdminCommands)}, {"", "", 0});
    registration->current = HelperRegistrationStatus::enabled;
    start(fake.path());
    offerAll();
    service->run();
    ASSERT_TRUE(finished());
    EXPECT_EQ(reconciles, 1);
    EXPECT_EQ(promptRuns(), 1u);
    EXPECT_THAT(toasts, ElementsAre("Tune-up complete — 4 tasks done"));
}

TEST_F(MaintenanceServiceTest, CancellingThePromptFailsEveryAdminTask) {
    commands->answer("/bin/sh", {"-c", PrivilegedMaintenance::adminPromptScript(kAdminCommands)},
                     {"", "execution error: User canceled. (-128)", 1});
    offerAll();
    service->run();
    ASSERT_TRUE(finished());
    EXPECT_THAT(toasts, ElementsAre("Tune-up — 2 done · 2 failed"));
    EXPECT_EQ(styles.back(), ToastStyle::error);
    EXPECT_EQ(task("dns").status, MaintenanceStatus::failed);
    EXPECT_EQ(task("dns").message, "Cancelled at the admin prompt");
    EXPECT_EQ(task("spotlight").message, "Cancelled at the admin prompt");
    EXPECT_EQ(task("ql").status, MaintenanceStatus::done);
    EXPECT_EQ(promptRuns(), 1u);
    for (const auto& call : commands->calls()) EXPECT_TRUE(call.timeoutSeconds.has_value());
}

TEST_F(MaintenanceServiceTest, AFailedHelperCommandFailsItsTaskWithoutAPrompt) {
    FakeHelperServer fake(folder, [](const DaemonRequest&) {
        return Action{Action::reply, json{{"data", json::array({json{{"id", "dns"}, {"ok", false}, {"exit", 1}, {"output", " boom \n"}}})}}};
    });
    commands->answer("/bin/sh", {"-c", maintenanceCommand("ql")}, {"", "ql broke\n", 3});
    registration->current = HelperRegistrationStatus::enabled;
    start(fake.path());
    offerAll();
    service->run(std::vector<std::string>{"dns", "ql"});
    ASSERT_TRUE(finished());
    EXPECT_EQ(task("dns").message, "dscacheutil failed.");
    EXPECT_EQ(task("ql").message, "qlmanage failed.");
    EXPECT_EQ(promptRuns(), 0u);
    EXPECT_THAT(toasts, ElementsAre("Tune-up — 0 done · 2 failed"));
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

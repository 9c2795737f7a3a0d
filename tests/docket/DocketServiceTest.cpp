#include "DocketFixtures.h"

#include "apps/services/AppsState.h"
#include "clean/services/CleanSelectionStore.h"
#include "clean/services/CleanServicing.h"
#include "docket/services/DocketService.h"
#include "docket/services/DocketState.h"
#include "model/services/MemoryState.h"
#include "model/services/PowerState.h"
#include "model/services/QuickToolsState.h"
#include "model/services/SettingsState.h"
#include "overview/services/OverviewState.h"
#include "processes/services/ProcessState.h"
#include "support/RecordingServices.h"
#include "support/TestEnvironment.h"
#include "system/services/VitalsState.h"

#include <QCoreApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace vantry {
namespace docketServiceTest {

// The clean service as the digest reads it: a scan result, its stage and
// the scheduled clean's ledger a test sets, the scans it was asked for
// counted. It signals as the real one does.
class RecordingClean : public QObject, public CleanServicing {
    Q_OBJECT
public:
    int scansStarted = 0;
    SmartPlungeLedger ledger;
    bool scanning = false;
    bool cleaning = false;
    std::optional<CleanReceipt> receipt;

    void setSnapshot(std::optional<CleanScanSnapshot> snapshot) {
        snapshot_ = std::move(snapshot);
        emit snapshotChanged();
    }
    void setLedger(SmartPlungeLedger value) {
        ledger = std::move(value);
        emit plungeLedgerChanged();
    }

    const std::optional<CleanScanSnapshot>& snapshot() const override { return snapshot_; }
    const std::optional<CleanScanProgress>& scanProgress() const override { return progress_; }
    bool isScanning() const override { return scanning; }
    bool isCleaning() const override { return cleaning; }
    int cleanedCount() const override { return 0; }
    int cleanTotal() const override { return 0; }
    const std::optional<CleanReceipt>& lastReceipt() const override { return receipt; }
    std::int64_t freedSoFar() const override { return 0; }
    std::int64_t diskCapacityBytes() const override { return 0; }
    const CleanKeepList& keepList() const override { return keepList_; }
    const CleanHistory& history() const override { return history_; }
    void reveal(const CleanFinding&) override {}
    void stopScan() override {}
    bool isPlunging() const override { return false; }
    const SmartPlungeLedger& plungeLedger() const override { return ledger; }
    CleanStage stage() const override {
        return cleanStage(cleaning, receipt.has_value(), scanning, snapshot_.has_value());
    }
    CleanSelectionStore& review() override { return review_; }
    void startScan() override { ++scansStarted; }
    QCoro::Task<> clean(std::vector<CleanFinding>) override { co_return; }
    void stopClean() override {}
    void dismissReceipt() override {}
    void reloadHistory() override {}
    void keepAlways(const std::vector<CleanFinding>&) override {}
    void offerAgain(const std::string&) override {}
    std::vector<CleanComparison> snapshotComparisons() const override { return {}; }
    std::vector<CleanComparison> receiptComparisons() const override { return {}; }
    void setPlungeSchedule(SmartPlungeSchedule) override {}
    void setPlungeGroup(SmartPlungeGroup, bool) override {}

signals:
    void snapshotChanged();
    void plungeLedgerChanged();

private:
    std::optional<CleanScanSnapshot> snapshot_;
    std::optional<CleanScanProgress> progress_;
    CleanKeepList keepList_;
    CleanHistory history_;
    CleanSelectionStore review_;
};

namespace {

using test::at;
using test::daysBefore;

using test::idsOf;

// Every state the digest reads, recording fakes of the services its verbs
// reach, and a clock the test moves.
struct DocketServiceTest : ::testing::Test {
    test::DefaultLocale locale;
    VitalsState vitals;
    QuickToolsState quickTools;
    MemoryState memory;
    ProcessState process;
    OverviewState overview;
    AppsState apps;
    PowerState power;
    SettingsState settings;
    RecordingClean clean;
    test::RecordingProcesses processes;
    test::RecordingMemory memoryService;
    double seconds = 0;
    bool readsOtherAppData = true;
    std::set<ProcessToken> alive;
    // Findings a test stages in place of the diagnosis's own.
    std::optional<std::vector<DiagnosisFinding>> staged;
    std::vector<std::string> reached;
    std::unique_ptr<DocketState> state;
    std::unique_ptr<DocketService> service;

    DocketServiceTest() { test::ensureApp(); }

    void make(bool withServices = true) {
        auto defaults = PreferenceDomain::named("com.dunmarrow.vantry.tests.docket");
        defaults->removeAll();
        state = std::make_unique<DocketState>(nullptr, defaults);
        DocketSources sources{&vitals, &quickTools, &memory, &process, &overview, &apps, &power, &settings, &clean,
                              &clean};
        sources.readsOtherAppData = [this] { return readsOtherAppData; };
        sources.canOpenSettingsPane = [](SettingsPane) { return true; };
        sources.clock = [this] { return at(seconds); };
        sources.isAlive = [this](const ProcessToken& token) { return alive.contains(token); };
        sources.diagnose = [this](const Snapshot& memory, const std::optional<ProcessSnapshot>& processes,
                                  const ProcessHistory* history, const std::vector<OrphanedProcess>& orphans, Date now) {
            DiagnosisReport report = diagnose(memory, processes, history, orphans, now);
            if (staged) report.findings = *staged;
            return report;
        };
        DocketReach reach;
        reach.navigate = [this](DesktopSection section) { reached.push_back(section == DesktopSection::clean  ? "navigate clean"
                          : section == DesktopSection::apps ? "navigate apps"
                                                            : "navigate elsewhere"); };
        reach.showMemoryRescue = [this] { reached.push_back("memory rescue"); };
        reach.apps = &apps;
        if (withServices) {
            reach.clean = &clean;
            reach.processes = &processes;
            reach.memory = &memoryService;
            reach.setMicMuted = [this](bool muted) { reached.push_back(muted ? "mute" : "unmute"); };
            reach.openFullDiskAccessSettings = [this] { reached.push_back("full disk access"); };
            reach.openSettingsPane = [this](SettingsPane pane) {
                reached.push_back("pane " + std::string(rawValue(pane)));
                return true;
            };
            reach.focusAsk = [this] { reached.push_back("ask"); };
        }
        service = std::make_unique<DocketService>(*state, std::move(sources), std::move(reach));
        QCoreApplication::processEvents();
    }

    const Docket& docket() const { return state->docket(); }

    // Memory short and one user process holding 3 GB: the diagnosis names it.
    void hog(std::int32_t pid, std::uint64_t startTime) {
        Snapshot reading;
        reading.pressureLevel = MemoryPressureLevel::critical;
        memory.setSnapshot(reading);
        TrackedProcess culprit;
        culprit.pid = pid;
        culprit.startTime = startTime;
        culprit.comm = "Hog";
        culprit.footprintGB = 3;
        process.setSnapshot(ProcessSnapshot(at(seconds), {culprit}));
        QCoreApplication::processEvents();
    }

    std::optional<DocketTask> shown(const std::string& id) const {
        for (const auto& task : docket().tasks)
            if (task.id == id) return task;
        return std::nullopt;
    }
};

TEST_F(DocketServiceTest, ChangesInOneTurnAreJoinedIntoOneRefreshThatFillsTheState) {
    make();
    EXPECT_EQ(service->refresh().refreshCount(), 1);
    EXPECT_FALSE(docket().looked);

    overview.setPendingUpdates({PendingUpdate{"apt", "2.6", "apt", true, 1'000}});
    overview.setUpdatesReadAt(at(0));
    apps.setStartupScanned(true);
    power.setHelperReachable(true);
    QCoreApplication::processEvents();
    EXPECT_EQ(service->refresh().refreshCount(), 2);
    EXPECT_EQ(idsOf(docket().tasks), std::vector<std::string>{"updates"});
    EXPECT_TRUE(docket().looked);
    ASSERT_EQ(docket().withheld.size(), 1u);  // scanned, not readable
    EXPECT_EQ(docket().withheld[0].id, "loginItems");

    // A skip and a mute reach the digest at the next turn.
    state->skip("updates");
    QCoreApplication::processEvents();
    EXPECT_TRUE(docket().tasks.empty());
    EXPECT_EQ(docket().putAside, 1);
    state->mute("updates");
    QCoreApplication::processEvents();
    EXPECT_EQ(docket().silenced, 1);
    EXPECT_EQ(docket().putAside, 0);
}

// Of the vitals the digest reads the disk alone, through its disk tasks: the
// CPU and memory figures that change every two seconds, and free space that
// moves while plenty is left, ask for no refresh.
TEST_F(DocketServiceTest, AVitalsReadingRefreshesTheDigestOnlyWhenItChangesWhatTheDiskTasksSay) {
    make();
    vitals.setNow(VitalsSnapshot{.cpuPct = 5, .diskFreeGB = 100, .diskTotalGB = 500});
    QCoreApplication::processEvents();
    const long refreshes = service->refresh().refreshCount();
    struct Case {
        VitalsSnapshot reading;
        long refreshesAfter;
    };
    const Case cases[] = {
        {VitalsSnapshot{.cpuPct = 60, .memUsedPct = 70, .diskFreeGB = 100, .diskTotalGB = 500}, refreshes},
        {VitalsSnapshot{.cpuPct = 60, .diskFreeGB = 98.7, .diskTotalGB = 500}, refreshes},
        {VitalsSnapshot{.cpuPct = 60, .diskFreeGB = 9, .diskTotalGB = 500}, refreshes + 1},
        {VitalsSnapshot{.cpuPct = 7, .diskFreeGB = 9, .diskTotalGB = 500}, refreshes + 1},
        {VitalsSnapshot{.cpuPct = 7, .diskFreeGB = 8, .diskTotalGB = 500}, refreshes + 2},
        {VitalsSnapshot{.cpuPct = 7, .diskFreeGB = 300, .diskTotalGB = 500}, refreshes + 3},
    };
    for (const Case& c : cases) {
        vitals.setNow(c.reading);
        QCoreApplication::processEvents();
        EXPECT_EQ(service->refresh().refreshCount(), c.refreshesAfter) << c.reading.diskFreeGB;
    }
    EXPECT_TRUE(docket().tasks.empty());
}

// The clean service is not a state: its own signals bring its scan and the
// scheduled clean's groups into the digest.
TEST_F(DocketServiceTest, TheCleanServicesScanAndGroupsReachTheDigest) {
    make();
    vitals.setNow(VitalsSnapshot{.diskFreeGB = 100, .diskTotalGB = 500});
    CleanScanSnapshot scan;
    CleanFinding cache;
    cache.target = CleanTarget::appCaches;
    cache.bytes = 5'000'000;
    scan.findings = {cache};
    clean.setSnapshot(scan);
    QCoreApplication::processEvents();
    ASSERT_EQ(idsOf(docket().tasks), std::vector<std::string>{"temporaryFiles"});
    EXPECT_EQ(docket().tasks[0].claim, "5 MB of temporary files");
    SmartPlungeLedger developerOnly;
    developerOnly.groups = std::set<SmartPlungeGroup>{SmartPlungeGroup::developer};
    clean.setLedger(developerOnly);
    QCoreApplication::processEvents();
    EXPECT_TRUE(docket().tasks.empty());
}

TEST_F(DocketServiceTest, UrgentTasksAndReceiptsChangeWithTimeThroughTheWakeUp) {
    make();
    vitals.setNow(VitalsSnapshot{.diskFreeGB = 10, .diskTotalGB = 500});
    QCoreApplication::processEvents();
    EXPECT_TRUE(docket().tasks.empty());
    EXPECT_EQ(service->refresh().nextWake(), at(6));

    seconds = 6;
    service->refresh().refreshNow();  // what the wake-up runs
    EXPECT_EQ(idsOf(docket().tasks), std::vector<std::string>{"almostOutOfSpace"});
    EXPECT_FALSE(service->refresh().nextWake());

    seconds = 10;
    state->recordReceipt("almostOutOfSpace", at(10));
    QCoreApplication::processEvents();
    EXPECT_EQ(state->receiptFor(), "almostOutOfSpace");
    EXPECT_TRUE(docket().tasks.empty());  // forgotten: a new dwell
    EXPECT_EQ(service->refresh().nextWake(), at(12.8));
    seconds = 12.8;
    service->refresh().refreshNow();
    EXPECT_FALSE(state->receiptFor());
    EXPECT_EQ(service->refresh().nextWake(), at(16));
}

// Nothing signals when a receipt runs out: the wake-up alone refreshes.
TEST_F(DocketServiceTest, TheWakeUpRefreshesWithoutAnyReadingChanging) {
    make();
    seconds = 100;
    state->recordReceipt("microphoneMuted", at(100 - 2.75));
    QCoreApplication::processEvents();
    ASSERT_EQ(service->refresh().nextWake(), at(100 + 0.05));
    const long refreshes = service->refresh().refreshCount();
    seconds = 101;
    EXPECT_TRUE(QTest::qWaitFor([this] { return !state->receiptFor(); }, 2'000));
    EXPECT_EQ(service->refresh().refreshCount(), refreshes + 1);
    EXPECT_FALSE(service->refresh().nextWake());
}

TEST_F(DocketServiceTest, TheDiagnosisIsMadeOncePerProcessOrMemoryReading) {
    make();
    hog(4242, 99);
    const long diagnosed = service->refresh().diagnosisCount();
    vitals.setNow(VitalsSnapshot{.diskFreeGB = 400, .diskTotalGB = 500});
    QCoreApplication::processEvents();
    service->refresh().refreshNow();
    EXPECT_EQ(service->refresh().diagnosisCount(), diagnosed);
    seconds = 1;
    hog(4242, 99);  // a new process reading
    EXPECT_EQ(service->refresh().diagnosisCount(), diagnosed + 1);
    EXPECT_EQ(service->refresh().tasks().front().id, "slow:memory-strain");
}

// The quit names the process the reading saw (pid and start time); the card
// says it is quitting until that process is gone, and only then shows the
// receipt. A process that outlives the wait leaves no receipt at all.
TEST_F(DocketServiceTest, AQuitShowsItsReceiptOnlyOnceTheProcessHasEnded) {
    make();
    hog(4242, 99);
    alive = {ProcessToken{4242, 99}};
    seconds = 6;
    service->refresh().refreshNow();
    const auto task = shown("slow:memory-strain");
    ASSERT_TRUE(task);
    EXPECT_EQ(task->verb, "Quit Hog");

    service->perform(*task);
    ASSERT_EQ(processes.calls.size(), 1u);
    EXPECT_EQ(processes.calls[0], (test::RecordingProcesses::Call{"quitProcess", {{4242, 99}}, "Hog", {}}));
    EXPECT_FALSE(state->receiptFor());
    QCoreApplication::processEvents();
    EXPECT_EQ(shown("slow:memory-strain")->running, "Quitting Hog\u2026");
    EXPECT_EQ(service->refresh().nextWake(), at(6.5));

    seconds = 7;
    alive.clear();
    service->refresh().refreshNow();
    EXPECT_EQ(state->receiptFor(), "slow:memory-strain");
    EXPECT_TRUE(state->endings().empty());

    // Again, and this time it never ends.
    state->clearReceipt();
    alive = {ProcessToken{4242, 99}};
    seconds = 20;
    service->refresh().refreshNow();
    service->perform(*task);
    seconds = 34.9;
    service->refresh().refreshNow();
    EXPECT_EQ(state->endings().size(), 1u);
    seconds = 35;
    service->refresh().refreshNow();
    EXPECT_TRUE(state->endings().empty());
    EXPECT_FALSE(state->receiptFor());
}

// Closing a project ends the processes the reading named with their start
// times; a pid the reading did not hold is never signalled. The receipt
// waits until every one of them has ended.
TEST_F(DocketServiceTest, ACloseEndsTheReadingsProcessesAndWaitsForAllOfThem) {
    staged = std::vector<DiagnosisFinding>{
        {"project", "", "", DiagnosisSeverity::warn, DiagnosisActions::CloseProject{"Editor", {10, 11, 12}, "code"}},
        {"advice", "", "", DiagnosisSeverity::error, DiagnosisActions::Coach{"Wait for the build"}}};
    make();
    TrackedProcess first, second;
    first.pid = 10;
    first.startTime = 500;
    first.footprintGB = 1;
    second.pid = 11;
    second.startTime = 501;
    second.footprintGB = 2;
    process.setSnapshot(ProcessSnapshot(at(0), {first, second}));
    memory.setSnapshot(Snapshot{});
    QCoreApplication::processEvents();
    ASSERT_EQ(idsOf(service->refresh().tasks()), std::vector<std::string>{"slow:project"});  // advice makes no task
    const DocketTask close = service->refresh().tasks().front();
    EXPECT_EQ(close.hero.figure, DocketFigure::gigabytes(3));

    alive = {ProcessToken{10, 500}, ProcessToken{11, 501}};
    service->perform(close);
    ASSERT_EQ(processes.calls.size(), 1u);
    EXPECT_EQ(processes.calls[0],
              (test::RecordingProcesses::Call{"closeProject", {{10, 500}, {11, 501}}, "Editor", {}}));
    QCoreApplication::processEvents();
    seconds = 6;
    service->refresh().refreshNow();
    EXPECT_EQ(shown("slow:project")->running, "Closing Editor\u2026");
    alive.erase(ProcessToken{10, 500});
    service->refresh().refreshNow();
    EXPECT_FALSE(state->receiptFor());
    alive.clear();
    service->refresh().refreshNow();
    EXPECT_EQ(state->receiptFor(), "slow:project");
}

TEST_F(DocketServiceTest, RunningSlowVerbsByTheFindingsAction) {
    make();
    // Memory short with no single culprit: the plan and the rescue sheet, no receipt.
    Snapshot reading;
    reading.pressureLevel = MemoryPressureLevel::critical;
    reading.swapUsedGB = 2;
    memory.setSnapshot(reading);
    process.setSnapshot(ProcessSnapshot(at(0), {}));
    QCoreApplication::processEvents();
    const auto memoryTask = service->refresh().tasks().front();
    EXPECT_EQ(memoryTask.verb, "See what to close");
    service->perform(memoryTask);
    EXPECT_EQ(memoryService.calls, std::vector<std::string>{"preparePlan"});
    EXPECT_EQ(reached, std::vector<std::string>{"memory rescue"});
    EXPECT_FALSE(state->receiptFor());

    // A finding gone by the time of the press: nothing happens.
    memory.setSnapshot(Snapshot{});
    QCoreApplication::processEvents();
    service->perform(memoryTask);
    EXPECT_EQ(memoryService.calls.size(), 1u);
    EXPECT_EQ(reached.size(), 1u);
}

TEST_F(DocketServiceTest, WithoutServicesVerbsOnlyNavigateAndRecordNothing) {
    make(false);
    hog(4242, 99);
    const auto slow = service->refresh().tasks().front();
    service->perform(slow);
    service->perform(*DocketReadings::microphoneMutedTask(true));
    service->perform(*DocketReadings::backupTask(BackupStatus{BackupStates::NotConfigured{}}, at(0), true));
    service->perform(*DocketReadings::almostOutOfSpaceTask(1, 500));
    service->askFromDocket();
    EXPECT_TRUE(processes.calls.empty());
    EXPECT_FALSE(state->receiptFor());
    EXPECT_FALSE(state->actedAt());
    EXPECT_TRUE(state->endings().empty());
    EXPECT_EQ(reached, std::vector<std::string>{"navigate clean"});
    EXPECT_EQ(clean.scansStarted, 0);
}

TEST_F(DocketServiceTest, EachKindsVerb) {
    make();
    auto perform = [this](std::optional<DocketTask> task) {
        ASSERT_TRUE(task);
        reached.clear();
        service->perform(*task);
    };
    // Space: the Clean section, and a scan only when nothing was looked at yet.
    perform(DocketReadings::almostOutOfSpaceTask(1, 500));
    EXPECT_EQ(reached, std::vector<std::string>{"navigate clean"});
    EXPECT_EQ(clean.scansStarted, 1);
    clean.scanning = true;
    perform(DocketReadings::almostOutOfSpaceTask(1, 500));
    EXPECT_EQ(reached, std::vector<std::string>{"navigate clean"});
    clean.scanning = false;
    clean.receipt = CleanReceipt{};
    perform(DocketReadings::almostOutOfSpaceTask(1, 500));
    EXPECT_EQ(clean.scansStarted, 1);

    // The microphone: turned back on, and its receipt at once.
    seconds = 3;
    perform(DocketReadings::microphoneMutedTask(true));
    EXPECT_EQ(reached, std::vector<std::string>{"unmute"});
    EXPECT_EQ(state->receiptFor(), "microphoneMuted");
    EXPECT_EQ(state->actedAt(), at(3));
    EXPECT_FALSE(state->settled().contains("microphoneMuted"));

    perform(DocketReadings::backupTask(BackupStatus{BackupStates::NotConfigured{}}, at(0), true));
    EXPECT_EQ(reached, std::vector<std::string>{"pane timeMachine"});
    perform(DocketReadings::updatesTask({PendingUpdate{"a", {}, "a", false, {}}}, at(0), std::string("GNOME Software")));
    EXPECT_EQ(reached, std::vector<std::string>{"pane softwareUpdate"});

    perform(DocketReadings::temporaryFilesTask(10, 100));
    EXPECT_TRUE(reached.empty());
    EXPECT_EQ(state->opensReview(), DocketReview::plunge);

    DocketTask login;
    login.kind = DocketTaskKind::loginItems;
    perform(login);
    EXPECT_EQ(reached, std::vector<std::string>{"navigate apps"});

    // Unused apps: the review names the apps unopened for a year, none when none.
    DocketTask unused;
    unused.kind = DocketTaskKind::unusedApps;
    perform(unused);
    EXPECT_EQ(apps.reviewIDs(), std::set<std::string>{});
    EXPECT_EQ(reached, std::vector<std::string>{"navigate apps"});
    apps.setInstalled({InstalledApp("old", "Old", "/Old.app", {}, "1", 1, 0, {}, daysBefore(at(3), 366), {}, false,
                                    false, "", false, {}),
                       InstalledApp("new", "New", "/New.app", {}, "1", 1, 0, {}, daysBefore(at(3), 364), {}, false,
                                    false, "", false, {})});
    perform(unused);
    EXPECT_EQ(apps.reviewIDs(), std::set<std::string>{"old"});

    // Leftovers: the review with Full Disk Access, else its settings.
    DocketTask leftovers;
    leftovers.kind = DocketTaskKind::leftovers;
    readsOtherAppData = false;
    perform(leftovers);
    EXPECT_EQ(reached, std::vector<std::string>{"full disk access"});
    readsOtherAppData = true;
    perform(leftovers);
    EXPECT_EQ(reached, std::vector<std::string>{"navigate apps"});

    reached.clear();
    service->askFromDocket();
    EXPECT_EQ(reached, std::vector<std::string>{"ask"});
}

}  // namespace
}  // namespace docketServiceTest
}  // namespace vantry

#include "DocketServiceTest.moc"

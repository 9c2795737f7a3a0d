#include "model/services/AppServices.h"
#include "app/services/VantryModel.h"
#include "model/services/MemoryState.h"
#include "processes/services/ProcessState.h"
#include "system/services/VitalsState.h"
#include "monitoring/views/MemoryRescueSheet.h"
#include "support/RecordingServices.h"
#include "support/TestEnvironment.h"
#include "support/ViewQueries.h"
#include "ui/KitTesting.h"
#include "ui/ValueFormatting.h"
#include "ui/views/Checkbox.h"
#include "ui/views/ConfirmationDialog.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/TintPillButton.h"

#include <QTest>

#include <gtest/gtest.h>

#include <unistd.h>

namespace vantry {
namespace memoryRescueSheetTest {
namespace {

using test::findButton;
using test::findText;

QString qs(const std::string& value) { return QString::fromStdString(value); }

TrackedProcess appProcess(std::int32_t pid, const std::string& app, double gb, SpawnerKind kind = SpawnerKind::user,
                          std::uint32_t uid = ::getuid()) {
    TrackedProcess p;
    p.pid = pid;
    p.uid = uid;
    p.comm = app;
    p.executablePath = "/Applications/" + app + ".app/Contents/MacOS/" + app;
    p.footprintGB = gb;
    p.spawner.kind = kind;
    p.startTime = 7000 + static_cast<std::uint64_t>(pid);
    return p;
}

MemoryPlan plan() {
    MemoryPlan p;
    p.items = {{1, "Slack", 1.5, "Idle 3 h", true, 10800, "Reopen it later", std::nullopt},
               {2, "node", 0.5, "Leftover", false, 600, "npm run dev", std::string("Code")},
               {3, "<i>cache</i>", 0.25, "Unused", false, 60, "", std::nullopt}};
    p.totalGB = 2.25;
    p.note = "Reopening an app restores it.";
    p.selected = {1, 2, 3};
    return p;
}

class MemoryRescue : public ::testing::Test {
protected:
    void SetUp() override { test::ensureApp(); }

    MemoryRescueSheet* open(bool withServices = true) {
        sheet = std::make_unique<MemoryRescueSheet>(model.memory(), model.vitals(), model.process(),
                                                    [this] { calls.push_back("dismiss"); });
        if (withServices) KitEnvironment::setOverrides(sheet.get(), {.services = &services});
        sheet->show();
        // Keys reach an active window, where the host gives the sheet the focus.
        sheet->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(sheet.get()));
        sheet->setFocus();
        return sheet.get();
    }

    void scan(std::vector<TrackedProcess> processes) {
        model.process().setSnapshot(ProcessSnapshot(Date{}, std::move(processes)));
    }

    // The memory service's calls and the sheet's dismissals, in order.
    std::vector<std::string> all() {
        std::vector<std::string> out = memory.calls;
        out.insert(out.end(), calls.begin(), calls.end());
        return out;
    }

    test::ScopedAppOverrides still{EnvironmentOverrides{.colorScheme = ColorScheme::light, .reduceMotion = true}};
    VantryModel model;
    test::RecordingMemory memory;
    test::RecordingProcesses processes;
    AppServices services{.memory = &memory, .processes = &processes};
    std::unique_ptr<MemoryRescueSheet> sheet;
    std::vector<std::string> calls;
};

TEST_F(MemoryRescue, TheReclaimSectionShowsOneOfItsThreeStates) {
    open();
    EXPECT_EQ(memory.calls, (std::vector<std::string>{"preparePlan"}));
    EXPECT_TRUE(findText(sheet.get(), "Analyzing memory…"));
    EXPECT_FALSE(sheet->freeButton());

    model.memory().setConfirm(MemoryPlan{});
    EXPECT_TRUE(findText(sheet.get(), "Nothing idle to reclaim right now — your memory is being used by active apps."));
    EXPECT_FALSE(sheet->freeButton());

    model.memory().setConfirm(plan());
    EXPECT_FALSE(findText(sheet.get(), "Analyzing memory…"));
    EXPECT_TRUE(findText(sheet.get(), "Reopening an app restores it."));
    ASSERT_TRUE(sheet->freeButton());
    EXPECT_EQ(sheet->freeButton()->text(), "Free " + qs(formatSizeGB(2.25)));
    EXPECT_TRUE(sheet->freeButton()->isEnabled());

    // Subtitles: the respawn wording wins over a restart hint; markup stays text.
    EXPECT_TRUE(findText(sheet->planRow(1), "Idle 3 h · Reopen it later"));
    EXPECT_TRUE(findText(sheet->planRow(2), "Leftover · Code will respawn it"));
    EXPECT_TRUE(findText(sheet->planRow(3), "Unused"));
    EXPECT_TRUE(findText(sheet->planRow(3), "<i>cache</i>"));
}

TEST_F(MemoryRescue, TogglingRowsWritesThePendingPlanAndTheFreeFigureFollows) {
    open();
    sheet->toggle(1);  // no plan yet: nothing
    EXPECT_FALSE(model.memory().confirm());
    model.memory().setConfirm(plan());
    test::click(sheet->planRow(1));
    EXPECT_EQ(model.memory().confirm()->selected, (std::set<int>{2, 3}));
    EXPECT_EQ(sheet->freeButton()->text(), "Free " + qs(formatSizeGB(0.75)));
    test::click(sheet->planRow(1)->findChild<Checkbox*>());
    EXPECT_EQ(model.memory().confirm()->selected, (std::set<int>{1, 2, 3}));
    for (int id : {1, 2, 3}) sheet->toggle(id);
    EXPECT_TRUE(model.memory().confirm()->selected.empty());
    EXPECT_FALSE(sheet->freeButton()->isEnabled());
    EXPECT_DOUBLE_EQ(sheet->freeButton()->drawnOpacity(), 0.5);
    EXPECT_EQ(sheet->freeButton()->text(), "Free " + qs(formatSizeGB(0)));
    test::click(sheet->freeButton());
    EXPECT_EQ(all(), (std::vector<std::string>{"preparePlan"}));

    sheet->toggle(2);
    test::click(sheet->freeButton());
    EXPECT_EQ(all(), (std::vector<std::string>{"preparePlan", "closeSelected", "dismiss"}));
    EXPECT_EQ(memory.closedSelection, (std::set<int>{2}));
    EXPECT_EQ(memory.closedItems.size(), 3u);
}

TEST_F(MemoryRescue, CloseAndEscapeDiscardThePlanThenDismiss) {
    open();
    model.memory().setConfirm(plan());
    test::click(findButton(sheet.get(), "Close"));
    QTest::keyClick(sheet->planRow(1), Qt::Key_Escape);
    EXPECT_EQ(all(), (std::vector<std::string>{"preparePlan", "discardPlan", "discardPlan", "dismiss", "dismiss"}));
}

TEST_F(MemoryRescue, HeaderReadsTheLatestVitals) {
    VitalsSnapshot now;
    now.memUsedPct = 61.5;
    now.memPressurePct = 7;
    now.swapGB = 2;
    model.vitals().setNow(now);
    open();
    EXPECT_EQ(sheet->subtitle()->text(), "62% used · pressure 7% · " + qs(formatSizeGB(2)) + " swap");
}

TEST_F(MemoryRescue, TheHeaviestAppPausesOnlyWhatTheUserMayPause) {
    scan({appProcess(10, "Light", 0.5), appProcess(20, "Heavy", 2.0), appProcess(21, "Heavy", 1.0),
          appProcess(22, "Heavy", 0.5, SpawnerKind::daemon), appProcess(23, "Heavy", 0.25, SpawnerKind::user, ::getuid() + 1),
          appProcess(24, "Heavy", 0.25)});
    model.process().setSuspendedPids({24});
    open();
    ASSERT_TRUE(sheet->heaviest());
    EXPECT_EQ(sheet->heaviest()->name, "Heavy");
    EXPECT_TRUE(findText(sheet.get(), qs(formatSizeGB(4.0)) + " · 5 processes"));
    EXPECT_EQ(sheet->pausable(), (std::vector<ProcessToken>{{20, 7020}, {21, 7021}}));
    ASSERT_TRUE(sheet->pauseButton());
    // Between render and click process 21 ends: it is not paused.
    auto rescan = model.process().snapshot()->processes();
    rescan.erase(rescan.begin() + 2);
    model.process().setSnapshot(ProcessSnapshot(Date{}, rescan));
    ASSERT_TRUE(sheet->pauseButton());
    sheet->pauseHeaviest();
    using Call = test::RecordingProcesses::Call;
    EXPECT_EQ(processes.calls, (std::vector<Call>{{"pause", {{20, 7020}}, {}, {}}}));
    EXPECT_EQ(calls, std::vector<std::string>{});  // the sheet stays open

    // Nothing pausable left: Quit only.
    model.process().setSuspendedPids({20, 24});
    EXPECT_FALSE(sheet->pauseButton());
    EXPECT_TRUE(sheet->quitButton());
}

TEST_F(MemoryRescue, QuitIsConfirmedAndHandsOverTheProcessesTheUserSaw) {
    scan({appProcess(20, "Heavy", 2.0), appProcess(21, "Heavy", 1.0, SpawnerKind::daemon)});
    open();
    test::click(sheet->quitButton());
    ASSERT_TRUE(sheet->confirmQuit());
    EXPECT_EQ(sheet->confirmation()->titleLabel()->text(), "Quit Heavy?");
    EXPECT_TRUE(sheet->confirmation()->messageLabel()->text().startsWith(
        "Heavy is told to stop, then forced a moment later if it is still running."));
    // No key confirms; Escape answers the dialog and leaves the sheet and its plan.
    EXPECT_EQ(sheet->window()->focusWidget(), sheet->confirmation()->cancelButton());
    QTest::keyClick(sheet->confirmation()->cancelButton(), Qt::Key_Return);
    QTest::keyClick(sheet->confirmation()->cancelButton(), Qt::Key_Enter);
    EXPECT_TRUE(sheet->confirmQuit());
    QTest::keyClick(sheet->confirmation()->cancelButton(), Qt::Key_Escape);
    EXPECT_FALSE(sheet->confirmQuit());
    EXPECT_TRUE(processes.calls.empty());
    EXPECT_TRUE(calls.empty());

    test::click(sheet->quitButton());
    test::click(sheet->confirmation()->cancelButton());
    EXPECT_FALSE(sheet->confirmQuit());
    EXPECT_TRUE(processes.calls.empty());
    EXPECT_TRUE(calls.empty());

    test::click(sheet->quitButton());
    // Process 20's pid now names another process: the sheet still names the
    // process it showed, for the process service to refuse.
    scan({appProcess(20, "Heavy", 2.0), appProcess(21, "Heavy", 1.0, SpawnerKind::daemon)});
    auto reused = model.process().snapshot()->processes();
    reused[0].startTime = 1;
    model.process().setSnapshot(ProcessSnapshot(Date{}, reused));
    test::click(sheet->confirmation()->confirmButton());
    using Call = test::RecordingProcesses::Call;
    // 21 is the system's (a daemon started it): only what the user may end is handed over.
    EXPECT_EQ(processes.calls, (std::vector<Call>{{"quit", {{20, 7020}}, {}, {}}}));
    EXPECT_EQ(calls, (std::vector<std::string>{"dismiss"}));
}

TEST_F(MemoryRescue, WithoutAScanThereIsNoHeaviestAppAndWithoutServicesClosingStillWorks) {
    open(false);
    EXPECT_FALSE(sheet->heaviest());
    EXPECT_FALSE(findText(sheet.get(), "HEAVIEST APP"));
    EXPECT_FALSE(findText(sheet.get(), "Heaviest app"));
    model.memory().setConfirm(plan());
    test::click(sheet->freeButton());
    QTest::keyClick(sheet.get(), Qt::Key_Escape);
    scan({appProcess(20, "Heavy", 2.0)});
    sheet->askToQuit();
    sheet->confirmation()->confirm();
    EXPECT_EQ(calls, (std::vector<std::string>{"dismiss", "dismiss", "dismiss"}));
    EXPECT_TRUE(memory.calls.empty());
    EXPECT_TRUE(processes.calls.empty());
}

}  // namespace
}  // namespace memoryRescueSheetTest
}  // namespace vantry

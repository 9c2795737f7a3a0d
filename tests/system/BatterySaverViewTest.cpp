/*
 * Runs the real battery saver sheet on a VantryModel and looks at it as a user would, through
 * shown texts, buttons, clicks and keys. scan() and the setters of the model supply the state,
 * before or after open() shows the sheet, which follows later changes. Actions end in recording
 * services, so a test compares the calls noted there, with pid and start time, and changes the
 * model itself where a result should show. Closing the sheet is counted through its callback.
 */
#include "model/services/AppServices.h"
#include "app/services/VantryModel.h"
#include "processes/services/ProcessState.h"
#include "system/services/VitalsState.h"
#include "model/services/PowerState.h"
#include "support/RecordingServices.h"
#include "support/TestEnvironment.h"
#include "support/ViewQueries.h"
#include "processes/views/BatterySaverView.h"
#include "ui/KitTesting.h"
#include "ui/views/ConfirmationDialog.h"
#include "ui/views/HogIcon.h"
#include "ui/views/KitText.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/ModeStrip.h"
#include "ui/views/VantryButton.h"

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QTest>

#include <gtest/gtest.h>

#include <unistd.h>

namespace vantry {
namespace batterySaverViewTest {
namespace {

using test::findButton;
using test::findText;
using test::shownTexts;

TrackedProcess namedProcess(std::int32_t pid, std::string name, double cpu, std::optional<double> wakeups,
                       SpawnerKind kind = SpawnerKind::user) {
    TrackedProcess p;
    p.pid = pid;
    // The sheet is given no user id by the test, so the processes belong to the user running it;
    // another user's would get no row.
    p.uid = ::getuid();
    p.comm = name;
    p.executablePath = "/opt/" + name;
    p.cpuPct = cpu;
    p.wakeupsPerSec = wakeups;
    p.spawner.kind = kind;
    // Differs from the pid so that the recorded calls show both parts: pid 101 goes with 5101.
    p.startTime = 5000 + static_cast<std::uint64_t>(pid);
    return p;
}

class BatterySaverSheet : public ::testing::Test {
protected:
    // Qt needs its application object before the first widget. The members are constructed earlier
    // than this runs, which is why the sheet is a pointer that open() fills.
    void SetUp() override { test::ensureApp(); }

    void scan(std::vector<TrackedProcess> processes) {
        model.process().setSnapshot(ProcessSnapshot(Date{}, std::move(processes)));
    }

    BatterySaverView* open(bool withServices = true) {
        // A second call in the same test replaces the earlier sheet; model, recorders and the
        // dismissed count carry on.
        sheet = std::make_unique<BatterySaverView>(model.process(), model.vitals(), model.power(),
                                                   [this] { ++dismissed; });
        if (withServices) KitEnvironment::setOverrides(sheet.get(), {.services = &services});
        sheet->resize(BatterySaverView::kWidth, BatterySaverView::kMaxHeight);
        sheet->show();
        // Keys reach an active window, where the host gives the sheet the focus.
        sheet->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(sheet.get()));
        sheet->setFocus();
        return sheet.get();
    }

    // Finds a row by its object name. Null means the process has no row, which tests also use to
    // check absence.
    QWidget* row(std::int32_t pid) { return sheet->findChild<QWidget*>(QStringLiteral("row-%1").arg(pid)); }

    test::ScopedAppOverrides still{EnvironmentOverrides{.colorScheme = ColorScheme::light, .reduceMotion = true}};
    VantryModel model;
    test::RecordingProcesses processes;
    test::RecordingEnergy energy;
    AppServices services{.processes = &processes, .energy = &energy};
    // Declared after the model and the services, so it is destroyed before them.
    std::unique_ptr<BatterySaverView> sheet;
    int dismissed = 0;
};

TEST_F(BatterySaverSheet, ListsPausedFirstThenTheHeaviestEligibleWithTheFooterCountingEveryPausedPid) {
    scan({namedProcess(100, "Idle", 1, 0), namedProcess(101, "Hungry", 80, 100), namedProcess(102, "Frozen", 5, 1),
          namedProcess(103, "daemon", 99, 99, SpawnerKind::daemon), namedProcess(104, "Browser", 30, 300)});
    model.process().setSuspendedPids({102, 103, 999});
    open();
    std::vector<std::int32_t> listed;
    for (const auto& p : sheet->rows()) listed.push_back(p.pid);
    // 102 leads because it is paused, though it scores about 5. Then come 101 with 84, 104 with 30
    // + 0.04 x 300 = 42, and 100 with 1.
    EXPECT_EQ(listed, (std::vector<std::int32_t>{102, 101, 104, 100}));

    // A paused row: dimmed icon, violet caption, Resume; the others Pause.
    QWidget* frozen = row(102);
    ASSERT_TRUE(frozen);
    auto* icon = frozen->findChild<HogIcon*>();
    ASSERT_TRUE(icon && icon->graphicsEffect());
    EXPECT_DOUBLE_EQ(static_cast<QGraphicsOpacityEffect*>(icon->graphicsEffect())->opacity(), 0.5);
    EXPECT_TRUE(findText(frozen, "Paused — frozen until resumed"));
    EXPECT_TRUE(findButton(frozen, "Resume"));
    EXPECT_TRUE(findButton(row(101), "Pause"));
    EXPECT_TRUE(findText(row(101), "84"));  // 80 % + 0.04 x 100 wakeups
    EXPECT_TRUE(findText(row(100), "background process"));

    // The footer counts the suspended set and not the rows: 103 is a daemon and 999 is not in the
    // scan, yet both are among the 3.
    ASSERT_TRUE(sheet->footer()->isVisible());
    EXPECT_TRUE(findText(sheet->footer(),
                         "3 paused. They're frozen — resume before using them. Vantry auto-resumes on quit or sleep."));
    // The sheet stays open here: the footer goes away on the change of state alone.
    model.process().setSuspendedPids({});
    EXPECT_FALSE(sheet->footer()->isVisible());
}

// No process has a wake-up count on Linux: the busiest one heads the list
// with its processor time as its figure, never a dash.
TEST_F(BatterySaverSheet, ABusyProcessWithoutWakeupsHeadsTheListWithItsFigure) {
    std::vector<TrackedProcess> scanned;
    for (int index = 0; index < 11; ++index) scanned.push_back(namedProcess(200 + index, "Light", index, std::nullopt));
    scanned.push_back(namedProcess(300, "Spinner", 100, std::nullopt));
    scan(std::move(scanned));
    open();
    // 300 first, then 210 down to 202; of twelve candidates 200 and 201 are left out.
    ASSERT_EQ(sheet->rows().size(), 10u);
    EXPECT_EQ(sheet->rows().front().pid, 300);
    ASSERT_TRUE(row(300));
    EXPECT_TRUE(findText(row(300), "100")) << shownTexts(row(300)).join(" | ").toStdString();
    EXPECT_FALSE(findText(row(300), "—"));
    EXPECT_TRUE(findText(row(209), "9"));
    EXPECT_FALSE(row(200));  // the idlest of eleven others drops off
}

TEST_F(BatterySaverSheet, WithoutScanOrBatteryItShowsTheEmptyLineAndDashes) {
    open();
    EXPECT_TRUE(findText(sheet->rowsView(), "Nothing pausable is drawing power right now."));
    const QStringList texts = shownTexts(sheet.get());
    // One dash each for charge, time left and draw.
    EXPECT_EQ(texts.count("—"), 3);
    for (const char* label : {"charge", "left", "draw now"}) EXPECT_TRUE(texts.contains(label)) << label;

    // Starts from the current vitals so that only the battery changes.
    VitalsSnapshot now = model.vitals().now();
    now.battery = BatteryInfo{.percent = 86.5, .charging = true, .timeRemainingMin = 125, .powerW = 7.44};
    model.vitals().setNow(now);
    const QStringList charged = shownTexts(sheet.get());
    for (const char* value : {"87%", "2:05", "to full", "7.4 W"}) EXPECT_TRUE(charged.contains(value)) << value;
}

TEST_F(BatterySaverSheet, RowButtonsActOnTheProcessOfTheScanShown) {
    scan({namedProcess(101, "Hungry", 80, 100), namedProcess(102, "Frozen", 5, 1)});
    model.process().setSuspendedPids({102});
    open();
    test::click(findButton(row(101), "Pause"));
    test::click(findButton(row(102), "Resume"));
    // 102 is still in the suspended set after the click on Resume, because the recorder does not
    // touch the model. That keeps the footer up for the next click.
    ASSERT_TRUE(sheet->footer()->isVisible());
    test::click(findButton(sheet->footer(), "Resume all"));
    using Call = test::RecordingProcesses::Call;
    EXPECT_EQ(processes.calls, (std::vector<Call>{{"pauseProcess", {{101, 5101}}, "Hungry", {}},
                                                 {"resumeProcess", {{102, 5102}}, "Frozen", {}},
                                                 {"resumeAll", {}, {}, {}}}));
}

TEST_F(BatterySaverSheet, QuitAsksFirstAndNoKeyButEscapeAnswers) {
    // The tag and the ampersand would be lost or altered if the name were shown as rich text or as
    // a label with a shortcut.
    scan({namedProcess(101, "<b>Hungry & Co", 80, 100)});
    open();
    auto* quit = findButton(row(101), "Quit");
    ASSERT_TRUE(quit);
    EXPECT_EQ(quit->accessibleName(), "Quit process");
    test::click(quit);
    ASSERT_TRUE(sheet->pendingQuit());
    ConfirmationDialog* dialog = sheet->confirmation();
    ASSERT_TRUE(dialog);
    // The name is shown as it is, never read as markup.
    EXPECT_EQ(dialog->titleLabel()->text(), "Quit <b>Hungry & Co?");
    EXPECT_EQ(dialog->messageLabel()->text(),
              "Ends <b>Hungry & Co now — unsaved work is lost. To keep its state, use Pause instead.");
    // Focus starts on Cancel, so a stray key does not land on the button that ends the process.
    EXPECT_EQ(sheet->window()->focusWidget(), dialog->cancelButton());
    // The message wraps onto every line it needs.
    for (int round = 0; round < 4; ++round) QApplication::processEvents();
    KitText* message = dialog->messageLabel();
    // More than one and a half line heights means at least two lines. The next check makes sure
    // that the label is tall enough to show them.
    EXPECT_GT(message->heightForWidth(message->width()), QFontMetrics(message->font()).height() * 1.5);
    EXPECT_GE(message->height(), message->heightForWidth(message->width()));

    // Return and Enter neither confirm nor cancel, even with Cancel focused: the question stays
    // open until Escape.
    QTest::keyClick(dialog->cancelButton(), Qt::Key_Return);
    QTest::keyClick(dialog->cancelButton(), Qt::Key_Enter);
    EXPECT_TRUE(sheet->pendingQuit());
    QTest::keyClick(dialog->cancelButton(), Qt::Key_Escape);
    EXPECT_FALSE(sheet->pendingQuit());
    EXPECT_EQ(dismissed, 0);  // Escape answered the dialog, not the sheet
    EXPECT_TRUE(processes.calls.empty());

    test::click(quit);
    test::click(sheet->confirmation()->confirmButton());
    EXPECT_FALSE(sheet->pendingQuit());
    using Call = test::RecordingProcesses::Call;
    EXPECT_EQ(processes.calls, (std::vector<Call>{{"quitProcess", {{101, 5101}}, "<b>Hungry & Co", {}}}));
}

// The process service decides whether a token may still be acted on; the
// sheet hands over the very process the user saw, never the pid read again.
TEST_F(BatterySaverSheet, AConfirmedQuitHandsOverTheProcessTheUserSaw) {
    const struct {
        const char* name;
        std::vector<TrackedProcess> rescan;
    } cases[] = {
        {"gone", {}},
        {"pid reused", {namedProcess(101, "Other", 1, 1)}},
    };
    using Call = test::RecordingProcesses::Call;
    for (const auto& c : cases) {
        // The recorder outlives the round, so calls of the case before would be compared too.
        processes.calls.clear();
        scan({namedProcess(101, "Hungry", 80, 100)});
        open();
        sheet->requestQuit(sheet->rows().front());
        auto rescan = c.rescan;
        // Same pid with another start time, 9999 instead of 5101: a different process under a
        // reused number.
        if (!rescan.empty()) rescan.front().startTime = 9999;
        // The new scan arrives while the question is open. The confirmed call must still carry
        // 5101 and "Hungry", which is what lets the service tell the two apart.
        scan(rescan);
        sheet->confirmation()->confirm();
        EXPECT_EQ(processes.calls, (std::vector<Call>{{"quitProcess", {{101, 5101}}, "Hungry", {}}})) << c.name;
    }
}

TEST_F(BatterySaverSheet, EnergyStripChoosesThroughTheServiceAndRestsWhileBusy) {
    model.power().setEnergyModes({EnergyMode::automatic, EnergyMode::lowPower, EnergyMode::highPower});
    open();
    ModeStrip* strip = sheet->energyStrip();
    ASSERT_TRUE(strip && strip->isVisible());
    QTest::mouseClick(strip, Qt::LeftButton, {}, strip->segmentRect(1).center().toPoint());
    EXPECT_EQ(energy.modes, (std::vector<EnergyMode>{EnergyMode::lowPower}));
    // The click before only reached the recorder. The strip's selection comes from the model, so
    // the test sets the mode as a real change would.
    model.power().setEnergyMode(EnergyMode::lowPower);
    model.power().setEnergyBusy(true);
    EXPECT_EQ(strip->selected(), 1);
    QTest::mouseClick(strip, Qt::LeftButton, {}, strip->segmentRect(2).center().toPoint());
    // Still the one call from before: while busy, the click on the third segment is dropped.
    EXPECT_EQ(energy.modes.size(), 1u);
}

TEST_F(BatterySaverSheet, WithoutServicesOnlyCloseAndTheConfirmationStillWork) {
    scan({namedProcess(101, "Hungry", 80, 100)});
    model.process().setSuspendedPids({101});
    // No services are set on this sheet, so Resume and the confirmed Quit have nowhere to go and
    // must pass without effect.
    open(false);
    test::click(findButton(row(101), "Resume"));
    test::click(findButton(row(101), "Quit"));
    ASSERT_TRUE(sheet->confirmation());
    sheet->confirmation()->confirm();
    test::click(findButton(sheet.get(), "Close"));
    EXPECT_EQ(dismissed, 1);
    QTest::keyClick(sheet.get(), Qt::Key_Escape);
    // Close merely ran the callback, so the sheet is still there to take Escape, which runs it a
    // second time.
    EXPECT_EQ(dismissed, 2);
    EXPECT_TRUE(processes.calls.empty());
}

}  // namespace
}  // namespace batterySaverViewTest
}  // namespace vantry

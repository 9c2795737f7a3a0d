#include "FakeShellServices.h"

#include "ai/views/TranscriptsView.h"
#include "app/services/VantryModel.h"
#include "disk/services/DiskScanState.h"
#include "disk/services/DiskState.h"
#include "system/services/VitalsState.h"
#include "monitoring/views/MemoryRescueSheet.h"
#include "overview/views/MachineProfileSheet.h"
#include "overview/views/MetricSheet.h"
#include "overview/views/MetricSheetPanel.h"
#include "app/views/OverviewSheets.h"
#include "app/views/DesktopOnboardingView.h"
#include "app/views/SheetHost.h"
#include "support/RecordingServices.h"
#include "support/TestEnvironment.h"
#include "processes/views/BatterySaverView.h"
#include "processes/services/ProcessState.h"
#include "running/views/AppDetailSheet.h"
#include "ui/views/AboutView.h"
#include "ui/views/ControlPillButton.h"
#include "ui/views/DetailSheet.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/MotionScope.h"
#include "ui/views/VantryButton.h"

#include <QAbstractButton>
#include <QTest>

#include <gtest/gtest.h>

namespace vantry {
namespace sheetHostTest {
namespace {

using Sheet = SheetHost::Sheet;

struct Window {
    explicit Window(bool withServices = true) {
        test::ensureApp();
        model.setNeedsOnboarding(false);
        root.resize(900, 700);
        if (withServices) KitEnvironment::setOverrides(&root, EnvironmentOverrides{.services = &fake.services});
        host = new SheetHost(model, &root);
        root.show();
    }
    QAbstractButton* closeButton() const {
        for (auto* button : host->card()->findChildren<QAbstractButton*>()) {
            if (button->text() == "Close" || button->text() == "Cancel" || button->accessibleName() == "Close About")
                return button;
        }
        return nullptr;
    }
    void dismissWithItsButton() {
        QAbstractButton* button = closeButton();
        ASSERT_TRUE(button);
        button->click();
        QApplication::processEvents();
    }

    // The application before any widget.
    bool appReady = (test::ensureApp(), true);
    VantryModel model;
    test::FakeShellServices fake;
    QWidget root;
    SheetHost* host;
};

TEST(SheetHost, OneSheetAtATimeInTheDeclaredOrder) {
    Window window;
    EXPECT_FALSE(window.host->current());
    EXPECT_FALSE(window.host->isVisible());
    // Settings is a window of its own: no sheet for it.
    window.model.setShowSettings(true);
    EXPECT_FALSE(window.host->current());
    window.model.setShowAbout(true);
    window.model.setShowBatterySaver(true);
    // About came first and stays; Battery Saver waits for it.
    ASSERT_EQ(window.host->current(), Sheet::about);
    EXPECT_TRUE(window.host->isVisible());
    EXPECT_EQ(window.host->geometry(), window.root.rect());
    EXPECT_TRUE(qobject_cast<AboutView*>(window.host->card()));

    window.dismissWithItsButton();
    EXPECT_FALSE(window.model.showAbout());
    ASSERT_EQ(window.host->current(), Sheet::batterySaver);

    // Several raised while nothing shows: the declared order decides.
    window.model.setShowBatterySaver(false);
    EXPECT_FALSE(window.host->current());
    window.model.setShowAbout(true);
    window.model.setShowMemoryRescue(true);
    window.model.setShowBatterySaver(true);
    window.model.setShowAbout(false);
    ASSERT_EQ(window.host->current(), Sheet::batterySaver);
    window.dismissWithItsButton();
    ASSERT_EQ(window.host->current(), Sheet::memoryRescue);
    window.dismissWithItsButton();
    EXPECT_FALSE(window.host->current());
    EXPECT_FALSE(window.host->isVisible());
}

// About comes up from below on the quick spring and settles in its place;
// under Reduce Motion, and for the other sheets, the card stands there at once.
TEST(SheetHost, AboutRisesOnTheQuickSpringUnlessMotionIsReduced) {
    struct Case {
        const char* name;
        bool reduceMotion;
        bool about;
        bool rises;
    };
    for (const auto& c : {Case{"About", false, true, true}, Case{"About, motion reduced", true, true, false},
                          Case{"Battery Saver", false, false, false}}) {
        Window window;
        KitEnvironment::setOverrides(&window.root,
                                     EnvironmentOverrides{.reduceMotion = c.reduceMotion, .services = &window.fake.services});
        if (c.about) window.model.setShowAbout(true);
        else window.model.setShowBatterySaver(true);
        ASSERT_TRUE(window.host->card()) << c.name;
        const int shownAt = window.host->card()->y();
        EXPECT_EQ(window.host->rise().isAnimating(), c.rises) << c.name;
        ASSERT_TRUE(QTest::qWaitFor([&] { return !window.host->rise().isAnimating(); }, 5'000)) << c.name;
        const int restsAt = window.host->card()->y();
        EXPECT_EQ(shownAt - restsAt, c.rises ? SheetHost::kRisePixels : 0) << c.name;
        // At rest the card is centred in the window.
        EXPECT_EQ(window.host->card()->geometry().center().y(), window.host->rect().center().y()) << c.name;
    }
}

TEST(SheetHost, DismissingOnboardingCompletesItOnce) {
    Window window;
    window.model.setNeedsOnboarding(true);
    ASSERT_EQ(window.host->current(), Sheet::onboarding);
    auto* flow = qobject_cast<DesktopOnboardingView*>(window.host->card());
    ASSERT_TRUE(flow);
    EXPECT_EQ(flow->size(), QSize(560, 600));
    // Dismissed from outside the flow (Escape), as the flow's own Skip would.
    window.host->dismissCurrent();
    // The shell completes onboarding; the flag is the shell's to lower.
    EXPECT_EQ(window.fake.count("completeOnboarding"), 1u);
    window.model.setNeedsOnboarding(false);
    EXPECT_FALSE(window.host->current());
    window.model.setShowAbout(true);
    window.dismissWithItsButton();
    EXPECT_EQ(window.fake.count("completeOnboarding"), 1u);
}

TEST(SheetHost, TheReviewIsDismissedThroughTheDiskService) {
    Window window;
    window.model.diskScan().setReviewPlan(DiskReviewPlan{});
    ASSERT_EQ(window.host->current(), Sheet::diskReview);
    window.dismissWithItsButton();
    EXPECT_EQ(window.fake.count("disk.cancelReview"), 1u);
    // The service clears the plan; the sheet goes with it.
    window.model.diskScan().setReviewPlan(std::nullopt);
    EXPECT_FALSE(window.host->current());
}

TEST(SheetHost, WithoutServicesOnboardingStays) {
    Window window(false);
    window.model.setNeedsOnboarding(true);
    window.host->dismissCurrent();
    EXPECT_EQ(window.host->current(), Sheet::onboarding);
    EXPECT_TRUE(window.model.needsOnboarding());
}

TEST(SheetHost, EscapeDismissesAndTheScrimTakesTheClicks) {
    Window window;
    QWidget behind(&window.root);
    behind.setGeometry(0, 0, 50, 50);
    window.model.diskScan().setReviewPlan(DiskReviewPlan{});
    window.host->raise();
    EXPECT_EQ(window.root.childAt(10, 10), window.host);
    window.root.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window.root));
    QTest::keyClick(window.host->card(), Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(window.fake.count("disk.cancelReview"), 1u);
}

// The About sheet binds Escape itself, inside the host that binds it too:
// Escape still closes it, once.
TEST(SheetHost, EscapeClosesASheetThatAlsoTakesEscape) {
    Window window;
    window.model.setShowAbout(true);
    ASSERT_EQ(window.host->current(), Sheet::about);
    window.root.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window.root));
    QTest::keyClick(window.host->card(), Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_FALSE(window.model.showAbout());
    EXPECT_FALSE(window.host->current());
}

TEST(SheetHost, BatterySaverAndMemoryRescueAreTheirOwnSheets) {
    Window window;
    test::RecordingMemory memory;
    window.fake.services.memory = &memory;
    window.model.setShowBatterySaver(true);
    EXPECT_TRUE(qobject_cast<BatterySaverView*>(window.host->card()));
    window.dismissWithItsButton();
    EXPECT_FALSE(window.model.showBatterySaver());

    window.model.setShowMemoryRescue(true);
    ASSERT_TRUE(qobject_cast<MemoryRescueSheet*>(window.host->card()));
    EXPECT_EQ(memory.calls, (std::vector<std::string>{"preparePlan"}));
    // Escape that reaches the host while the focus is outside the sheet
    // still closes it the sheet's way: the pending plan is discarded.
    window.host->setFocus();
    QTest::keyClick(window.host, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(memory.calls, (std::vector<std::string>{"preparePlan", "discardPlan"}));
    EXPECT_FALSE(window.model.showMemoryRescue());
    EXPECT_FALSE(window.host->current());
}

MetricTile tileOf(MetricDomain domain) {
    MetricTile tile;
    tile.domain = domain;
    tile.instrument = {MetricInstrument::Progress{0.4}};
    return tile;
}

TEST(SheetHost, AnOverviewSheetOpensClosesAndGivesWayToAnother) {
    Window window;
    openMetricSheet(window.model, tileOf(MetricDomain::temperature));
    ASSERT_EQ(window.host->current(), Sheet::overviewSheet);
    auto* panel = qobject_cast<MetricSheetPanel*>(window.host->card());
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->accessibleLabel(), "Temperature");
    auto* sheet = qobject_cast<MetricSheet*>(panel->content());
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->tile().domain, MetricDomain::temperature);
    // Centred on the window, no taller than it.
    EXPECT_TRUE(window.root.rect().contains(panel->geometry()));

    // Another card opened in its place.
    openMetricSheet(window.model, tileOf(MetricDomain::network));
    panel = qobject_cast<MetricSheetPanel*>(window.host->card());
    ASSERT_TRUE(panel);
    EXPECT_EQ(qobject_cast<MetricSheet*>(panel->content())->tile().domain, MetricDomain::network);

    panel->closeButton()->click();
    QApplication::processEvents();
    EXPECT_FALSE(window.model.overviewSheet());
    EXPECT_FALSE(window.host->current());

    openMachineProfileSheet(window.model);
    panel = qobject_cast<MetricSheetPanel*>(window.host->card());
    ASSERT_TRUE(panel);
    EXPECT_TRUE(qobject_cast<MachineProfileSheet*>(panel->content()));
    EXPECT_EQ(panel->accessibleLabel(), "This Computer");
    window.root.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window.root));
    QTest::keyClick(window.host->card(), Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_FALSE(window.model.overviewSheet());
    EXPECT_FALSE(window.host->current());
}

// A tile of the overview's strip opens its app's detail over the page; its
// "See everything running" lowers the sheet and goes to the Running page.
TEST(SheetHost, AnAppsDetailOpensOverTheOverviewAndLeadsToRunningNow) {
    Window window;
    TrackedProcess notes;
    notes.pid = 80;
    notes.uid = ::getuid();
    notes.executablePath = "/Applications/Notes.app/Contents/MacOS/Notes";
    notes.residentGB = 1;
    notes.cpuSampled = true;
    notes.startTime = 5080;
    window.model.process().setSnapshot(ProcessSnapshot(std::chrono::system_clock::now(), {notes}));
    openAppDetailSheet(window.model, "/Applications/Notes.app");
    auto* panel = qobject_cast<MetricSheetPanel*>(window.host->card());
    ASSERT_TRUE(panel);
    auto* detail = qobject_cast<AppDetailSheet*>(panel->content());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->bundlePath(), "/Applications/Notes.app");
    ASSERT_TRUE(detail->content());
    EXPECT_EQ(panel->accessibleLabel().toStdString(), detail->content()->title);
    QAbstractButton* everything = nullptr;
    for (auto* link : detail->findChildren<QAbstractButton*>())
        if (link->text() == "See everything running") everything = link;
    ASSERT_TRUE(everything);
    everything->click();
    QApplication::processEvents();
    EXPECT_FALSE(window.model.overviewSheet());
    EXPECT_EQ(window.model.desktopSection(), DesktopSection::appsRunning);
}

TEST(SheetHost, ReviewOnTheSpaceSheetGoesToTheDiskPage) {
    Window window;
    VitalsSnapshot vitals = VitalsSnapshot::empty();
    vitals.diskTotalGB = 500;
    vitals.diskFreeGB = 100;
    window.model.vitals().setNow(vitals);
    DiskCategory caches;
    caches.sizeGB = 4;
    window.model.disk().setCategories({caches});
    ASSERT_GE(window.model.disk().cleanableGB(), 0.05);
    openMetricSheet(window.model, tileOf(MetricDomain::storage));
    ControlPillButton* review = nullptr;
    for (auto* button : window.host->card()->findChildren<ControlPillButton*>())
        if (button->text() == "Review") review = button;
    ASSERT_TRUE(review);
    review->click();
    QApplication::processEvents();
    EXPECT_EQ(window.model.desktopSection(), DesktopSection::disk);
    // The page shows: the sheet is down.
    EXPECT_FALSE(window.model.overviewSheet());
    EXPECT_FALSE(window.host->current());
}

// The AI page's Browse raises the transcripts browser; its Done lowers it.
TEST(SheetHost, TheTranscriptsBrowserComesAndGoesWithItsFlag) {
    Window window;
    window.model.setShowTranscripts(true);
    ASSERT_EQ(window.host->current(), Sheet::transcripts);
    auto* sheet = qobject_cast<TranscriptsView*>(window.host->card());
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(sheet->doneButton());
    sheet->doneButton()->click();
    QApplication::processEvents();
    EXPECT_FALSE(window.model.showTranscripts());
    EXPECT_FALSE(window.host->current());
}

}  // namespace
}  // namespace sheetHostTest
}  // namespace vantry

#include "CheckupPageFixture.h"

namespace vantry {
namespace checkupPageTest {
namespace {

using namespace checkuppagetest;

TEST_F(CheckupPageTest, WithoutServicesTheIdleStartPanelShowsAndItsCommandsDoNothing) {
    CheckupPage bare(context());
    bare.resize(1000, 800);
    bare.show();
    settle();
    ASSERT_TRUE(bare.startPanel());
    EXPECT_EQ(bare.startPanel()->stage()->phase(), ScanStage::Phase::launch);
    EXPECT_TRUE(test::findText(&bare, QStringLiteral("Check studio")));
    EXPECT_TRUE(test::findText(&bare, QStringLiteral("26 checks across security, startup, storage and hardware.")));
    const PageChromeModifier& chrome = PageChrome::of(&bare)->modifier();
    EXPECT_EQ(chrome.subtitle, "Reads this computer and reports what it finds");
    EXPECT_FALSE(chrome.search);
    ASSERT_TRUE(chrome.actions);
    auto* run = chrome.actions->findChild<QAbstractButton*>(QStringLiteral("runCheckup"));
    ASSERT_TRUE(run);
    EXPECT_TRUE(run->isEnabled());
    EXPECT_FALSE(chrome.actions->findChild<QAbstractButton*>(QStringLiteral("exportReport")));
    EXPECT_FALSE(chrome.actions->findChild<QAbstractButton*>(QStringLiteral("optimize")));
    run->click();
    bare.stopCheckup();
    bare.optimize();
    bare.exportReport();
    settle();
    EXPECT_EQ(service.runs, 0);
    EXPECT_TRUE(maintenanceService.runs.empty());
    EXPECT_TRUE(suggestedNames.isEmpty());
    EXPECT_TRUE(bare.startPanel());
}

TEST_F(CheckupPageTest, RunShowsProgressAndStopAsksTheServiceToStop) {
    page();
    ASSERT_TRUE(toolbarButton("runCheckup"));
    toolbarButton("runCheckup")->click();
    settle();
    EXPECT_EQ(service.runs, 1);
    ASSERT_TRUE(page().startPanel());
    EXPECT_EQ(page().startPanel()->stage()->phase(), ScanStage::Phase::working);
    EXPECT_FALSE(toolbarButton("runCheckup")->isEnabled());
    auto* frame = qobject_cast<ScanFrameArtwork*>(page().startPanel()->stage()->artwork());
    ASSERT_TRUE(frame);
    EXPECT_TRUE(frame->framed());

    service.setProgress(CheckCategory::security, 3, 26);
    settle();
    EXPECT_TRUE(test::findText(&page(), QStringLiteral("Security")));
    WorkingReadouts* readouts = page().startPanel()->stage()->readouts();
    ASSERT_TRUE(readouts);
    EXPECT_EQ(readouts->model().heroValue, "3");
    EXPECT_EQ(readouts->model().heroUnit, "of 26 checks");
    EXPECT_EQ(readouts->model().title, "Checking studio");
    EXPECT_EQ(readouts->model().ticker, "Reading Security");

    // No plan yet: 0 of 0, measured against 1.
    service.setProgress(std::nullopt, 0, 0);
    settle();
    EXPECT_EQ(readouts->model().total, 1.0);
    EXPECT_FALSE(readouts->model().detail);
    EXPECT_FALSE(readouts->model().ticker);

    ASSERT_TRUE(readouts->stopButton());
    test::click(readouts->stopButton());
    EXPECT_EQ(service.cancels, 1);

    // The run ends without a report: back to the launch phase.
    service.setRunning(false);
    settle();
    EXPECT_EQ(page().startPanel()->stage()->phase(), ScanStage::Phase::launch);
    EXPECT_FALSE(frame->framed());
    EXPECT_TRUE(toolbarButton("runCheckup")->isEnabled());
}

TEST_F(CheckupPageTest, TheReportColumnTriageTuneUpSectionsAndFooter) {
    service.setReport(fullReport());
    page();
    EXPECT_FALSE(page().startPanel());
    EXPECT_FALSE(PageChrome::of(&page())->modifier().subtitle);
    ASSERT_TRUE(page().header());
    EXPECT_EQ(page().header()->headline()->text(), QStringLiteral("Good, with one urgent item"));
    EXPECT_EQ(page().header()->sentence()->text(),
              QStringLiteral("Four things need you, and Drive faults is the one that matters today. Checked 5 "
                             "minutes ago · nothing has changed yet."));
    ASSERT_EQ(page().header()->tiles().size(), 3u);
    EXPECT_EQ(page().header()->tiles()[0]->stat().value, "4");
    EXPECT_EQ(page().header()->tiles()[2]->stat().value, "1");  // the listed "dns" job

    ASSERT_TRUE(page().triage());
    ASSERT_TRUE(page().triage()->banner());
    EXPECT_TRUE(test::findText(page().triage()->banner(), QStringLiteral("Drive faults is failing")));
    ASSERT_EQ(page().triage()->rows().size(), 3u);
    EXPECT_EQ(page().triage()->rows()[0]->result().id.rawValue, "stability.uptime");
    EXPECT_EQ(page().triage()->rows()[1]->result().id.rawValue, "storage.free");
    EXPECT_EQ(page().triage()->rows()[2]->result().id.rawValue, "network.dns");

    ASSERT_TRUE(page().optimizeSection());
    ASSERT_EQ(page().optimizeSection()->rows().size(), 1u);
    EXPECT_TRUE(test::findText(page().optimizeSection(), QStringLiteral("what your findings ask for")));
    EXPECT_TRUE(test::findText(page().optimizeSection(), QStringLiteral("Flush the name cache")));
    ASSERT_TRUE(page().optimizeSection()->rows()[0]->chip());
    EXPECT_EQ(page().optimizeSection()->rows()[0]->chip()->value(), QStringLiteral("Ready"));

    std::vector<CheckCategory> categories;
    for (auto* section : page().sections()) categories.push_back(section->category());
    EXPECT_EQ(categories, (std::vector<CheckCategory>{CheckCategory::driveHealth, CheckCategory::battery,
                                                      CheckCategory::stability, CheckCategory::storage,
                                                      CheckCategory::network}));
    ASSERT_TRUE(page().footer() && page().footer()->sentence());
    EXPECT_EQ(page().footer()->sentence()->text(),
              QStringLiteral("3 checks were left out: 1 needs a week of readings and 2 do not apply to this computer. "
                             "A check that cannot run is never counted as one that passed."));
    // Each of the three is named under the sentence.
    ASSERT_EQ(page().footer()->omitted().size(), 3u);
    for (auto* line : page().footer()->omitted()) EXPECT_TRUE(line->text().contains(QStringLiteral(" \u2014 ")));

    ASSERT_TRUE(toolbarButton("exportReport"));
    ASSERT_TRUE(toolbarButton("optimize"));
    EXPECT_TRUE(toolbarButton("optimize")->isEnabled());
    test::click(toolbarButton("optimize"));
    ASSERT_EQ(maintenanceService.runs.size(), 1u);
    EXPECT_EQ(maintenanceService.runs[0], (std::vector<std::string>{"dns"}));

    // The job runs: a spinner in its row, Optimize off; then it fails.
    maintenance.setTasks({task("dns", MaintenanceStatus::running), task("ql")});
    settle();
    EXPECT_FALSE(toolbarButton("optimize")->isEnabled());
    ASSERT_EQ(page().optimizeSection()->rows().size(), 1u);
    EXPECT_TRUE(page().optimizeSection()->rows()[0]->spinner());
    EXPECT_EQ(page().optimizeSection()->rows()[0]->content()->accessibleValue(), QStringLiteral("Running, worth a look"));
    maintenance.setTasks({task("dns", MaintenanceStatus::failed), task("ql")});
    settle();
    EXPECT_TRUE(toolbarButton("optimize")->isEnabled());
    EXPECT_TRUE(test::findText(page().optimizeSection(), QStringLiteral("0 done · 1 could not run")));

    // A second run keeps the first report in view.
    service.setRunning(true);
    settle();
    EXPECT_TRUE(page().header());
    EXPECT_FALSE(toolbarButton("runCheckup")->isEnabled());
}

TEST_F(CheckupPageTest, WhatAReportLeavesOutOfTheColumnAndTheToolbar) {
    CheckupReport healthy;
    healthy.ranAt = std::chrono::system_clock::now();
    healthy.results = {resultOf("battery.cycles", CheckCategory::battery, Severity::info)};
    service.setReport(healthy);
    maintenance.setTasks({task("ql")});
    page();
    ASSERT_TRUE(page().header());
    EXPECT_EQ(page().header()->headline()->text(), QStringLiteral("Everything checks out"));
    EXPECT_EQ(page().header()->tiles()[0]->stat().emphasis, CheckupStat::Emphasis::plain);
    EXPECT_FALSE(page().triage());
    EXPECT_TRUE(page().optimizeSection()->isHidden());
    EXPECT_EQ(page().sections().size(), 1u);
    EXPECT_TRUE(page().footer()->isHidden());
    EXPECT_FALSE(toolbarButton("optimize"));

    // A tune-up whose job this computer does not list: no row, no Optimize, not counted as fixable.
    service.setReport(fullReport());
    settle();
    EXPECT_TRUE(page().optimizeSection()->isHidden());
    EXPECT_FALSE(toolbarButton("optimize"));
    EXPECT_EQ(page().header()->tiles()[2]->stat().value, "0");
}

TEST_F(CheckupPageTest, TheFreeableTileWaitsForADiskScanWithSomethingToFree) {
    DiskState disk;
    DiskScanState diskScan;
    CheckupPageContext withDisk = context();
    withDisk.disk = &disk;
    withDisk.diskScan = &diskScan;
    service.setReport(fullReport());
    CheckupPage shown(std::move(withDisk));
    KitEnvironment::setOverrides(&shown, EnvironmentOverrides{.reduceMotion = true, .services = &services});
    shown.resize(1100, 900);
    shown.show();
    settle();
    auto tiles = [&shown] { return shown.header()->tiles().size(); };
    EXPECT_EQ(tiles(), 3u);
    disk.setCategories({DiskCategory{.sizeGB = 0.3}, DiskCategory{.sizeGB = 40, .isProtected = true}});
    settle();
    EXPECT_EQ(tiles(), 3u);  // no scan yet
    diskScan.setLastScanned(std::chrono::system_clock::now());
    settle();
    ASSERT_EQ(tiles(), 4u);
    EXPECT_EQ(shown.header()->tiles()[3]->stat().value, "300 MB");
    disk.setCategories({DiskCategory{.sizeGB = 0.04}});
    settle();
    EXPECT_EQ(tiles(), 3u);
}

TEST_F(CheckupPageTest, ACardOpensItsSheetWhichKeepsItsCopyUntilClosed) {
    service.setReport(fullReport());
    page();
    CheckupCard* card = nullptr;
    for (auto* section : page().sections())
        for (auto* made : section->cards())
            if (made->result().id.rawValue == "battery.cycles") card = made;
    ASSERT_TRUE(card);
    EXPECT_FALSE(card->actionButton());
    EXPECT_EQ(card->content()->accessibleValue(), QStringLiteral("212, measured"));
    test::click(card->opener());
    settle();
    ASSERT_TRUE(page().opened());
    EXPECT_EQ(page().opened()->id.rawValue, "battery.cycles");
    EXPECT_TRUE(card->opener()->isOpen());
    ASSERT_TRUE(page().presenter()->panel());
    auto* sheet = qobject_cast<CheckupSheet*>(page().presenter()->panel()->content());
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->result().id.rawValue, "battery.cycles");
    EXPECT_TRUE(test::findText(sheet, QStringLiteral("Nothing to do — this one is fine.")));

    // A new report leaves the open sheet on its copy.
    CheckupReport later = fullReport();
    later.results[1].reading.value = "900";
    service.setReport(later);
    settle();
    sheet = qobject_cast<CheckupSheet*>(page().presenter()->panel()->content());
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->result().reading.value, "212");

    page().presenter()->panel()->closeButton()->click();
    settle();
    EXPECT_FALSE(page().opened());
    for (auto* section : page().sections())
        for (auto* made : section->cards()) EXPECT_FALSE(made->opener()->isOpen());
}

}  // namespace
}  // namespace checkupPageTest
}  // namespace vantry
